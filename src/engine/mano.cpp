#include "engine/mano.h"

#include "engine/gioco.h"

namespace gavorello {

// Not dealt yet: the hands stay empty, so each hand ends after its first turn.
void Gioco_Imposta(Gioco&) {}
void daicarte(Gioco&) {}

}  // namespace gavorello
