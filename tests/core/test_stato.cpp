#include <gtest/gtest.h>

#include "engine/stato.h"

namespace gavorello {
namespace {

TEST(Serie, UnIndiceFuoriLimiteNonToccaLaMemoriaEVieneContato) {
  StatoTavolo st;
  accessi_fuori_limite() = 0;
  st.carte[1][14] = 7;
  st.carte[2][0] = 3;
  st.carte[1][15] = 42;  // past the 14 hand positions
  st.mazzo[-1] = 5;
  st.tavolo[5][1] = 9;  // no seat 5
  EXPECT_EQ(accessi_fuori_limite(), 3U);
  EXPECT_EQ(st.carte[1][15], 0);  // reads give nothing
  EXPECT_EQ(st.carte[1][14], 7);
  EXPECT_EQ(st.carte[2][0], 3);
  EXPECT_EQ(st.mazzo[0], 0);
  accessi_fuori_limite() = 0;
}

TEST(Serie, UnAccessoFuoriLimiteNonCondivideNulla) {
  accessi_fuori_limite() = 0;
  Serie<int, 1, 3> a;
  Serie<int, 1, 3> b;
  a[2] = 4;
  b[2] = 4;
  a[9] = 1;  // dropped
  EXPECT_EQ(a, b);  // contents only

  // What an out-of-range read handed out never changes with a later access.
  const int& letto = a[7];
  a[8] = 55;
  a[7] = 66;
  EXPECT_EQ(letto, 0);

  // Reading a const array out of range writes nothing into it.
  const Serie<int, 1, 3> fissa = a;
  EXPECT_EQ(fissa[0], 0);
  EXPECT_EQ(fissa, a);
  EXPECT_EQ(accessi_fuori_limite(), 5U);
  accessi_fuori_limite() = 0;
}

TEST(FoglioPunti, CresceConLaPartitaEUnaManoNonGiocataValeZero) {
  accessi_fuori_limite() = 0;
  StatoTavolo st;
  st.punti[1][12] = -35;
  st.punti[2][1] = 120;
  EXPECT_EQ(st.punti[1].mani(), 12);
  EXPECT_EQ(st.punti[1][12], -35);
  EXPECT_EQ(st.punti[1][3], 0);
  const StatoTavolo& sola_lettura = st;
  EXPECT_EQ(sola_lettura.punti[2][40], 0);  // not played yet: no fault, no growth
  EXPECT_EQ(sola_lettura.punti[2].mani(), 1);
  EXPECT_EQ(accessi_fuori_limite(), 0U);
  st.punti[1][0] = 5;  // there is no hand 0
  EXPECT_EQ(accessi_fuori_limite(), 1U);
  st.punti[1].svuota();
  EXPECT_EQ(st.punti[1].mani(), 0);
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
