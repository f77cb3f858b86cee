#include "players/turno_computer.h"

#include "engine/gioco.h"

namespace gavorello {

void Gioco2(Gioco&, std::uint8_t) {}

}  // namespace gavorello
