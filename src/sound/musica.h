// Background music: the song menu built from the music folder, single songs and
// sequential play.
#pragma once

#include <cstdint>

namespace gavorello {

struct Gioco;

// Start-up: the song items from the music folder, then the stored setting.
void costruisci_menu_canzoni(Gioco& g);
void applica_musica_salvata(Gioco& g);

void nomusic_Click(Gioco& g, int Index);
void all_Click(Gioco& g, int Index);
void canzoni_Click(Gioco& g, int Index);
// The sequencer's report that a song has ended (1 = played to its end).
void MMC1_Done(Gioco& g, std::int16_t NotifyCode);

}  // namespace gavorello
