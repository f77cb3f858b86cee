#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include <utility>
#include <vector>

#include "engine/ciclo.h"
#include "support/banco.h"

namespace gavorello {
namespace {

// --- The pause ------------------------------------------------------------------

struct CasoRitardo {
  float tempo;
  float fattore;
  int ms;
  friend void PrintTo(const CasoRitardo& c, std::ostream* os) { *os << "tempo " << c.tempo << " fattore " << c.fattore; }
};

class RitardoTabella : public ::testing::TestWithParam<CasoRitardo> {};

TEST_P(RitardoTabella, AspettaLIntervalloTroncato) {
  const CasoRitardo c = GetParam();
  Banco b;
  b.st.fattore_velocita = c.fattore;
  ritardo(b.g, c.tempo);
  ASSERT_EQ(b.tk.intervalli_timer.size(), 1U);
  EXPECT_EQ(b.tk.intervalli_timer.back(), c.ms);
  EXPECT_EQ(b.tk.ora_ms(), c.ms);
  EXPECT_FALSE(b.tk.timer_attivo());  // nothing ticks between pauses
}

INSTANTIATE_TEST_SUITE_P(
    Intervalli, RitardoTabella,
    ::testing::Values(CasoRitardo{0.01F, 0.5F, 129}, CasoRitardo{0.01F, 1.0F, 64}, CasoRitardo{0.01F, 1.5F, 43},
                      CasoRitardo{0.03F, 0.5F, 389}, CasoRitardo{0.03F, 1.0F, 194}, CasoRitardo{0.03F, 1.5F, 129},
                      CasoRitardo{0.1F, 0.5F, 1300}, CasoRitardo{0.1F, 1.0F, 650}, CasoRitardo{0.1F, 1.5F, 433},
                      CasoRitardo{0.2F, 0.5F, 2600}, CasoRitardo{0.2F, 1.0F, 1300}, CasoRitardo{0.2F, 1.5F, 866},
                      CasoRitardo{0.3F, 0.5F, 3900}, CasoRitardo{0.3F, 1.0F, 1950}, CasoRitardo{0.3F, 1.5F, 1300},
                      CasoRitardo{1.0F, 0.5F, 13000}, CasoRitardo{1.0F, 1.0F, 6500}, CasoRitardo{1.0F, 1.5F, 4333}),
    [](const auto& i) {
      return "tempo" + std::to_string(static_cast<int>(i.param.tempo * 100)) + "_fattore" +
             std::to_string(static_cast<int>(i.param.fattore * 10));
    });

TEST(Ritardo, UnaPausaFinisceSempre) {
  // Before the game loop sets the speed factor it is 0; a length may be 0.
  EXPECT_EQ(intervallo_ritardo(0.1F, 0.0F), 1300);
  EXPECT_EQ(intervallo_ritardo(0.0F, 1.0F), 1);
  EXPECT_EQ(intervallo_ritardo(-1.0F, 1.0F), 1);
  EXPECT_EQ(intervallo_ritardo(1e30F, 0.5F), std::numeric_limits<int>::max());
  Banco b;
  b.st.fattore_velocita = 0.0F;
  ritardo(b.g, 0.1F);
  EXPECT_EQ(b.tk.intervalli_timer.back(), 1300);
  EXPECT_EQ(b.tk.ora_ms(), 1300);
}

TEST(Ritardo, UnTickArrivatoFraUnaPausaELAltraNonLaAccorcia) {
  Banco b;
  b.st.fattore_velocita = 1.0F;
  ritardo(b.g, 0.1F);  // ends at 650
  // A tick still queued when the pause ended sets the flag between pauses.
  b.tk.evento([](GestoreEventi& h) { h.Timer1_Timer(); });
  b.tk.servi_eventi();
  ASSERT_EQ(b.st.tempo_scaduto, VERO);
  const auto prima = b.tk.ora_ms();
  ritardo(b.g, 0.1F);
  EXPECT_EQ(b.tk.ora_ms(), prima + 650);
}

TEST(Ritardo, FraUnaPausaELAltraIlTimerTace) {
  Banco b;
  b.st.fattore_velocita = 1.5F;
  for (const float t : {0.01F, 0.2F, 1.0F}) {
    ritardo(b.g, t);
    EXPECT_FALSE(b.tk.timer_attivo()) << "after a pause of " << t;
  }
  // Waiting for the player now: no tick comes however long the wait.
  const auto intervalli = b.tk.intervalli_timer.size();
  b.tk.evento([](GestoreEventi&) {}, Quando{.ora_ms = b.tk.ora_ms() + 60'000});
  b.tk.servi_eventi();
  EXPECT_EQ(b.st.tempo_scaduto, VERO);  // still the flag of the last pause
  EXPECT_EQ(b.tk.intervalli_timer.size(), intervalli);
}

// --- The game loop with stand-in steps -------------------------------------------------

// Drives Main with steps that record what happens: every seat holds cards until
// its planned closing turn, and each hand adds planned points to the totals.
struct Partita {
  Banco b;
  std::vector<std::pair<int, int>> punti_per_mano;  // hand k adds element k-1
  std::vector<int> posti_giocati;                    // every turn, the seat that played
  std::vector<std::pair<int, int>> cartaro_turno;    // at every hand set-up
  int mani = 0;
  int risultati = 0;
  int scelte_cartaro = 0;
  int chiude = 1;          // the seat that closes each hand on its first turn
  bool tallone = false;    // turns draw from the stock, which is reshuffled when used up
  int cala_al_turno = 0;   // the turn in which a card joins the table (0: none)
  std::uint8_t cartaro_iniziale = 3;

  Partita() {
    PassiGioco& p = b.g.passi;
    p.Scelta_Cartaro = [this] {
      ++scelte_cartaro;
      b.st.cartaro = cartaro_iniziale;
      b.st.turno = posto_dopo(cartaro_iniziale);
    };
    p.Gioco_Imposta = [this] {
      ++mani;
      b.st.cima_tallone = 54;
      cartaro_turno.emplace_back(b.st.cartaro, b.st.turno);
      for (int s = 1; s <= 4; ++s) b.st.ncarte[s] = 13;
    };
    p.daicarte = [] {};
    p.Posiziona_Players = [] {};
    const auto gioca = [this](int trn) {
      posti_giocati.push_back(trn);
      if (trn == chiude) b.st.ncarte[trn] = 0;
      if (tallone) {
        // One stock card a turn; the 51st turn after a reshuffle reshuffles.
        b.st.cima_tallone = static_cast<std::int16_t>(b.st.cima_tallone >= 104 ? 54 : b.st.cima_tallone + 1);
        if (static_cast<int>(posti_giocati.size()) == cala_al_turno) --b.st.ncarte[trn];
      }
    };
    p.Gioco1 = [gioca] { gioca(1); };
    p.Gioco2 = [gioca](std::uint8_t trn) { gioca(trn); };
    p.scopro_carte = [] {};
    p.mano_morta = [] { return false; };
    p.risultato = [this] {
      ++risultati;
      const std::size_t k = static_cast<std::size_t>(b.st.nmano) - 1;
      if (k < punti_per_mano.size()) {
        b.st.totale[1] = static_cast<std::int16_t>(b.st.totale[1] + punti_per_mano[k].first);
        b.st.totale[2] = static_cast<std::int16_t>(b.st.totale[2] + punti_per_mano[k].second);
      }
    };
  }

  bool continua_abilitata() const { return b.tk.abilitata(Controllo{Nome::menu_continue}); }

  // Chooses "Continua" after each of the next n hands, once the hand is scored
  // (the loop then waits for it) and while the item can be chosen.
  void continua(int n) {
    for (int i = 1; i <= n; ++i) {
      b.tk.scegli(Controllo{Nome::menu_continue}, {.se = [this, i] { return risultati >= i && continua_abilitata(); }});
    }
  }

  // Runs until nothing more can happen (the fake then closes the window).
  void gioca() { EXPECT_THROW(Main(b.g), Uscita); }
};

struct CasoFine {
  const char* nome;
  std::vector<std::pair<int, int>> punti;
  int mani_giocate;
  bool continua_alla_fine;
  friend void PrintTo(const CasoFine& c, std::ostream* os) { *os << c.nome; }
};

class FinePartita : public ::testing::TestWithParam<CasoFine> {};

TEST_P(FinePartita, FinisceQuandoUnTotaleRaggiungeMillecinquecento) {
  const CasoFine& c = GetParam();
  Partita p;
  p.punti_per_mano = c.punti;
  p.continua(3);
  p.gioca();
  EXPECT_EQ(p.mani, c.mani_giocate);
  EXPECT_EQ(p.continua_abilitata(), c.continua_alla_fine);
}

INSTANTIATE_TEST_SUITE_P(
    Totali, FinePartita,
    ::testing::Values(CasoFine{"entrambi_1499", {{1499, 1499}}, 4, true},
                      CasoFine{"prima_coppia_1500", {{1500, 0}}, 1, false},
                      CasoFine{"seconda_coppia_1500", {{0, 1500}}, 1, false},
                      CasoFine{"entrambe_oltre", {{1600, 1700}}, 1, false},
                      CasoFine{"pari_a_1500", {{1500, 1500}}, 1, false},
                      CasoFine{"negativi", {{-2000, -30000}}, 4, true},
                      CasoFine{"alla_seconda_mano", {{1000, 200}, {500, 0}}, 2, false}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST(Main, ContinuaPassaLaManoAlPostoSuccessivo) {
  Partita p;
  p.cartaro_iniziale = 3;
  p.continua(2);
  p.gioca();
  ASSERT_EQ(p.cartaro_turno.size(), 3U);
  EXPECT_EQ(p.cartaro_turno[0], std::make_pair(3, 4));
  EXPECT_EQ(p.cartaro_turno[1], std::make_pair(4, 1));  // dealer 4 wraps to 1 next
  EXPECT_EQ(p.cartaro_turno[2], std::make_pair(1, 2));
  EXPECT_EQ(p.b.st.nmano, 3);
}

TEST(Main, LaManoFinisceSubitoQuandoChiHaGiocatoNonHaPiuCarte) {
  Partita p;
  p.cartaro_iniziale = 3;  // seat 4 plays first
  p.chiude = 3;
  p.gioca();
  EXPECT_EQ(p.posti_giocati, (std::vector<int>{4, 1, 2, 3}));
}

TEST(Main, UnContinuaScelto_PrimaDellAttesaNonConta) {
  Partita p;
  p.continua(1);  // ends the first hand's wait
  // During the second hand "Continua" stays enabled; chosen before the wait, it is dropped.
  p.b.tk.scegli(Controllo{Nome::menu_continue}, {.se = [&p] { return p.mani == 2; }});
  p.gioca();
  EXPECT_EQ(p.mani, 2);
}

TEST(Main, StatoDeiMenuEPartitaNuova) {
  Partita p;
  Toolkit& tk = p.b.tk;
  tk.imposta_abilitata(Controllo{Nome::personalize_players}, false);
  bool continua_durante_la_prima_mano = true;
  p.b.g.passi.daicarte = [&] { continua_durante_la_prima_mano = tk.abilitata(Controllo{Nome::menu_continue}); };
  p.gioca();
  EXPECT_FALSE(continua_durante_la_prima_mano);
  EXPECT_TRUE(tk.abilitata(Controllo{Nome::personalize_players}));
  EXPECT_FALSE(tk.abilitata(Controllo{Nome::menu_replay}));
  EXPECT_EQ(p.scelte_cartaro, 1);
  EXPECT_EQ(p.b.tk.intervalli_timer.front(), 129);  // no speed checked: the slowest
  EXPECT_EQ(tk.puntatore(), Puntatore::predefinito);
}

TEST(Main, LaManoRipetutaNonMescolaENonSceglieIlCartaro) {
  Partita p;
  for (int i = 1; i <= 104; ++i) p.b.st.mazzo[i] = static_cast<std::int16_t>(105 - i);
  const auto mazzo = p.b.st.mazzo;
  p.b.st.cartaro = 2;
  p.b.st.turno = 3;
  p.b.tk.imposta_spunta(Controllo{Nome::menu_replay}, true);
  p.gioca();
  EXPECT_EQ(p.scelte_cartaro, 0);
  EXPECT_EQ(p.b.st.mazzo, mazzo);
  EXPECT_EQ(p.cartaro_turno.front(), std::make_pair(2, 3));
  EXPECT_TRUE(p.b.tk.abilitata(Controllo{Nome::menu_replay}));
  EXPECT_EQ(p.b.st.nmano, 1);
}

// A hand in which nothing joins the table while the pile is turned into a new
// stock ten times ends with no closer; a card laid starts the count again.
struct CasoFerma {
  const char* nome;
  int cala_al_turno;
  int turni;  // turns played when the hand ends
  friend void PrintTo(const CasoFerma& c, std::ostream* os) { *os << c.nome; }
};

class ManoFerma : public ::testing::TestWithParam<CasoFerma> {};

TEST_P(ManoFerma, FinisceAllaDecimaRimescolataSenzaCalate) {
  const CasoFerma& c = GetParam();
  Partita p;
  p.chiude = 0;
  p.tallone = true;
  p.cala_al_turno = c.cala_al_turno;
  p.gioca();
  EXPECT_EQ(static_cast<int>(p.posti_giocati.size()), c.turni);
  ASSERT_EQ(p.b.tk.messaggi.size(), 1U);
  EXPECT_EQ(p.b.tk.messaggi[0],
            "Il Pozzo è stato rimescolato dieci volte senza che nessuno calasse o attaccasse: la mano finisce qui");
  EXPECT_EQ(p.risultati, 1);
}

INSTANTIATE_TEST_SUITE_P(Turni, ManoFerma,
                         ::testing::Values(CasoFerma{"nessuna_calata", 0, 10 * 51},
                                           CasoFerma{"una_calata_dopo_due_rimescolate", 120, 102 + 10 * 51},
                                           CasoFerma{"una_calata_nel_turno_che_rimescola", 153, 153 + 10 * 51}),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace gavorello
