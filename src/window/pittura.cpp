#include "window/pittura.h"

#include "engine/gioco.h"

namespace gavorello {

void ridisegno_carte(Gioco&) {}
void ridisegno_dorsi(Gioco&, std::uint8_t) {}
void Posiziona_Players(Gioco&) {}

}  // namespace gavorello
