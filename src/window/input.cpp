#include "window/input.h"

#include <algorithm>

#include "engine/gioco.h"
#include "engine/pianta.h"
#include "engine/punteggio.h"
#include "window/nomi.h"
#include "window/pittura.h"
#include "window/strati.h"
#include "window/toolkit.h"

namespace gavorello {

namespace {

constexpr const char* SUGGERIMENTO_PESCA = "PESCARE";

const Controllo kNomiGiocatori{Nome::personalize_players};
const Controllo kConferma{Nome::Shape1, 1};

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
  const Punto dove = Pianta(st).suggerimento_pesca();
  const float x = dove.x;
  const float y = dove.y;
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

// A meld strip lays the selected cards in its row (the press's X names the
// meld an attach aims at).
void calate(StatoTavolo& st, const Sotto& sotto, float X) {
  st.x_clic = X;
  if (sotto.cosa == Sotto::Cosa::striscia) st.azione = sotto.posto == 1 ? CALA_PROPRIE : CALA_COMPAGNO;
}

}  // namespace

void Form_MouseDown(Gioco& g, std::int16_t Button, std::int16_t, float X, float Y) {
  StatoTavolo& st = g.st;
  Toolkit& tk = g.tk;
  const Sotto sotto = cosa_sotto(st, X, Y);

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
    if (sotto.cosa == Sotto::Cosa::mano && st.ncarte[1] > 1) {
      st.x_clic = X;
      st.carta_clic = static_cast<std::uint8_t>(sotto.posizione);
      st.azione = SELEZIONA;
    }
    return;
  }

  if (tk.puntatore() == Puntatore::freccia_su && !scelta_cartaro) {
    calate(st, sotto, X);
    return;
  }

  // The confirm area acts only while the panel shows: elsewhere it is table.
  if (tk.abilitata(kNomiGiocatori) && pannello_nomi_aperto(g) && in_conferma(tk, X, Y)) {
    conferma_nomi(g);
    return;
  }

  if (scelta_cartaro) {
    // The panel can always be confirmed first: the deck does not answer under it.
    const bool sul_mazzo = Pianta(st).mazzo_scelta().area().contiene(X, Y);
    if (sul_mazzo && !pannello_nomi_aperto(g)) st.carta_scelta = static_cast<std::uint8_t>(st.mazzo[st.indice_scelta]);
    return;
  }

  if (st.turno != 1) return;

  if (st.pescato != FALSO) {
    if (sotto.cosa == Sotto::Cosa::mano) {
      st.x_clic = X;
      st.carta_clic = static_cast<std::uint8_t>(sotto.posizione);
      st.azione = SCARTA;
    }
    return;
  }

  if (sotto.cosa == Sotto::Cosa::pozzo) {
    st.azione = PESCA_POZZO;
    return;
  }
  if (sotto.cosa == Sotto::Cosa::tallone) {
    st.azione = PESCA_TALLONE;
    return;
  }
  calate(st, sotto, X);
}

void Form_MouseMove(Gioco& g, std::int16_t, std::int16_t, float X, float Y) {
  g.tk.imposta_puntatore(Puntatore::predefinito);
  const StatoTavolo& st = g.st;
  // The up arrow shows where a press lays in a meld row.
  if (st.turno == 1 && st.azione != ATTESA_MAZZO && cosa_sotto(st, X, Y).cosa == Sotto::Cosa::striscia) {
    g.tk.imposta_puntatore(Puntatore::freccia_su);
  }
}

}  // namespace gavorello
