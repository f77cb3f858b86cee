// Background music: the song menu built from the music folder, single songs and
// sequential play.
#pragma once

#include <cstdint>

namespace gavorello {

struct Gioco;
class Toolkit;
class DispositivoMci;

// Wires the sequencer's reports to the game, as the program runs them: a
// report is only queued (it may come from the audio thread) and reaches the
// game as a window event, MMC1_Done, when the game services events. A report
// of a play that another play has followed in the meantime is dropped there:
// it is about a song that is no longer the one playing.
void collega_fine_canzoni(Toolkit& tk, DispositivoMci& sequencer);

// Start-up: the song items from the music folder, then the stored setting.
void costruisci_menu_canzoni(Gioco& g);
void applica_musica_salvata(Gioco& g);

void nomusic_Click(Gioco& g, int Index);
void all_Click(Gioco& g, int Index);
void canzoni_Click(Gioco& g, int Index);
// The sequencer's report that a song has ended: 1 = played to its end, 8 =
// it could not be played; in sequential play either starts the next song,
// until every song of the list has failed in a row.
void MMC1_Done(Gioco& g, std::int16_t NotifyCode);

}  // namespace gavorello
