#include <gtest/gtest.h>

#include "engine/stato.h"

namespace gavorello {
namespace {

TEST(Serie, UnIndiceFuoriLimiteNonToccaLaMemoriaEVieneContato) {
  StatoTavolo st;
  accessi_fuori_limite() = 0;
  st.punti[1][10] = 7;
  st.punti[2][0] = 3;
  st.punti[1][11] = 99;  // an eleventh hand has no cell
  st.carte[1][15] = 42;  // past the 14 hand positions
  st.mazzo[-1] = 5;
  EXPECT_EQ(accessi_fuori_limite(), 3U);
  EXPECT_EQ(st.punti[1][11], 0);  // reads give nothing
  EXPECT_EQ(st.punti[1][10], 7);
  EXPECT_EQ(st.punti[2][0], 3);
  EXPECT_EQ(st.carte[2][1], 0);
  EXPECT_EQ(st.mazzo[0], 0);
  accessi_fuori_limite() = 0;
}

TEST(Stato, PostoDopoGiraDaQuattroAUno) {
  EXPECT_EQ(posto_dopo(0), 1);
  EXPECT_EQ(posto_dopo(1), 2);
  EXPECT_EQ(posto_dopo(3), 4);
  EXPECT_EQ(posto_dopo(4), 1);
  EXPECT_EQ(posto_dopo(9), 1);
}

}  // namespace
}  // namespace gavorello
