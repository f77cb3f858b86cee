#include "window/righe.h"

#include "engine/gioco.h"

namespace gavorello {

void calo_carte(Gioco&, std::uint8_t) {}
void scopro_carte(Gioco&) {}

}  // namespace gavorello
