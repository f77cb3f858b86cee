// The texts of the rules, help and About panes, as the game sets them at
// start-up, and the phrases the player is told about.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "support/banco.h"
#include "support/testi_pannelli_attesi.h"
#include "window/avvio.h"

namespace gavorello {
namespace {

class TestiPannelli : public ::testing::TestWithParam<TestoPannello> {};

TEST_P(TestiPannelli, AllAvvioOgniRiquadroHaIlTestoDelSuoFile) {
  Banco b;
  Form_Load(b.g);
  const std::string testo = b.tk.testo(Controllo{GetParam().pannello});
  EXPECT_EQ(testo, testo_atteso(GetParam().file));
  EXPECT_GT(testo.size(), 20U);
  // Every line break is CR LF.
  for (std::size_t i = 0; i < testo.size(); ++i) {
    if (testo[i] == '\n') {
      EXPECT_TRUE(i > 0 && testo[i - 1] == '\r') << "a bare line feed at " << i;
    }
    if (testo[i] == '\r') {
      EXPECT_TRUE(i + 1 < testo.size() && testo[i + 1] == '\n') << "a bare return at " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Riquadri, TestiPannelli, ::testing::ValuesIn(testi_pannelli()),
                         [](const auto& i) {
                           const std::string file = i.param.file;
                           return file.substr(0, file.find('.'));
                         });

struct CasoFrasi {
  Nome pannello;
  const char* nome;
  std::vector<std::string> inizi;  // lines that begin so, in this order
  friend void PrintTo(const CasoFrasi& c, std::ostream* os) { *os << c.nome; }
};

class FrasiDeiPannelli : public ::testing::TestWithParam<CasoFrasi> {};

TEST_P(FrasiDeiPannelli, LeRigheDelGiocoCiSonoInOrdine) {
  Banco b;
  Form_Load(b.g);
  const std::vector<std::string> righe = righe_di(b.tk.testo(Controllo{GetParam().pannello}));
  auto da = righe.begin();
  for (const std::string& inizio : GetParam().inizi) {
    da = std::find_if(da, righe.end(), [&](const std::string& r) { return r.starts_with(inizio); });
    ASSERT_NE(da, righe.end()) << "no line begins with \"" << inizio << "\" where expected";
    ++da;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Riquadri, FrasiDeiPannelli,
    ::testing::Values(
        CasoFrasi{Nome::TxtItaliano,
                  "regole",
                  {"Tris", "Scala", "Poker", "Gavorello", "Gavorellone", "Dal 2 al 5: 5 punti", "Dal 6 al Re: 10 punti",
                   "Asso: 15 punti", "Poker di 2, 3, 4 o 5: 40 punti", "Poker di 6", "Poker d'Assi: 120 punti",
                   "Gavorello: il doppio", "Gavorellone: 600 punti"}},
        CasoFrasi{Nome::TxtHelp,
                  "aiuto",
                  {"-Tasto sinistro del Mouse:", "      PESCA dal Pozzo o dal Tallone", "- Tasto destro del Mouse:",
                   "Per calare combinazioni:", "Per attaccare carte:"}},
        CasoFrasi{Nome::Text4, "info", {"Gavorello"}}),
    [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace gavorello
