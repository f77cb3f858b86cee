#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/stato.h"
#include "sim/simulatore.h"
#include "support/banco.h"

namespace gavorello {
namespace {

TEST(Simulazione, UnaPartitaSeminataArrivaA1500) {
  OpzioniSimulazione o;
  o.partite = 1;
  o.seme = 11;
  const RisultatoSimulazione r = simula(o);
  // A game counts as finished only once "Continua" stayed disabled after a hand.
  EXPECT_EQ(r.partite, 1);
  EXPECT_GE(std::max(r.totali_ultima_partita[0], r.totali_ultima_partita[1]), PUNTI_VITTORIA);
  EXPECT_GT(r.mani, 1);
}

TEST(Simulazione, LeSueVerificheColgonoUnaCartaPersaEDiconoDoveRipeterla) {
  OpzioniSimulazione o;
  o.mani = 3;
  o.seme = 5;
  int turni = 0;
  // At the 10th turn a card of seat 2 turns into a copy of another card.
  o.dopo_ogni_turno = [&turni](StatoTavolo& st) {
    if (++turni == 10 && st.ncarte[2] > 1) st.carte[2][1] = st.carte[2][2];
  };
  try {
    simula(o);
    FAIL() << "the planted fault went unseen";
  } catch (const FallimentoSimulazione& f) {
    EXPECT_EQ(f.partita, 1);
    EXPECT_EQ(f.mano, 1);
    EXPECT_EQ(f.turno, 10);
    EXPECT_NE(std::string(f.what()).find("place"), std::string::npos) << f.what();
  }
}

// The play of a seeded run, folded into one number. It changes whenever the
// way the seats play changes (the computer seats' decisions, the rules, the
// automatic user): then look at why, and pin the new number.
TEST(Simulazione, LaFirmaDelGiocoNonCambiaDaSola) {
  OpzioniSimulazione o;
  o.partite = 20;
  o.seme = 1;
  const RisultatoSimulazione r = simula(o);
  EXPECT_EQ(r.firma_gioco, 0xa91a13847aff45ceULL) << "the computer seats' play changed (play=" << std::hex << r.firma_gioco << ")";
  EXPECT_EQ(r.partite, 20);
}

// Hands with no closer, counted by why they ended: one that nobody could
// close any more, and one going nowhere, stopped after ten reshuffles with
// nothing laid (left alone, that game's third hand never closes). A hand that
// closes after six reshuffles with nothing laid (the fourth of its game) is
// left to close.
struct CasoSenzaChiusura {
  const char* nome;
  std::uint64_t seme;
  std::int64_t partita;
  std::int64_t morte;
  std::int64_t ferme;
  friend void PrintTo(const CasoSenzaChiusura& c, std::ostream* os) { *os << c.nome; }
};

class SenzaChiusura : public ::testing::TestWithParam<CasoSenzaChiusura> {};

TEST_P(SenzaChiusura, LeManiMorteEQuelleFermeSiContanoAParte) {
  const CasoSenzaChiusura& c = GetParam();
  OpzioniSimulazione o;
  o.seme = c.seme;
  o.sola_partita = c.partita;
  const RisultatoSimulazione r = simula(o);
  EXPECT_EQ(r.partite, 1);
  EXPECT_EQ(r.mani_morte, c.morte);
  EXPECT_EQ(r.mani_ferme, c.ferme);
}

INSTANTIATE_TEST_SUITE_P(Partite, SenzaChiusura,
                         ::testing::Values(CasoSenzaChiusura{"una_mano_morta", 4, 16177, 1, 0},
                                           CasoSenzaChiusura{"una_mano_ferma", 1, 20942, 0, 1},
                                           CasoSenzaChiusura{"chiude_dopo_sei_rimescolate", 2, 6011, 0, 0}),
                         [](const auto& i) { return std::string(i.param.nome); });

// The trace, line by line: every turn, then the hand's score; within a hand
// each turn starts from the table the previous one left.
TEST(Simulazione, LaTracciaConcatenaITurniEChiudeOgniManoColPunteggio) {
  CartellaProvvisoria cartella;
  OpzioniSimulazione o;
  o.partite = 1;
  o.seme = 3;
  o.traccia = cartella.percorso() / "traccia.jsonl";
  const RisultatoSimulazione r = simula(o);
  std::ifstream f(o.traccia);
  std::string riga;
  std::int64_t turni = 0, punteggi = 0;
  std::string dopo_precedente;
  const auto campo = [](const std::string& s, const std::string& nome) {
    const std::size_t a = s.find("\"" + nome + "\":");
    if (a == std::string::npos) return std::string();
    const std::size_t inizio = a + nome.size() + 3;
    // A table runs to its closing brace, which ends with "]]}".
    const std::size_t fine = s.find("]]}", inizio);
    return s.substr(inizio, fine == std::string::npos ? std::string::npos : fine + 3 - inizio);
  };
  while (std::getline(f, riga)) {
    if (riga.rfind("{\"ev\":\"turn\",\"g\":1,\"h\":", 0) == 0) {
      ++turni;
      const std::string prima = campo(riga, "before");
      ASSERT_FALSE(prima.empty());
      if (!dopo_precedente.empty()) {
        EXPECT_EQ(prima, dopo_precedente) << "turn line " << turni;
      }
      dopo_precedente = campo(riga, "after");
      ASSERT_EQ(riga.back(), '}');
    } else {
      ASSERT_EQ(riga.rfind("{\"ev\":\"score\",\"g\":1,\"h\":", 0), 0U) << riga.substr(0, 60);
      EXPECT_EQ(campo(riga, "state"), dopo_precedente);
      EXPECT_NE(riga.find("\"points\":["), std::string::npos);
      EXPECT_NE(riga.find("\"totals\":["), std::string::npos);
      ++punteggi;
      dopo_precedente.clear();  // the next hand is dealt afresh
    }
  }
  EXPECT_EQ(turni, r.turni);
  EXPECT_EQ(punteggi, r.mani);
}

}  // namespace
}  // namespace gavorello
