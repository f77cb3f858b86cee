#include "window/nomi.h"

#include "engine/gioco.h"

namespace gavorello {

void personalize_players_Click(Gioco&) {}
void TxtPlayer_Change(Gioco&, int) {}
void Registra_Players(Gioco&) {}

}  // namespace gavorello
