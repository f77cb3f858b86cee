// The texts of the rules, help and About panes, as the game sets them at
// start-up, and the phrases the player is told about.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "engine/punteggio.h"
#include "support/banco.h"
#include "support/carte_per_nome.h"
#include "support/tavolo_di_prova.h"
#include "support/testi_pannelli_attesi.h"
#include "window/avvio.h"

namespace gavorello {
namespace {

// Each parameter pairs a pane with the file whose text that pane must show after start-up.
class TestiPannelli : public ::testing::TestWithParam<TestoPannello> {};

TEST_P(TestiPannelli, AllAvvioOgniRiquadroHaIlTestoDelSuoFile) {
  Banco b;
  Form_Load(b.g);
  const std::string testo = b.tk.testo(Controllo{GetParam().pannello});
  EXPECT_EQ(testo, testo_atteso(GetParam().file));
  // Keeps the test from passing when both the pane and the expected file are nearly empty.
  EXPECT_GT(testo.size(), 20U);
  // Every line break is CR LF.
  for (std::size_t i = 0; i < testo.size(); ++i) {
    if (testo[i] == '\n') {
      // The i > 0 guard makes a line feed at index 0 fail, since no return can precede it.
      EXPECT_TRUE(i > 0 && testo[i - 1] == '\r') << "a bare line feed at " << i;
    }
    if (testo[i] == '\r') {
      // A return as the last character fails, because no line feed can follow it.
      EXPECT_TRUE(i + 1 < testo.size() && testo[i + 1] == '\n') << "a bare return at " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Riquadri, TestiPannelli, ::testing::ValuesIn(testi_pannelli()),
                         [](const auto& i) {
                           const std::string file = i.param.file;
                           // Names each case after the file name up to its first dot, so
                           // "regole.txt" gives "regole". A name with no dot is used whole,
                           // because find returns npos and substr then keeps the full string.
                           return file.substr(0, file.find('.'));
                         });

struct CasoFrasi {
  Nome pannello;
  const char* nome;
  std::vector<std::string> inizi;  // lines that begin so, in this order
  // Makes gtest print only the case name instead of the struct's bytes.
  friend void PrintTo(const CasoFrasi& c, std::ostream* os) { *os << c.nome; }
};

class FrasiDeiPannelli : public ::testing::TestWithParam<CasoFrasi> {};

TEST_P(FrasiDeiPannelli, LeRigheDelGiocoCiSonoInOrdine) {
  Banco b;
  Form_Load(b.g);
  const std::vector<std::string> righe = righe_di(b.tk.testo(Controllo{GetParam().pannello}));
  auto da = righe.begin();
  for (const std::string& inizio : GetParam().inizi) {
    // Each search starts after the previous match, so the prefixes must appear in the given order.
    // Prefixes are compared exactly, leading spaces included, so the help lines' indentation is
    // checked too. A prefix such as "Gavorello" also matches a line that begins "Gavorellone".
    da = std::find_if(da, righe.end(), [&](const std::string& r) { return r.starts_with(inizio); });
    ASSERT_NE(da, righe.end()) << "no line begins with \"" << inizio << "\" where expected";
    // Stepping past the match keeps one line from satisfying two successive prefixes.
    ++da;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Riquadri, FrasiDeiPannelli,
    ::testing::Values(
        CasoFrasi{Nome::TxtItaliano,
                  "regole",
                  {"Tris", "Scala", "Poker", "Gavorello", "Gavorellone", "Dal 2 al 5: 5 punti", "Dal 6 al Re: 10 punti",
                   "Asso: 15 punti", "Tris e scale di meno di sette carte: la somma dei punti delle loro carte",
                   "Poker di 2, 3, 4 o 5: 40 punti", "Poker di 6", "Poker d'Assi: 120 punti", "Gavorello: il doppio",
                   "Gavorellone: cinque volte il valore delle sue carte, 650 punti"}},
        CasoFrasi{Nome::TxtHelp,
                  "aiuto",
                  {"- Tasto sinistro del Mouse:", "      PESCA dal Pozzo o dal Tallone",
                   "      (il Pozzo è a sinistra, scoperto; il Tallone è a destra, coperto)",
                   "      SCARTA sul Pozzo la carta su cui fai clic, se nessuna è selezionata",
                   "      (con carte selezionate, il clic toglie soltanto la selezione)", "- Tasto destro del Mouse:",
                   "Per calare combinazioni:", "Per attaccare carte:"}},
        CasoFrasi{Nome::Text4, "info", {"Gavorello"}}),
    [](const auto& i) { return std::string(i.param.nome); });

// Each value the rules pane gives in points is what the scoring gives for that
// meld, laid by the seat that closed.
struct CasoValore {
  const char* nome;
  const char* riga;         // the rules line that gives the value begins so
  const char* combinazione; // a meld it speaks of
  // Lets gtest print only the case name.
  friend void PrintTo(const CasoValore& c, std::ostream* os) { *os << c.nome; }
};

class ValoriDelleRegole : public ::testing::TestWithParam<CasoValore> {};

// The number just before " punti" in a line; -1 when there is none.
int punti_della_riga(const std::string& riga) {
  // Only the first " punti" in the line is considered.
  const std::size_t fine = riga.find(" punti");
  if (fine == std::string::npos) return -1;
  std::size_t inizio = fine;
  while (inizio > 0 && std::isdigit(static_cast<unsigned char>(riga[inizio - 1])) != 0) --inizio;
  // For "Asso: 15 punti", fine is 7, and the loop walks back over "15" to index 5, so the result
  // is 15. If a non-digit comes right before " punti", inizio equals fine and the result is -1.
  return inizio == fine ? -1 : std::stoi(riga.substr(inizio, fine - inizio));
}

TEST_P(ValoriDelleRegole, IlPunteggioDaIlValoreCheLeRegoleDicono) {
  const CasoValore& c = GetParam();
  Banco b;
  Form_Load(b.g);
  const std::vector<std::string> righe = righe_di(b.tk.testo(Controllo{Nome::TxtItaliano}));
  const auto riga = std::find_if(righe.begin(), righe.end(), [&](const std::string& r) { return r.starts_with(c.riga); });
  ASSERT_NE(riga, righe.end()) << "no line begins with \"" << c.riga << "\"";
  const int detti = punti_della_riga(*riga);
  // Rejects both the -1 for a line with no number and a stated value of zero.
  ASSERT_GT(detti, 0) << *riga;

  TavoloDiProva t({400, 300, 60, 94.25F, 3});
  // Seat 1 is given the meld under test as a laid row.
  t.riga(1, carte(c.combinazione));
  t.mano(2, carte("KH QD"));  // the other seats hold cards and never opened
  t.mano(3, carte("KH QD"));
  t.mano(4, carte("KH QD"));
  t.st.nmano = 1;
  // Scores the table as set up here; the check then reads punti[1][1].
  risultato(t.g);
  EXPECT_EQ(t.st.punti[1][1], detti) << *riga;
}

// Two cases share each range line, so both ends of a range must score the one stated value. For
// example, both the 2s and the 5s must give the 40 from "Poker di 2, 3, 4 o 5: 40 punti".
INSTANTIATE_TEST_SUITE_P(
    Regole, ValoriDelleRegole,
    ::testing::Values(CasoValore{"poker_di_due", "Poker di 2, 3, 4 o 5:", "2H 2D 2C 2S |"},
                      CasoValore{"poker_di_cinque", "Poker di 2, 3, 4 o 5:", "5S 5C 5D 5H |"},
                      CasoValore{"poker_di_sei", "Poker di 6,", "6H 6D 6C 6S |"},
                      CasoValore{"poker_di_re", "Poker di 6,", "KH KD KC KS |"},
                      CasoValore{"poker_d_assi", "Poker d'Assi:", "AH AD AC AS |"},
                      CasoValore{"gavorellone_dall_asso_all_asso", "Gavorellone: cinque volte",
                                 "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH KH AHb |"}),
    [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace gavorello
