#include "window/pittura.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/carte.h"
#include "engine/gioco.h"
#include "window/righe.h"
#include "window/toolkit.h"

namespace gavorello {

namespace {

// Where the hands and names lie, from the layout values fixed at start-up.
struct Disposizione {
  explicit Disposizione(const StatoTavolo& st)
      : cx(st.centro_x),
        cy(st.centro_y),
        W(st.larghezza_carta),
        H(st.altezza_carta),
        passo(st.larghezza_carta / static_cast<float>(st.divisore_passo)),
        sinistra(cx - 7.5F * passo),
        destra(sinistra + 13.0F * passo + W),
        alto_colonne(cy - 7.5F * passo) {}

  float cx, cy, W, H;
  float passo;         // the fan step of a hand
  float sinistra;      // left edge of the rows of seats 1 and 3
  float destra;        // right edge of a 14-card row
  float alto_colonne;  // top of the columns of seats 2 and 4

  float x_colonna(int trn) const { return trn == 2 ? 20.0F : 2.0F * cx - H - 20.0F; }
};

int carte_in_mano(const StatoTavolo& st, int trn) { return std::min<int>(st.ncarte[trn], MAX_CARTE_MANO); }

// Calls `stampa` with each character of a name in turn: letters beyond ASCII
// (an accented vowel) take more than one byte and must stay whole.
template <typename F>
void per_ogni_lettera(const std::string& nome, F stampa) {
  std::size_t inizio = 0;
  while (inizio < nome.size()) {
    std::size_t fine = inizio + 1;
    while (fine < nome.size() && (static_cast<unsigned char>(nome[fine]) & 0xC0U) == 0x80U) ++fine;
    stampa(std::string_view(nome).substr(inizio, fine - inizio));
    inizio = fine;
  }
}

}  // namespace

void ridisegno_carte(Gioco& g) {
  const StatoTavolo& st = g.st;
  const Disposizione d(st);
  // The box reaches up to a raised card's top, so a card that loses its
  // selection leaves no trace.
  g.tk.riquadro_pieno(d.sinistra, 2.0F * d.cy - d.H - 45.0F, d.destra, 2.0F * d.cy - 20.0F, VERDE_TAVOLO);
  // The names come first: a raised card covers the seat-1 name where they meet.
  Posiziona_Players(g);
  for (int i = 1; i <= carte_in_mano(st, 1); ++i) {
    int codice = st.carte[1][i];
    const bool selezionata = codice > SEGNO_SELEZIONE;
    if (selezionata) codice -= SEGNO_SELEZIONE;
    if (!e_carta(codice)) continue;
    const float x = d.sinistra + static_cast<float>(i - 1) * d.passo;
    const float y = 2.0F * d.cy - d.H - (selezionata ? 45.0F : 20.0F);
    g.tk.dipingi(Archivio::carta, faccia(codice), x, y, d.W, d.H);
  }
}

void ridisegno_dorsi(Gioco& g, std::uint8_t trn) {
  if (trn < 2 || trn > POSTI) return;  // seat 1 shows its faces
  const StatoTavolo& st = g.st;
  const Disposizione d(st);
  if (trn == 3) {
    g.tk.riquadro_pieno(d.sinistra, 19.0F, d.destra, d.H + 20.0F, VERDE_TAVOLO);
  } else {
    // From the top of the column, so that backs no longer held never stay visible.
    const float x1 = trn == 2 ? 0.0F : 2.0F * d.cx - d.H - 20.0F;
    const float x2 = trn == 2 ? d.H + 20.0F : 2.0F * d.cx - 20.0F;
    g.tk.riquadro_pieno(x1, d.alto_colonne, x2, 245.0F + 17.0F * d.passo, VERDE_TAVOLO);
  }
  for (int i = 1; i <= carte_in_mano(st, trn); ++i) {
    const int codice = st.carte[trn][i];
    if (!e_carta(codice)) continue;
    const float s = static_cast<float>(i - 1) * d.passo;
    if (trn == 3) {
      g.tk.dipingi(Archivio::dorsov, dorso(codice), d.sinistra + s, 20.0F, d.W, d.H);
    } else {
      g.tk.dipingi(Archivio::dorsoo, dorso(codice), d.x_colonna(trn), d.alto_colonne + s, d.H, d.W);
    }
  }
}

void Posiziona_Players(Gioco& g) {
  StatoTavolo& st = g.st;
  Toolkit& tk = g.tk;
  // Printed at the deal of every hand and before every turn: the rows emptied
  // by a new hand's set-up are forgotten here, before any of them is painted again.
  dimentica_righe_vuote(st);

  const Disposizione d(st);
  tk.imposta_dimensione_font(8.0F);
  // Letters of the side names are spaced by the size the window really shows.
  const float s = tk.dimensione_font();
  for (const int posto : {1, 3, 2, 4}) {
    const bool di_turno = st.turno == posto && st.azione != ATTESA_MAZZO;
    tk.imposta_colore_testo(di_turno ? BIANCO : VERDE_NOMI);
    const std::string& nome = st.nomi[posto];
    if (posto == 1 || posto == 3) {
      const float y = posto == 1 ? 2.0F * d.cy - 1.2F * d.H - 22.0F : d.H + 30.0F;
      tk.imposta_posizione(d.cx - d.W / 2.0F, y);
      tk.stampa(nome, true);
    } else {
      const float x = posto == 2 ? d.H + 30.0F : 2.0F * d.cx - d.H - 38.0F;
      int k = 0;
      per_ogni_lettera(nome, [&](std::string_view lettera) {
        ++k;
        tk.imposta_posizione(x, d.cy - 50.0F + static_cast<float>(k) * (s + 10.0F));
        tk.stampa(std::string(lettera), true);
      });
    }
  }
}

void ridisegna_tavolo(Gioco& g) {
  const StatoTavolo& st = g.st;
  const Disposizione d(st);
  for (std::uint8_t posto = 2; posto <= POSTI; ++posto) ridisegno_dorsi(g, posto);
  for (std::uint8_t posto = 1; posto <= POSTI; ++posto) calo_carte(g, posto);
  if (st.npozzo >= 1 && e_carta(st.pozzo[st.npozzo])) {
    g.tk.dipingi(Archivio::carta, faccia(st.pozzo[st.npozzo]), d.cx - d.W, d.cy - d.H / 2, d.W, d.H);
  }
  // The stock holds what no hand, row or pile holds: its last card may have
  // been drawn while cima_tallone stays at 104.
  int altrove = st.npozzo;
  for (int posto = 1; posto <= POSTI; ++posto) {
    altrove += std::min<int>(st.ncarte[posto], MAX_CARTE_MANO);
    for (int c = 1; c <= std::min<int>(st.ntavolo[posto], MAX_TAVOLO); ++c) altrove += e_carta(st.tavolo[posto][c]) ? 1 : 0;
  }
  if (altrove < CARTE_MAZZO && e_carta(st.mazzo[st.cima_tallone])) {
    g.tk.dipingi(Archivio::dorsov, dorso(st.mazzo[st.cima_tallone]), d.cx, d.cy - d.H / 2, d.W, d.H);
  }
  ridisegno_carte(g);
}

}  // namespace gavorello
