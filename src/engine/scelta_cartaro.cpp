#include "engine/scelta_cartaro.h"

#include "engine/gioco.h"

namespace gavorello {

// Not chosen yet: the dealer read from the options file stays.
void Scelta_Cartaro(Gioco&) {}

}  // namespace gavorello
