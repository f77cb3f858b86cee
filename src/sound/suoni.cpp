#include "sound/suoni.h"

#include "engine/gioco.h"

namespace gavorello {

void Apri_suono(Gioco&, const std::string&) {}
void suona(Gioco&) {}
void menu_card_rustle_Click(Gioco&, int) {}
void spunta_fruscio_iniziale(Gioco&) {}

}  // namespace gavorello
