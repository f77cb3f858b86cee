// The player-names panel and the Players file.
#pragma once

namespace gavorello {

struct Gioco;

void personalize_players_Click(Gioco& g);
void TxtPlayer_Change(Gioco& g, int Index);
void Registra_Players(Gioco& g);

}  // namespace gavorello
