#include "engine/turno_utente.h"

#include "engine/gioco.h"

namespace gavorello {

void Gioco1(Gioco&) {}

}  // namespace gavorello
