#include "engine/punteggio.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/carte.h"
#include "engine/ciclo.h"
#include "engine/gioco.h"
#include "engine/opzioni.h"
#include "window/toolkit.h"

namespace gavorello {

namespace {

constexpr Colore VERDE_PANNELLO{0, 192, 0};

// The score table lists this many hands at most: the last ones played.
constexpr int MANI_IN_TABELLA = MAX_MANI;
// Header, one line per listed hand, totals.
constexpr int RIGHE_TABELLA = MANI_IN_TABELLA + 2;

// Card points by value: no card, Ace, two..King.
constexpr std::array<int, 14> PUNTI_CARTA{0, 15, 5, 5, 5, 5, 10, 10, 10, 10, 10, 10, 10, 10};

int punti_carta(int codice) {
  // A selected card never reaches the scoring, but its mark must not change its value.
  if (codice > SEGNO_SELEZIONE) codice -= SEGNO_SELEZIONE;
  if (!e_carta(codice)) return 0;
  return PUNTI_CARTA[static_cast<std::size_t>(valore(codice))];
}

// A meld is a run when its last two cards share their suit.
bool e_scala(int penultima, int ultima) {
  return e_carta(penultima) && e_carta(ultima) && seme(penultima) == seme(ultima);
}

int valore_combinazione(bool scala, int ncarte, int punti) {
  if (scala) {
    if (ncarte == 14) return 5 * punti;  // Ace to Ace of one suit, or any run of fourteen
    if (ncarte >= 7) return 2 * punti;
    return punti;
  }
  return ncarte == 4 ? 2 * punti : punti;
}

// Scores are 16-bit: a sum that would pass the range stops at its end.
std::int16_t somma16(int a, int b) {
  const int s = std::clamp(a + b, static_cast<int>(std::numeric_limits<std::int16_t>::min()),
                           static_cast<int>(std::numeric_limits<std::int16_t>::max()));
  return static_cast<std::int16_t>(s);
}

// The seat left without cards; the highest one if several are.
int chi_chiude(const StatoTavolo& st) {
  int chi = 0;
  for (int posto = 1; posto <= POSTI; ++posto) {
    if (st.ncarte[posto] == 0) chi = posto;
  }
  return chi;
}

// Adds one seat's melds to the partnership's running score, doubles the score
// when this seat is the closer's partner and its last meld holds 13 cards, and
// takes off the cards left in its hand. A seat that has not opened counts nothing.
int valuta_posto(const StatoTavolo& st, int posto, int compagno_chiude, int punti_coppia) {
  const int usate = std::min<int>(st.ntavolo[posto], MAX_TAVOLO);
  if (usate == 0) return punti_coppia;

  int ncarte_combinazione = 0;
  int punti_combinazione = 0;
  int ncarte_ultima = 0;  // cards of the last meld closed in the row
  for (int pos = 1; pos <= usate; ++pos) {
    const int codice = st.tavolo[posto][pos];
    if (codice != FINE_COMBINAZIONE) {
      punti_combinazione += punti_carta(codice);
      ++ncarte_combinazione;
      continue;
    }
    const bool scala = ncarte_combinazione >= 2 && e_scala(st.tavolo[posto][pos - 2], st.tavolo[posto][pos - 1]);
    punti_coppia += valore_combinazione(scala, ncarte_combinazione, punti_combinazione);
    ncarte_ultima = ncarte_combinazione;
    ncarte_combinazione = 0;
    punti_combinazione = 0;
  }
  // Doubles everything counted for the partnership so far, the other seat's
  // net points included when that seat came first.
  if (ncarte_ultima == 13 && posto == compagno_chiude) punti_coppia *= 2;

  const int in_mano = std::min<int>(st.ncarte[posto], MAX_CARTE_MANO);
  for (int i = 1; i <= in_mano; ++i) punti_coppia -= punti_carta(st.carte[posto][i]);
  return punti_coppia;
}

void apri_pannello(Gioco& g) {
  Toolkit& tk = g.tk;
  const float cx = g.st.centro_x;
  const float cy = g.st.centro_y;
  tk.linea(cx, cy - 130.0F, cx, cy + 110.0F, VERDE_PANNELLO);
  ritardo(g, 0.1F);
  // The panel widens from its centre line, one step to each side at a time.
  for (int k = 1; k < 200; k += 3) {
    const auto dk = static_cast<float>(k);
    tk.riquadro_pieno(cx, cy - 130.0F, cx - dk, cy + 110.0F, VERDE_PANNELLO);
    tk.riquadro_pieno(cx, cy - 130.0F, cx + dk, cy + 110.0F, VERDE_PANNELLO);
  }
}

// One line of the table: a left part and a right part at fixed x positions.
void riga_tabella(Gioco& g, Colore colore, const std::string& sinistra, const std::string& destra) {
  Toolkit& tk = g.tk;
  tk.imposta_colore_testo(colore);
  tk.imposta_posizione(g.st.centro_x - 180.0F, tk.posizione_y());
  tk.stampa(sinistra, false);
  tk.imposta_posizione(g.st.centro_x + 90.0F, tk.posizione_y());
  tk.stampa(destra, true);
}

void stampa_tabella(Gioco& g) {
  const StatoTavolo& st = g.st;
  Toolkit& tk = g.tk;
  const float cy = st.centro_y;

  // The table keeps the window's current font, unless its twelve lines would
  // not fit between the header's top and the panel's bottom edge; a toolkit
  // rounds its font metrics, so making it smaller may take a second try.
  const float spazio = (cy + 110.0F) - (cy - 125.0F);
  for (int prova = 0; prova < 8; ++prova) {
    const float altezza = tk.altezza_riga() * RIGHE_TABELLA;
    if (!(altezza > spazio)) break;
    tk.imposta_dimensione_font(tk.dimensione_font() * 0.99F * spazio / altezza);
  }

  tk.imposta_posizione(st.centro_x - 180.0F, cy - 125.0F);
  riga_tabella(g, BLU, "Game    " + st.nomi_coppie[1], st.nomi_coppie[2]);
  // A long game lists its last hands, each with its own number.
  const int ultima = st.nmano;
  const int prima = std::max(1, ultima - MANI_IN_TABELLA + 1);
  for (int i = prima; i <= ultima; ++i) {
    riga_tabella(g, BIANCO, testo_numero(i) + "    " + testo_numero(st.punti[1][i]), testo_numero(st.punti[2][i]));
  }
  riga_tabella(g, NERO, "      " + testo_numero(st.totale[1]), testo_numero(st.totale[2]));
  tk.imposta_colore_testo(BIANCO);
}

}  // namespace

void ridipingi_punteggio(Gioco& g) {
  const float cx = g.st.centro_x;
  const float cy = g.st.centro_y;
  // The panel as its widening left it: the centre line, then the last boxes,
  // 199 units out on either side.
  g.tk.linea(cx, cy - 130.0F, cx, cy + 110.0F, VERDE_PANNELLO);
  g.tk.riquadro_pieno(cx, cy - 130.0F, cx - 199.0F, cy + 110.0F, VERDE_PANNELLO);
  g.tk.riquadro_pieno(cx, cy - 130.0F, cx + 199.0F, cy + 110.0F, VERDE_PANNELLO);
  stampa_tabella(g);
}

void risultato(Gioco& g) {
  apri_pannello(g);

  StatoTavolo& st = g.st;
  const int chiude = chi_chiude(st);
  // With no closer nobody's meld doubles anything.
  const int compagno_chiude = chiude == 0 ? 0 : (chiude + 2 > POSTI ? chiude - 2 : chiude + 2);

  for (int coppia = 1; coppia <= 2; ++coppia) {
    int punti_coppia = 0;
    punti_coppia = valuta_posto(st, coppia, compagno_chiude, punti_coppia);
    punti_coppia = valuta_posto(st, coppia + 2, compagno_chiude, punti_coppia);
    std::int16_t& cella = st.punti[coppia][st.nmano];
    cella = somma16(cella, punti_coppia);
  }
  for (int coppia = 1; coppia <= 2; ++coppia) {
    st.totale[coppia] = somma16(st.totale[coppia], st.punti[coppia][st.nmano]);
  }

  stampa_tabella(g);
}

}  // namespace gavorello
