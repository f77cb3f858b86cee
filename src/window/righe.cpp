#include "window/righe.h"

#include <algorithm>

#include "engine/carte.h"
#include "engine/gioco.h"
#include "window/strati.h"
#include "window/toolkit.h"

namespace gavorello {

namespace {

int posizioni_in_riga(const StatoTavolo& st, int trn) { return std::min<int>(st.ntavolo[trn], MAX_TAVOLO); }

// The last position of a row that holds a card, 0 when none does.
int ultima_carta(const StatoTavolo& st, int trn) {
  for (int c = posizioni_in_riga(st, trn); c >= 1; --c) {
    if (e_carta(st.tavolo[trn][c])) return c;
  }
  return 0;
}

// A strip is painted over what the table shows. One that got shorter (two
// runs joined) has what its old last card leaves beyond the new end cleared,
// and the table there painted again.
void striscia(Gioco& g, std::uint8_t trn) {
  StatoTavolo& st = g.st;
  const float W = st.larghezza_carta;
  const float H = st.altezza_carta;
  const float x0 = st.centro_x - 110.0F;
  const float y = trn == 1 ? 2.0F * st.centro_y - 53.0F - 2.0F * H : H + 53.0F;
  const auto bordo_destro = [&](int c) { return c == 0 ? x0 : x0 + static_cast<float>(c - 1) * W / 5.0F + W; };

  const int prima = st.ultima_carta_dipinta[trn];
  const int ora = ultima_carta(st, trn);
  st.ultima_carta_dipinta[trn] = static_cast<std::uint8_t>(ora);
  Area avanzo;
  if (ora < prima) {
    avanzo = {bordo_destro(ora), y, bordo_destro(prima), y + H};
    g.tk.riquadro_pieno(avanzo.x1, avanzo.y1, avanzo.x2, avanzo.y2, VERDE_TAVOLO);
  }
  const Strato strato = trn == 1 ? Strato::striscia1 : Strato::striscia3;
  ricomponi(g, avanzo, &strato);
}

}  // namespace

void calo_carte(Gioco& g, std::uint8_t trn) {
  dimentica_righe_vuote(g.st);
  switch (trn) {
    case 1:
    case 3: striscia(g, trn); break;
    case 2: ridipingi_strato(g, Strato::colonna2); break;
    case 4: ridipingi_strato(g, Strato::colonna4); break;
    default: break;
  }
}

// The computer hands turn face up where their backs lay: each seat's backs are
// cleared first, so no back stays beside the faces.
void scopro_carte(Gioco& g) {
  g.st.mano_scoperta = true;
  for (const auto& [posto, strato] : {std::pair{2, Strato::dorsi2}, {3, Strato::dorsi3}, {4, Strato::dorsi4}}) {
    if (g.st.ncarte[posto] > 0) ridipingi_strato(g, strato);
  }
}

void dimentica_righe_vuote(StatoTavolo& st) {
  for (int posto = 1; posto <= POSTI; ++posto) {
    if (st.ntavolo[posto] == 0) st.ultima_carta_dipinta[posto] = 0;
  }
}

}  // namespace gavorello
