#include "engine/scelta_cartaro.h"

#include <cstdint>
#include <utility>

#include "engine/carte.h"
#include "engine/ciclo.h"
#include "engine/gioco.h"
#include "engine/pianta.h"
#include "sound/suoni.h"
#include "window/pittura.h"
#include "window/strati.h"
#include "window/toolkit.h"

namespace gavorello {

namespace {

const Controllo kNomiGiocatori{Nome::personalize_players};
const Controllo kContinua{Nome::menu_continue};
const Controllo kRipeti{Nome::menu_replay};

// Where each seat's card is shown: top left corners, seats 1..4.
struct PostiScelta {
  PerPosto<float> x;
  PerPosto<float> y;
};

PostiScelta posti_scelta(const StatoTavolo& st) {
  const float cx = st.centro_x;
  const float cy = st.centro_y;
  const float W = st.larghezza_carta;
  const float H = st.altezza_carta;
  PostiScelta p;
  p.x[1] = cx - W / 2.0F;
  p.y[1] = 2.0F * cy - H - 20.0F;
  p.x[2] = 20.0F;
  p.y[2] = cy - H / 2.0F;
  p.x[3] = cx - W / 2.0F;
  p.y[3] = 20.0F;
  p.x[4] = 2.0F * cx - W - 20.0F;
  p.y[4] = cy - H / 2.0F;
  return p;
}

// The table before the first card, also after the names have been confirmed.
void prepara_scelta(Gioco& g) {
  StatoTavolo& st = g.st;
  Toolkit& tk = g.tk;
  st.azione = ATTESA_MAZZO;
  tk.imposta_puntatore(Puntatore::predefinito);
  tk.imposta_colore_sfondo(VERDE_TAVOLO);
  tk.imposta_font("Arial");  // every later text on the table keeps it
  Posiziona_Players(g);
  tk.imposta_abilitata(kContinua, false);
  // The names can still change until the first card is taken.
  tk.imposta_abilitata(kNomiGiocatori, true);
  tk.imposta_dimensione_font(9.0F);
  tk.imposta_colore_testo(BIANCO);
  tk.imposta_posizione(5.0F, 5.0F);
  tk.stampa("Scelta cartaro - Clicca sul mazzo", true);
  st.indice_scelta = 1;
  Apri_suono(g, "carta");
}

// Waits for the deck click. False when the names were confirmed instead:
// they win when both come in the same servicing of events.
bool aspetta_carta(Gioco& g) {
  StatoTavolo& st = g.st;
  st.carta_scelta = 0;
  do {
    g.tk.servi_eventi();
    if (st.azione == NOMI_CONFERMATI) return false;
  } while (st.carta_scelta == 0);
  return true;
}

// One draw of four cards, seats 2, 3, 4, 1. False when the names were confirmed.
bool una_mano_di_carte(Gioco& g, const PostiScelta& posti) {
  StatoTavolo& st = g.st;
  Toolkit& tk = g.tk;
  const float W = st.larghezza_carta;
  const float H = st.altezza_carta;
  st.turno = 2;
  for (;;) {
    // Every position used by tied draws: the choice goes on with a new deck.
    if (st.indice_scelta < 1 || st.indice_scelta > CARTE_MAZZO) {
      Mescola(st, g.rng);
      st.indice_scelta = 1;
    }
    // The deck shows the back of the card the next click takes.
    dipingi(g, Archivio::dorsov, dorso(st.mazzo[st.indice_scelta]), Pianta(st).mazzo_scelta());
    if (!aspetta_carta(g)) return false;
    tk.imposta_abilitata(kNomiGiocatori, false);
    suona(g);
    tk.dipingi(Archivio::carta, faccia(st.carta_scelta), posti.x[st.turno], posti.y[st.turno], W, H);
    st.valori_scelta[st.turno] = ValCarta(st.carta_scelta);
    st.indice_scelta = static_cast<std::int16_t>(st.indice_scelta + 1);
    if (st.turno == 1) return true;
    st.turno = posto_dopo(st.turno);
  }
}

}  // namespace

void Scelta_Cartaro(Gioco& g) {
  Toolkit& tk = g.tk;
  if (tk.spunta(kRipeti)) return;
  // From here on the saved deal cannot be chosen for this game: it would replay
  // nothing now, and would stop the shuffle of every later hand.
  tk.imposta_abilitata(kRipeti, false);

  StatoTavolo& st = g.st;
  const PostiScelta posti = posti_scelta(st);
  prepara_scelta(g);
  for (;;) {
    if (!una_mano_di_carte(g, posti)) {
      prepara_scelta(g);
      continue;
    }
    ord_massimo(g);
    if (st.cartaro != 0) break;
    // A tie for the highest value: the four faces stay, the next draw covers them.
    Apri_suono(g, "Notify");
    suona(g);
    Apri_suono(g, "carta");
    tk.messaggio("Ripeti, prego");
  }

  st.azione = NESSUNA_AZIONE;
  st.turno = st.cartaro;
  Posiziona_Players(g);  // the dealer's name highlighted
  st.turno = posto_dopo(st.cartaro);
  ritardo(g, 0.1F);
}

void ord_massimo(Gioco& g) {
  StatoTavolo& st = g.st;
  st.cartaro = 0;
  PerPosto<std::uint8_t> ordine;
  for (int p = 1; p <= POSTI; ++p) ordine[p] = static_cast<std::uint8_t>(p);

  // Equal values are never swapped, so a shared value keeps its seats' order.
  bool scambio_massimo = true;
  while (scambio_massimo) {
    scambio_massimo = false;
    for (int p = 2; p <= POSTI; ++p) {
      if (st.valori_scelta[p] < st.valori_scelta[p - 1]) {
        std::swap(st.valori_scelta[p], st.valori_scelta[p - 1]);
        std::swap(ordine[p], ordine[p - 1]);
        scambio_massimo = true;
      }
    }
  }
  if (st.valori_scelta[POSTI] != st.valori_scelta[POSTI - 1]) st.cartaro = ordine[POSTI];
}

}  // namespace gavorello
