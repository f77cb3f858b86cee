#include "engine/punteggio.h"

#include "engine/gioco.h"

namespace gavorello {

void risultato(Gioco&) {}

}  // namespace gavorello
