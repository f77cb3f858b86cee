#include "window/avvio.h"

#include <cmath>
#include <cstdint>

#include "engine/ciclo.h"
#include "engine/gioco.h"
#include "engine/opzioni.h"
#include "sound/dispositivi.h"
#include "sound/musica.h"
#include "sound/suoni.h"
#include "window/menu.h"
#include "window/progetto_finestra.h"
#include "window/toolkit.h"

namespace gavorello {

namespace {

// Card size in drawing units at the design size of the window.
constexpr float LARGHEZZA_CARTA_PROGETTO = 1152.0F / CLIENT_TWIPS_LARGHEZZA * LARGHEZZA_LOGICA;
constexpr float ALTEZZA_CARTA_PROGETTO = 1836.0F / CLIENT_TWIPS_ALTEZZA * ALTEZZA_LOGICA;

void scala_controllo(Toolkit& tk, Controllo c, Proprieta dimensione, Proprieta posizione, float rapporto) {
  if (const auto v = tk.proprieta(c, dimensione)) tk.imposta_proprieta(c, dimensione, *v * rapporto);
  if (const auto v = tk.proprieta(c, posizione)) tk.imposta_proprieta(c, posizione, *v * rapporto);
}

}  // namespace

void Form_Load(Gioco& g) {
  g.larghezza_prec = g.tk.larghezza_esterna();
  g.altezza_prec = g.tk.altezza_esterna();
  riempio_pannelli(g);
  Set_Read(g);
  g.tk.imposta_spunta(Controllo{Nome::velocità, g.st.indice_velocita}, true);
  // The speed checked is the speed played, from the first pause on.
  g.st.fattore_velocita = static_cast<float>(g.st.indice_velocita) * 0.5F;
  costruisci_menu_canzoni(g);
  applica_musica_salvata(g);
  spunta_fruscio_iniziale(g);
}

void Form_Resize(Gioco& g) {
  Toolkit& tk = g.tk;
  if (tk.minimizzata()) return;
  g.larghezza_nuova = tk.larghezza_esterna();
  // Heights are whole twips, kept in 32 bits so that very tall screens scale too.
  g.altezza_nuova = static_cast<std::int32_t>(std::lround(tk.altezza_esterna()));
  const float rw = g.larghezza_nuova / g.larghezza_prec;
  const float rh = static_cast<float>(g.altezza_nuova) / g.altezza_prec;
  const bool cambia_altezza = static_cast<float>(g.altezza_nuova) != g.altezza_prec;
  const bool cambia_larghezza = g.larghezza_nuova != g.larghezza_prec;
  // Every control keeps its place and size in proportion to the window, those
  // added at run time included.
  for (const Controllo c : tk.elenco_controlli()) {
    if (cambia_altezza && std::isfinite(rh)) scala_controllo(tk, c, Proprieta::height, Proprieta::top, rh);
    if (cambia_larghezza && std::isfinite(rw)) scala_controllo(tk, c, Proprieta::width, Proprieta::left, rw);
  }
  g.larghezza_prec = tk.larghezza_esterna();
  g.altezza_prec = tk.altezza_esterna();
  tk.imposta_scala(LARGHEZZA_LOGICA, ALTEZZA_LOGICA);
}

void Form_Activate(Gioco& g) {
  Toolkit& tk = g.tk;
  StatoTavolo& st = g.st;
  tk.imposta_colore_sfondo(ARGENTO);
  const bool scala_di_progetto = tk.larghezza_scala() == LARGHEZZA_LOGICA && tk.altezza_scala() == ALTEZZA_LOGICA;
  if (tk.minimizzata() || !scala_di_progetto) {
    // First shown minimized: no resize has fixed the drawing space yet, so the
    // layout is taken at the design size.
    tk.imposta_scala(LARGHEZZA_LOGICA, ALTEZZA_LOGICA);
    st.larghezza_carta = LARGHEZZA_CARTA_PROGETTO * st.fattore_carte;
    st.altezza_carta = ALTEZZA_CARTA_PROGETTO * st.fattore_carte;
  } else {
    const Controllo carta1{Nome::carta, 1};
    st.larghezza_carta = tk.proprieta(carta1, Proprieta::width).value_or(LARGHEZZA_CARTA_PROGETTO) * st.fattore_carte;
    st.altezza_carta = tk.proprieta(carta1, Proprieta::height).value_or(ALTEZZA_CARTA_PROGETTO) * st.fattore_carte;
  }
  st.centro_x = tk.larghezza_scala() / 2;
  st.centro_y = tk.altezza_scala() / 2;
  st.divisore_passo = static_cast<std::int16_t>(std::lround(3.2));

  for (int k = 2; k <= 4; ++k) tk.aggiungi_controllo(Controllo{Nome::TxtPlayer, k});
  for (const Nome pannello : {Nome::TxtItaliano, Nome::TxtHelp, Nome::Text4}) {
    tk.mostra(Controllo{pannello}, false);
    tk.sposta(Controllo{pannello}, 0, 0);
  }

  const Controllo quadro{Nome::quadro};
  const float w = tk.proprieta(quadro, Proprieta::width).value_or(0);
  const float h = tk.proprieta(quadro, Proprieta::height).value_or(0);
  tk.sposta(quadro, st.centro_x - w / 2, st.centro_y - h / 2);
  tk.in_primo_piano(quadro);
  tk.mostra(quadro, true);

  st.cliccato = FALSO;
  while (st.cliccato != VERO) tk.servi_eventi();

  tk.mostra(quadro, false);
  tk.imposta_colore_sfondo(VERDE_TAVOLO);
  Main(g);
}

void Form_Unload(Gioco& g) {
  g.MMC1.comando(ComandoMci::Close);
  g.MMCw.comando(ComandoMci::Close);
}

}  // namespace gavorello
