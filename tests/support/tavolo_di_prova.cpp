/*
 * Sets up a test table on a Banco with silent sound devices and supplies assertions on recorded
 * drawings. mano and riga overwrite a seat's cards from index 1 and set its count to the vector's
 * size, leaving any older entries beyond it in place. riquadro_atteso orders the corners with min
 * and max, since a filled box records its two corners in x, y and w, h.
 */
#include "support/tavolo_di_prova.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/serie.h"

namespace gavorello {

TavoloDiProva::TavoloDiProva(Disposizione m) : TavoloDiProva(m, muto_onda) {}

TavoloDiProva::TavoloDiProva(Disposizione m, DispositivoMci& onda) : Banco(onda, muto_sequencer) {
  // Cleared per table so each test counts only its own out-of-range accesses.
  accessi_fuori_limite() = 0;
  st.centro_x = m.cx;
  st.centro_y = m.cy;
  st.larghezza_carta = m.W;
  st.altezza_carta = m.H;
  st.divisore_passo = m.d;
}

void TavoloDiProva::mano(int posto, const std::vector<std::int16_t>& codici) {
  st.ncarte[posto] = static_cast<std::uint8_t>(codici.size());
  for (std::size_t i = 0; i < codici.size(); ++i) st.carte[posto][static_cast<int>(i) + 1] = codici[i];
}

void TavoloDiProva::riga(int posto, const std::vector<std::int16_t>& codici) {
  st.ntavolo[posto] = static_cast<std::uint8_t>(codici.size());
  for (std::size_t i = 0; i < codici.size(); ++i) st.tavolo[posto][static_cast<int>(i) + 1] = codici[i];
}

void riquadro_atteso(const Disegno& d, Riquadro r) {
  ASSERT_EQ(d.tipo, Disegno::Tipo::riquadro_pieno);
  EXPECT_EQ(d.colore, VERDE_TAVOLO);
  // The smaller of the two recorded X corners must match the left edge, whichever corner the
  // painting code passed first.
  EXPECT_NEAR(std::min(d.x, d.w), r.x1, TOLLERANZA);
  EXPECT_NEAR(std::min(d.y, d.h), r.y1, TOLLERANZA);
  EXPECT_NEAR(std::max(d.x, d.w), r.x2, TOLLERANZA);
  EXPECT_NEAR(std::max(d.y, d.h), r.y2, TOLLERANZA);
}

void immagine_attesa(const Disegno& d, Archivio a, int indice, float x, float y, float w, float h) {
  ASSERT_EQ(d.tipo, Disegno::Tipo::immagine);
  EXPECT_EQ(d.archivio, a);
  EXPECT_EQ(d.indice, indice);
  EXPECT_NEAR(d.x, x, TOLLERANZA);
  EXPECT_NEAR(d.y, y, TOLLERANZA);
  EXPECT_NEAR(d.w, w, TOLLERANZA);
  EXPECT_NEAR(d.h, h, TOLLERANZA);
}

}  // namespace gavorello
