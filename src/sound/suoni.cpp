#include "sound/suoni.h"

#include "engine/gioco.h"
#include "engine/opzioni.h"
#include "sound/dispositivi.h"
#include "window/toolkit.h"

namespace gavorello {

namespace {

constexpr const char* CARTELLA_SUONI = "sounds";

}  // namespace

void Apri_suono(Gioco& g, const std::string& suono) {
  // A sound still playing is not cut by this close: the device lets it end.
  g.MMCw.comando(ComandoMci::Close);
  g.MMCw.imposta_file((g.cartella / CARTELLA_SUONI / (suono + ".wav")).string());
  g.MMCw.comando(ComandoMci::Open);
}

void suona(Gioco& g) {
  // Loads go on while the sound is off, so switching it on needs no new load.
  if (g.st.fruscio_attivo == 0) return;
  g.MMCw.comando(ComandoMci::Play);
  g.MMCw.imposta_da(0);
}

void menu_card_rustle_Click(Gioco& g, int Index) {
  if (Index != 0 && Index != 1) return;  // the group has only "No" and "Si"
  Toolkit& tk = g.tk;
  tk.mostra(Controllo{Nome::Text4}, false);
  tk.imposta_spunta(Controllo{Nome::menu_card_rustle, 0}, false);
  tk.imposta_spunta(Controllo{Nome::menu_card_rustle, 1}, false);
  tk.imposta_spunta(Controllo{Nome::menu_card_rustle, Index}, true);
  g.st.fruscio_attivo = static_cast<std::uint8_t>(Index);
  Set_Write(g);
}

void spunta_fruscio_iniziale(Gioco& g) {
  // The options reader has already turned any value but 0 into 1.
  const int scelta = g.st.fruscio_attivo == 0 ? 0 : 1;
  g.tk.imposta_spunta(Controllo{Nome::menu_card_rustle, 0}, scelta == 0);
  g.tk.imposta_spunta(Controllo{Nome::menu_card_rustle, 1}, scelta == 1);
}

}  // namespace gavorello
