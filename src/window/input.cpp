#include "window/input.h"

#include <algorithm>

#include "engine/gioco.h"
#include "engine/punteggio.h"
#include "window/nomi.h"
#include "window/pittura.h"
#include "window/toolkit.h"

namespace gavorello {

namespace {

constexpr const char* SUGGERIMENTO_PESCA = "PESCARE";

const Controllo kNomiGiocatori{Nome::personalize_players};
const Controllo kConferma{Nome::Shape1, 1};

// The regions of the table that answer presses, as the table is painted.
// Every bound is strict: a press exactly on a bound lies outside.
struct Regioni {
  explicit Regioni(const StatoTavolo& s)
      : st(s), cx(s.centro_x), cy(s.centro_y), W(s.larghezza_carta), H(s.altezza_carta) {}

  const StatoTavolo& st;
  float cx, cy, W, H;

  bool mazzo(float X, float Y) const { return cx - W / 2 < X && X < cx + W / 2 && cy - H / 2 < Y && Y < cy + H / 2; }
  bool banda_pile(float Y) const { return cy - H / 2 < Y && Y < cy + H / 2; }
  bool pozzo(float X) const { return cx - W < X && X < cx; }
  bool tallone(float X) const { return cx < X && X < cx + W; }

  // The user's hand as painted: card i from the fan's left edge plus i - 1
  // steps, a whole card wide, 25 units higher when selected, each card over
  // the one before. Gives the card painted uppermost under the press (the
  // whole face of the last card answers, and a raised card's top), 0 for none.
  int carta_sotto(float X, float Y) const {
    // The X bounds in double precision, as the hand position is computed.
    const double passo = static_cast<double>(W) / st.divisore_passo;
    const double sinistra_mano = static_cast<double>(cx) - 7.5 * passo;
    const double x = X;
    for (int i = std::min<int>(st.ncarte[1], MAX_CARTE_MANO); i >= 1; --i) {
      const double sinistra = sinistra_mano + (i - 1) * passo;
      if (!(sinistra < x && x < sinistra + W)) continue;
      const float alto = 2 * cy - H - (st.carte[1][i] > SEGNO_SELEZIONE ? 45.0F : 20.0F);
      if (alto < Y && Y < alto + H) return i;
    }
    return 0;
  }

