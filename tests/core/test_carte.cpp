/*
 * Checks the card codes and the shuffle. Codes 1 to 104 cover two decks: faccia folds the second
 * deck onto 1 to 52, dorso tells the deck apart, and value and suit come from the face. Mescola
 * must fill slots 1 to 104 with a full permutation that depends only on the clock reading.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <set>

#include "engine/carte.h"
#include "engine/casuale.h"
#include "engine/stato.h"

namespace gavorello {
namespace {

// For example, code 65 is face 13, value 13, suit 1 and back 1, the second deck's copy of code 13.
struct CasoCarta {
  int codice;
  int faccia;
  int valore;
  int seme;
  int dorso;
  friend void PrintTo(const CasoCarta& c, std::ostream* os) { *os << "codice " << c.codice; }
};

class CarteTabella : public ::testing::TestWithParam<CasoCarta> {};

TEST_P(CarteTabella, FacciaValoreSemeDorso) {
  const CasoCarta c = GetParam();
  EXPECT_EQ(faccia(c.codice), c.faccia);
  EXPECT_EQ(ValCarta(static_cast<std::uint8_t>(c.codice)), c.valore);
  EXPECT_EQ(Seme(static_cast<std::uint8_t>(c.codice)), c.seme);
  EXPECT_EQ(dorso(c.codice), c.dorso);
}

INSTANTIATE_TEST_SUITE_P(Codici, CarteTabella,
                         ::testing::Values(CasoCarta{0, 0, 0, 0, 0},     // no card
                                           CasoCarta{1, 1, 1, 1, 0},     // Ace of hearts
                                           CasoCarta{13, 13, 13, 1, 0},  // King of hearts
                                           CasoCarta{14, 14, 1, 2, 0},   // Ace of diamonds
                                           CasoCarta{27, 27, 1, 3, 0},   // Ace of clubs
                                           CasoCarta{52, 52, 13, 4, 0},  // King of spades
                                           CasoCarta{53, 1, 1, 1, 1},    // deck B Ace of hearts
                                           CasoCarta{65, 13, 13, 1, 1},  // deck B King of hearts
                                           CasoCarta{104, 52, 13, 4, 1}),
                         [](const auto& i) { return "codice_" + std::to_string(i.param.codice); });

TEST(Carte, ValoreESemeCoincidonoConLaFaccia) {
  // Value and suit follow from the face by blocks of 13: code 27 has face 27, so value (26 % 13) +
  // 1 = 1 and suit 26 / 13 + 1 = 3.
  for (int c = 1; c <= 104; ++c) {
    const int f = faccia(c);
    EXPECT_EQ(ValCarta(static_cast<std::uint8_t>(c)), (f - 1) % 13 + 1) << c;
    EXPECT_EQ(Seme(static_cast<std::uint8_t>(c)), (f - 1) / 13 + 1) << c;
  }
}

// Shuffles a fresh table with a clock that returns the given reading. Slot 0 holds no card and
// must stay 0, so only slots 1 to 104 are returned.
std::vector<std::int16_t> mescola_con(std::uint64_t lettura) {
  StatoTavolo st;
  CasualeStandard rng(orologio_fisso({lettura}));
  Mescola(st, rng);
  EXPECT_EQ(st.mazzo[0], 0);
  return {st.mazzo.begin() + 1, st.mazzo.end()};
}

TEST(Mescola, DaUnaPermutazioneCompleta) {
  auto m = mescola_con(12345);
  ASSERT_EQ(m.size(), 104U);
  std::sort(m.begin(), m.end());
  for (int i = 0; i < 104; ++i) EXPECT_EQ(m[static_cast<std::size_t>(i)], i + 1);
}

TEST(Mescola, DipendeSoloDallaLetturaDellOrologio) {
  EXPECT_EQ(mescola_con(777), mescola_con(777));
  EXPECT_NE(mescola_con(777), mescola_con(778));

  // The generator's earlier state plays no part: draw from it first, then shuffle.
  StatoTavolo st;
  CasualeStandard rng(orologio_fisso({777}));
  for (int i = 0; i < 50; ++i) rng.prossimo();
  Mescola(st, rng);
  EXPECT_EQ(std::vector<std::int16_t>(st.mazzo.begin() + 1, st.mazzo.end()), mescola_con(777));
}

}  // namespace
}  // namespace gavorello
