#include "window/righe.h"

#include <algorithm>
#include <array>

#include "engine/carte.h"
#include "engine/gioco.h"
#include "window/toolkit.h"

namespace gavorello {

namespace {

// Only codes of a card have a face to show; separators and anything else paint nothing.
int faccia_da_mostrare(int codice) { return e_carta(codice) ? faccia(codice) : 0; }

int posizioni_in_riga(const StatoTavolo& st, int trn) { return std::min<int>(st.ntavolo[trn], MAX_TAVOLO); }

// The last position of a row that holds a card, 0 when none does.
int ultima_carta(const StatoTavolo& st, int trn) {
  for (int c = posizioni_in_riga(st, trn); c >= 1; --c) {
    if (faccia_da_mostrare(st.tavolo[trn][c]) != 0) return c;
  }
  return 0;
}

void colonna(Gioco& g, int trn) {
  const StatoTavolo& st = g.st;
  const float W = st.larghezza_carta;
  const float H = st.altezza_carta;
  const float passo = W / static_cast<float>(st.divisore_passo);
  const float x = trn == 2 ? 2.0F * H + 50.0F : 2.0F * st.centro_x - H - 50.0F;
  const float y0 = st.centro_y - 7.5F * passo;
  g.tk.riquadro_pieno(x - H, y0, x, y0 + 16.0F * passo, VERDE_TAVOLO);
  for (int c = 1; c <= posizioni_in_riga(st, trn); ++c) {
    const int f = faccia_da_mostrare(st.tavolo[trn][c]);
    if (f == 0) continue;
    // Turned by 180 degrees: the picture reaches up and to the left of its anchor.
    g.tk.dipingi(Archivio::cartao, f, x, y0 + static_cast<float>(c - 1) * W / 5.0F, -H, -W);
  }
}

// The places of seat 4 beside the strips: its meld column (the first card lies
// above the column's box, a full row ends below it) and its card backs.
struct Luogo {
  float x1, y1, x2, y2;
};

std::array<Luogo, 2> luoghi_posto4(const StatoTavolo& st) {
  const float W = st.larghezza_carta;
  const float H = st.altezza_carta;
  const float passo = W / static_cast<float>(st.divisore_passo);
  const float y0 = st.centro_y - 7.5F * passo;
  const float colonna_x = 2.0F * st.centro_x - H - 50.0F;
  const float dorsi_x = 2.0F * st.centro_x - H - 20.0F;
  return {{{colonna_x - H, y0 - W, colonna_x, y0 + static_cast<float>(MAX_TAVOLO - 1) * W / 5.0F},
           {dorsi_x, y0, dorsi_x + H, 245.0F + 17.0F * passo}}};
}

// Clears the box of a strip, stopping short of seat 4's places level with it:
// from the left edge of the first of them on, the table is seat 4's side (its
// column, its name, its backs).
void cancella_nella_striscia(Gioco& g, float x1, float y1, float x2, float y2) {
  float destra = x2;
  for (const Luogo& l : luoghi_posto4(g.st)) {
    const bool allo_stesso_livello = l.y1 < y2 && y1 < l.y2;
    if (allo_stesso_livello) destra = std::min(destra, l.x1);
  }
  if (destra > x1) g.tk.riquadro_pieno(x1, y1, destra, y2, VERDE_TAVOLO);
}

void striscia(Gioco& g, int trn) {
  StatoTavolo& st = g.st;
  const float W = st.larghezza_carta;
  const float H = st.altezza_carta;
  const float x0 = st.centro_x - 110.0F;
  const float y = trn == 1 ? 2.0F * st.centro_y - 53.0F - 2.0F * H : H + 53.0F;
  const auto bordo_destro = [&](int c) { return c == 0 ? x0 : x0 + static_cast<float>(c - 1) * W / 5.0F + W; };

  // The strip is painted over what the table shows, so nothing of seat 4's
  // column beside it is erased; only a strip that got shorter (two runs
  // joined) clears what its old last card leaves beyond the new end, and not
  // where that would reach into seat 4's places.
  const int prima = st.ultima_carta_dipinta[trn];
  const int ora = ultima_carta(st, trn);
  if (ora < prima) cancella_nella_striscia(g, bordo_destro(ora), y, bordo_destro(prima), y + H);
  st.ultima_carta_dipinta[trn] = static_cast<std::uint8_t>(ora);

  for (int c = 1; c <= posizioni_in_riga(st, trn); ++c) {
    const int f = faccia_da_mostrare(st.tavolo[trn][c]);
    if (f == 0) continue;
    g.tk.dipingi(Archivio::carta, f, x0 + static_cast<float>(c - 1) * W / 5.0F, y, W, H);
  }
}

}  // namespace

void calo_carte(Gioco& g, std::uint8_t trn) {
  dimentica_righe_vuote(g.st);
  if (trn == 2 || trn == 4) colonna(g, trn);
  if (trn == 1 || trn == 3) striscia(g, trn);
}

void scopro_carte(Gioco& g) {
  const StatoTavolo& st = g.st;
  const float W = st.larghezza_carta;
  const float H = st.altezza_carta;
  const float passo = W / static_cast<float>(st.divisore_passo);
  // Fixed origins: the faces land over the backs where they overlap, and the
  // rest of the backs stays visible.
  constexpr float ORIGINE_ALTO = 376.7F;
  constexpr float ORIGINE_LATI = 245.0F;
  for (const int posto : {2, 3, 4}) {
    const int n = std::min<int>(st.ncarte[posto], MAX_CARTE_MANO);
    for (int i = 1; i <= n; ++i) {
      const float s = static_cast<float>(i - 1) * passo;
      const int f = faccia_da_mostrare(st.carte[posto][i]);
      if (posto == 2) {
        g.tk.riquadro_pieno(20.0F, ORIGINE_LATI + s, H + 20.0F, ORIGINE_LATI + W + s, VERDE_TAVOLO);
        if (f != 0) g.tk.dipingi(Archivio::cartao, f, H + 20.0F, ORIGINE_LATI + W + s, -H, -W);
      } else if (posto == 3) {
        const float x = ORIGINE_ALTO + s;
        g.tk.riquadro_pieno(x, 20.0F, x + W, H + 20.0F, VERDE_TAVOLO);
        if (f != 0) g.tk.dipingi(Archivio::carta, f, x, 20.0F, W, H);
      } else {
        const float x = 2.0F * st.centro_x - H - 20.0F;
        const float y = ORIGINE_LATI + s;
        g.tk.riquadro_pieno(x, y, x + H, y + W, VERDE_TAVOLO);
        if (f != 0) g.tk.dipingi(Archivio::cartao, f, x, y, H, W);
      }
    }
  }
}

void dimentica_righe_vuote(StatoTavolo& st) {
  for (int posto = 1; posto <= POSTI; ++posto) {
    if (st.ntavolo[posto] == 0) st.ultima_carta_dipinta[posto] = 0;
  }
}

}  // namespace gavorello
