#include "engine/pianta.h"

#include "engine/carte.h"
#include "engine/stato.h"

namespace gavorello {

Pianta::Pianta(const StatoTavolo& st)
    : cx(st.centro_x),
      cy(st.centro_y),
      W(st.larghezza_carta),
      H(st.altezza_carta),
      passo(st.larghezza_carta / static_cast<float>(st.divisore_passo)),
      sinistra_(cx - 7.5F * passo),
      alto_fianchi_(cy - 7.5F * passo) {}

Luogo Pianta::faccia_fianco(int trn, int i) const {
  const float s = static_cast<float>(i - 1) * passo;
  if (trn == 2) return {x_dorsi(trn) + H, alto_fianchi_ + s + W, -H, -W};
  return {x_dorsi(trn), alto_fianchi_ + s, H, W};
}

Area Pianta::area_calate(int trn) const { return da_a(carta_striscia(trn, 1), carta_striscia(trn, MAX_TAVOLO)); }

int Pianta::carta_striscia_sotto(const StatoTavolo& st, int trn, int posizioni, float X) const {
  const Riga& riga = st.tavolo[trn];
  for (int c = posizioni; c >= 1; --c) {
    if (e_carta(riga[c]) && carta_striscia(trn, c).area().tra_x(X)) return c;
  }
  return 0;
}

Punto Pianta::nome(int posto) const {
  switch (posto) {
    case 1: return {cx - W / 2.0F, 2.0F * cy - 1.2F * H - 22.0F};
    case 3: return {cx - W / 2.0F, H + 30.0F};
    case 2: return {H + 30.0F, cy - 50.0F};
    default: return {2.0F * cx - H - 38.0F, cy - 50.0F};
  }
}

Area Pianta::area_nome_utente() const {
  const Punto p = nome(1);
  return {p.x, p.y, cx + W, p.y + 0.2F * H};
}

Area Pianta::scatola_mano() const {
  // Up to a raised card's top, so a card that loses its selection leaves no trace.
  return {sinistra_, y_mano(true), sinistra_ + 13.0F * passo + W, 2.0F * cy - 20.0F};
}

Area Pianta::scatola_dorsi(int trn) const {
  if (trn == 3) return {sinistra_, 19.0F, sinistra_ + 13.0F * passo + W, H + 20.0F};
  // From the top of the column, so that backs no longer held never stay
  // visible; seat 2's box starts at the table's left edge.
  return {trn == 2 ? 0.0F : x_dorsi(trn), alto_fianchi_, x_dorsi(trn) + H, 245.0F + 17.0F * passo};
}

Area Pianta::scatola_colonna(int trn) const {
  return {x_colonna(trn) - H, alto_fianchi_, x_colonna(trn), alto_fianchi_ + 16.0F * passo};
}

}  // namespace gavorello
