#include "sound/musica.h"

#include "engine/gioco.h"

namespace gavorello {

void costruisci_menu_canzoni(Gioco&) {}
void applica_musica_salvata(Gioco&) {}
void nomusic_Click(Gioco&, int) {}
void all_Click(Gioco&, int) {}
void canzoni_Click(Gioco&, int) {}
void MMC1_Done(Gioco&, std::int16_t) {}

}  // namespace gavorello
