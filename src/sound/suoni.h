// The card sound and the tie signal, and the card-sound menu.
#pragma once

#include <string>

namespace gavorello {

struct Gioco;

// Loads the sound named `suono` from the sounds folder; never plays.
void Apri_suono(Gioco& g, const std::string& suono);
// Plays the loaded sound when the card sound is on.
void suona(Gioco& g);
// "No" (0) or "Si" (1) of "Fruscio delle carte".
void menu_card_rustle_Click(Gioco& g, int Index);
// Start-up: the stored card-sound item gets the check mark.
void spunta_fruscio_iniziale(Gioco& g);

}  // namespace gavorello