  // The strips where the meld rows of seats 1 and 3 are painted, from their
  // first position to the end of a full row. Neither reaches over the piles
  // or the user's hand (the hand's top is a raised card's).
  bool lungo_la_striscia(float X) const {
    const float x0 = cx - 110;
    return x0 < X && X < x0 + static_cast<float>(MAX_TAVOLO - 1) * W / 5 + W;
  }
  bool calate_proprie(float X, float Y) const {
    const float alto = std::max(2 * cy - 53 - 2 * H, cy + H / 2);
    const float basso = std::min(2 * cy - 53 - H, 2 * cy - H - 45);
    return lungo_la_striscia(X) && alto < Y && Y < basso;
  }
  bool calate_compagno(float X, float Y) const {
    const float alto = H + 53;
    const float basso = std::min(alto + H, cy - H / 2);
    return lungo_la_striscia(X) && alto < Y && Y < basso;
  }
  // The up arrow shows over the two meld areas.
  bool zona_freccia(float X, float Y) const { return calate_proprie(X, Y) || calate_compagno(X, Y); }
};

bool in_conferma(const Toolkit& tk, float X, float Y) {
  const float w = tk.proprieta(kConferma, Proprieta::width).value_or(0);
  const float h = tk.proprieta(kConferma, Proprieta::height).value_or(0);
  return 75 < X && X < 75 + w && 115 < Y && Y < 115 + h;
}

// The names panel is confirmed: the file is written, the panel goes away with
// the whole drawing. A hand in play comes back at once.
void conferma_nomi(Gioco& g) {
  Registra_Players(g);
  g.st.azione = NOMI_CONFERMATI;
  for (int k = 1; k <= POSTI; ++k) g.tk.mostra(Controllo{Nome::TxtPlayer, k}, false);
  g.tk.mostra(Controllo{Nome::Shape1, 0}, false);
  g.tk.mostra(kConferma, false);
  g.tk.cancella();
  // A hand being dealt or played comes back at once; a hand just ended comes
  // back with its faces up and its score table.
  if (g.st.mano_in_corso || g.st.mano_scoperta) ridisegna_tavolo(g);
  if (g.st.mano_scoperta) ridipingi_punteggio(g);
}

// The hint for a user who tries to select before drawing; printed only while
// the user's turn waits for its draw, and remembered so the draw can erase it.
void suggerisci_pesca(Gioco& g) {
  StatoTavolo& st = g.st;
  Toolkit& tk = g.tk;
  const float x = 40;
  const float y = 2 * st.centro_y - 100;
  tk.imposta_posizione(x, y);
  const float fine_x = x + tk.larghezza_testo(SUGGERIMENTO_PESCA) + 1;
  const float fine_y = y + tk.altezza_riga() + 1;
  tk.stampa(SUGGERIMENTO_PESCA, true);
  if (st.pescare_mostrato) {
    st.pescare_x2 = std::max(st.pescare_x2, fine_x);
    st.pescare_y2 = std::max(st.pescare_y2, fine_y);
  } else {
    st.pescare_x1 = x;
    st.pescare_y1 = y;
    st.pescare_x2 = fine_x;
    st.pescare_y2 = fine_y;
  }
  st.pescare_mostrato = true;
}

void calate(StatoTavolo& st, const Regioni& r, float X, float Y) {
  st.x_clic = X;
  if (r.calate_proprie(X, Y)) st.azione = CALA_PROPRIE;
  if (r.calate_compagno(X, Y)) st.azione = CALA_COMPAGNO;
}

}  // namespace

void Form_MouseDown(Gioco& g, std::int16_t Button, std::int16_t, float X, float Y) {
  StatoTavolo& st = g.st;
  Toolkit& tk = g.tk;
  const Regioni r(st);

  // Every press ends the title wait and puts the information panes away.
  st.cliccato = VERO;
  for (const Nome pannello : {Nome::TxtItaliano, Nome::TxtHelp, Nome::Text4}) tk.mostra(Controllo{pannello}, false);

  // While the dealer choice waits for the deck, only the deck and the names
  // confirmation answer: the choice keeps waiting for its card whatever else
  // is pressed.
  const bool scelta_cartaro = st.azione == ATTESA_MAZZO;

  if (Button == TASTO_DESTRO) {
    if (scelta_cartaro) return;
    if (st.pescato == FALSO) {
      if (st.attesa_utente) suggerisci_pesca(g);
      return;
    }
    const int carta = r.carta_sotto(X, Y);
    if (carta != 0 && st.ncarte[1] > 1) {
      st.x_clic = X;
      st.carta_clic = static_cast<std::uint8_t>(carta);
      st.azione = SELEZIONA;
    }
    return;
  }

  if (tk.puntatore() == Puntatore::freccia_su && !scelta_cartaro) {
    calate(st, r, X, Y);
    return;
  }

  // The confirm area acts only while the panel shows: elsewhere it is table.
  if (tk.abilitata(kNomiGiocatori) && pannello_nomi_aperto(g) && in_conferma(tk, X, Y)) {
    conferma_nomi(g);
    return;
  }

  if (scelta_cartaro) {
    // The panel can always be confirmed first: the deck does not answer under it.
    if (r.mazzo(X, Y) && !pannello_nomi_aperto(g)) st.carta_scelta = static_cast<std::uint8_t>(st.mazzo[st.indice_scelta]);
    return;
  }

  if (st.turno != 1) return;

  if (st.pescato != FALSO) {
    const int carta = r.carta_sotto(X, Y);
    if (carta != 0) {
      st.x_clic = X;
      st.carta_clic = static_cast<std::uint8_t>(carta);
      st.azione = SCARTA;
    }
    return;
  }

  if (r.banda_pile(Y)) {
    if (r.pozzo(X)) {
      st.azione = PESCA_POZZO;
      return;
    }
    if (r.tallone(X)) {
      st.azione = PESCA_TALLONE;
      return;
    }
  }
  calate(st, r, X, Y);
}

void Form_MouseMove(Gioco& g, std::int16_t, std::int16_t, float X, float Y) {
  g.tk.imposta_puntatore(Puntatore::predefinito);
  const StatoTavolo& st = g.st;
  if (st.turno == 1 && st.azione != ATTESA_MAZZO && Regioni(st).zona_freccia(X, Y)) {
    g.tk.imposta_puntatore(Puntatore::freccia_su);
  }
}

}  // namespace gavorello
