#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/controlli.h"
#include "engine/serie.h"
#include "players/decisioni.h"
#include "players/turno_computer.h"
#include "support/carte_per_nome.h"
#include "support/dispositivo_finto.h"
#include "support/firma_disegni.h"
#include "support/tavolo_di_prova.h"

namespace gavorello {
namespace {

// A table for one computer turn: the seat's hand, the rows, the pile's top
// cards and the stock's next cards are given; every other card goes, in code
// order, to the other hands (13 each), then to the stock (up to its size),
// then under the pile. Pile and stock hold 52 cards together only when the
// hands and rows hold the other 52.
struct Tavola {
  std::uint8_t posto;
  const char* mano;
  std::array<const char*, 5> righe;  // by seat, 1..4
  const char* pozzo;                 // the pile's top cards, top last
  const char* tallone;               // the stock's next cards, next first
  int carte_tallone = 51;  // at most
};

struct ConOnda {
  DispositivoFinto onda;
};

struct TavoloTurno : ConOnda, TavoloDiProva {
  explicit TavoloTurno(const Tavola& t) : TavoloDiProva({400, 300, 60, 94.25F, 3}, onda) {
    std::array<bool, CARTE_MAZZO + 1> usata{};
    const auto usa = [&](const std::vector<std::int16_t>& v) {
      for (const auto c : v) {
        if (c != FINE_COMBINAZIONE) usata[static_cast<std::size_t>(c)] = true;
      }
      return v;
    };
    mano(t.posto, usa(carte(t.mano)));
    for (int s = 1; s <= POSTI; ++s) riga(s, usa(carte(t.righe[static_cast<std::size_t>(s)])));
    const auto cima_pozzo = usa(carte(t.pozzo));
    const auto testa_tallone = usa(carte(t.tallone));
    std::deque<std::int16_t> resto;
    for (int c = 1; c <= CARTE_MAZZO; ++c) {
      if (!usata[static_cast<std::size_t>(c)]) resto.push_back(static_cast<std::int16_t>(c));
    }
    const auto prendi = [&] {
      if (resto.empty()) throw std::logic_error("the table needs more cards than there are");
      const std::int16_t c = resto.front();
      resto.pop_front();
      return c;
    };
    for (int s = 1; s <= POSTI; ++s) {
      if (s == t.posto) continue;
      st.ncarte[s] = 13;
      for (int k = 1; k <= 13; ++k) st.carte[s][k] = prendi();
    }
    const int n_tallone = std::min<int>(t.carte_tallone, static_cast<int>(testa_tallone.size() + resto.size()));
    st.cima_tallone = static_cast<std::int16_t>(CARTE_MAZZO + 1 - n_tallone);
    for (int p = st.cima_tallone; p <= CARTE_MAZZO; ++p) {
      const auto i = static_cast<std::size_t>(p - st.cima_tallone);
      st.mazzo[p] = i < testa_tallone.size() ? testa_tallone[i] : prendi();
    }
    st.npozzo = 0;
    while (!resto.empty()) st.pozzo[++st.npozzo] = prendi();
    for (const auto c : cima_pozzo) st.pozzo[++st.npozzo] = c;
    for (std::uint8_t s = 2; s <= POSTI; ++s) aggiorno_schema(st, s);
    st.turno = t.posto;
    st.fattore_velocita = 1.0F;
    st.fruscio_attivo = 1;
    // At every pause, note how much had been painted and beeped before it.
    tk.evento([](GestoreEventi&) {}, {.se = [this] {
                if (tk.intervalli_timer.size() > disegni_a_pausa.size()) {
                  disegni_a_pausa.push_back(tk.disegni.size());
                  beep_a_pausa.push_back(tk.beep_suonati);
                }
                return false;
              }});
  }

  // What was painted before each pause, then what came after the last one.
  std::vector<std::string> disegni_per_pausa() const {
    std::vector<std::string> v;
    std::size_t da = 0;
    for (const std::size_t a : disegni_a_pausa) {
      v.push_back(firma(tk.disegni, da, a));
      da = a;
    }
    v.push_back(firma(tk.disegni, da));
    return v;
  }

  // The pile's top n cards, top last.
  std::string cima_del_pozzo(std::size_t n) const {
    std::vector<std::int16_t> v;
    for (int k = std::max(1, st.npozzo - static_cast<int>(n) + 1); k <= st.npozzo; ++k) v.push_back(st.pozzo[k]);
    return nomi_carte(v);
  }

  int suoni() const { return static_cast<int>(std::count(onda.comandi.begin(), onda.comandi.end(), "Play")); }

  std::vector<std::size_t> disegni_a_pausa;
  std::vector<int> beep_a_pausa;
};

// The seat's pattern marks exactly the faces its hand holds.
void schema_come_la_mano(StatoTavolo& st, std::uint8_t posto) {
  const std::string schema = st.schema[posto];
  aggiorno_schema(st, posto);
  EXPECT_EQ(schema, st.schema[posto]);
}

const std::array<const char*, 5> kNessunaRiga{"", "", "", "", ""};
// Thirteen cards that hold no meld, and make none with any one card more.
const char* const kManoSenzaGiochi = "AH 5H 9H KH 3D 7D JD 2C 6C 10C 4S 8S QS";

// --- The three shapes of a turn ----------------------------------------------------------------------

struct CasoTurno {
  const char* nome;
  Tavola tavola;
  const char* mano_dopo;
  const char* riga_propria_dopo;
  const char* pozzo_dopo;  // the pile's top cards after the turn, top last
  int pescate_dal_tallone;
  std::vector<int> pause;
  std::vector<std::string> disegni;  // painted before each pause, then after the last
  std::vector<int> beep;             // beeps before each pause

  friend void PrintTo(const CasoTurno& c, std::ostream* os) { *os << c.nome; }
};

class TurnoComputer : public ::testing::TestWithParam<CasoTurno> {};

TEST_P(TurnoComputer, FasiPauseEPitturaInOrdine) {
  const CasoTurno c = GetParam();
  TavoloTurno t(c.tavola);
  const std::uint8_t posto = c.tavola.posto;
  const int npozzo = t.st.npozzo;
  const int cima = t.st.cima_tallone;

  Gioco2(t.g, posto);

  EXPECT_EQ(mano_letta(t.st, posto), c.mano_dopo);
  EXPECT_EQ(riga_letta(t.st, posto), c.riga_propria_dopo);
  EXPECT_EQ(t.cima_del_pozzo(carte(c.pozzo_dopo).size()), c.pozzo_dopo);
  EXPECT_EQ(t.st.cima_tallone, cima + c.pescate_dal_tallone);
  // One card drawn and one discarded: pile and stock hold together what they held.
  EXPECT_EQ(t.st.npozzo + (CARTE_MAZZO + 1 - t.st.cima_tallone), npozzo + (CARTE_MAZZO + 1 - cima));
  EXPECT_EQ(t.tk.intervalli_timer, c.pause);
  EXPECT_EQ(t.disegni_per_pausa(), c.disegni);
  EXPECT_EQ(t.beep_a_pausa, c.beep);
  EXPECT_EQ(t.suoni(), 1);
  EXPECT_EQ(t.tk.puntatore(), Puntatore::clessidra);
  EXPECT_EQ(t.st.pescato, VERO);
  schema_come_la_mano(t.st, posto);
  // Every card in one place (these tables are not whole deals, so pile and
  // stock may hold more than 52: their sum is checked above).
  EXPECT_EQ(verifica_tavolo(t.st, true), "");
  EXPECT_EQ(accessi_fuori_limite(), 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Forme, TurnoComputer,
    ::testing::Values(
        // The pile's 5 of hearts makes a run: laid at once, no trial card, no stock draw.
        CasoTurno{"calata_col_pozzo",
                  {2, "3H 4H 9S 10S JS QS 2D 6C", kNessunaRiga, "JC 5H", "KD"},
                  "9S 10S JS QS 6C",
                  "3H 4H 5H |",
                  "JC 2D",
                  0,
                  {650, 1300, 1300, 1300},
                  {"", "cR" + volte(6, 'w') + "Rooo", "", "cR" + volte(5, 'w'), ""},
                  {0, 0, 0, 0}},
        CasoTurno{"calata_col_tallone",
                  {4, "3H 4H 7D 8D 2C", kNessunaRiga, "JC KS", "5H 9S"},
                  "7D 8D",
                  "3H 4H 5H |",
                  "JC KS 2C",
                  1,
                  {650, 1300, 1300, 1300},
                  {"", "wvR" + volte(3, 'w') + "Rooo", "", "cRww", ""},
                  {0, 0, 0, 0}},
        // The pile's Ace goes after the own King: taken for real, discard without a stock draw.
        CasoTurno{"carta_di_prova_attaccata",
                  {3, "2C 5D KH 7H", {"", "", "", "JD QD KD |", ""}, "8C AD", "9C"},
                  "2C KH 7H",
                  "JD QD KD AD |",
                  "8C 5D",
                  0,
                  {650, 1300, 1300, 1300, 1300},
                  {"", "", "cR" + volte(5, 'v') + "cccc", "", "cRvvv", ""},
                  {0, 0, 1, 1, 1}},
        // The trial card goes back to the pile's top (it never left it); the stock card is drawn.
        CasoTurno{"pesca_dal_tallone",
                  {4, kManoSenzaGiochi, kNessunaRiga, "8H QC", "JH 9S"},
                  "AH 5H 9H KH 3D JD 2C 6C 10C 4S 8S QS JH",
                  "",
                  "8H QC 7D",
                  1,
                  {650, 1300, 1300, 1300, 1300},
                  {"", "", "", "", "wvR" + volte(14, 'w') + "cR" + volte(13, 'w'), ""},
                  {0, 0, 0, 0, 0}},
        // Three cards that form a run are not laid: the decision is not consulted.
        CasoTurno{"tre_carte_nessuna_calata",
                  {2, "3S 4S 5S", kNessunaRiga, "JC 6S", "9D"},
                  "3S 4S 5S",
                  "",
                  "JC 6S 9D",
                  1,
                  {650, 1300, 1300, 1300, 1300},
                  {"", "", "", "", "wvR" + volte(4, 'w') + "cR" + volte(3, 'w'), ""},
                  {0, 0, 0, 0, 0}},
        CasoTurno{"quattro_carte_consultano_la_decisione",
                  {2, "3S 4S 5S 9D", kNessunaRiga, "JC KC", "QH"},
                  "KC",
                  "3S 4S 5S |",
                  "JC 9D",
                  0,
                  {650, 1300, 1300, 1300},
                  {"", "cRwwRooo", "", "cRw", ""},
                  {0, 0, 0, 0}}),
    [](const auto& i) { return std::string(i.param.nome); });

// --- Whose row the second pass visits -------------------------------------------------------------------

class CompagnoVisitato : public ::testing::TestWithParam<std::uint8_t> {};

TEST_P(CompagnoVisitato, SoloLaRigaDelCompagno) {
  const std::uint8_t posto = GetParam();
  const std::uint8_t compagno = compagno_di(posto);
  // The 9 of hearts fits every row; the seat's own row is empty.
  std::array<const char*, 5> righe{"", "10H JH QH |", "10H JH QH |", "10H JH QH |", "10H JH QH |"};
  std::array<const char*, 5> copie{"", "10Hb JHb QHb |", "10Hb JHb QHb |", "10Hb JHb QHb |", "10Hb JHb QHb |"};
  righe[posto] = "";
  righe[compagno] = "6H 7H 8H |";
  bool prima = true;
  for (int s = 1; s <= POSTI; ++s) {
    if (s == posto || s == compagno) continue;
    if (!prima) righe[static_cast<std::size_t>(s)] = copie[static_cast<std::size_t>(s)];
    prima = false;
  }
  TavoloTurno t({posto, "9H 2C 5D KS", righe, "JC 4C", "8D"});

  Gioco2(t.g, posto);

  for (int s = 1; s <= POSTI; ++s) {
    SCOPED_TRACE("riga " + std::to_string(s));
    const std::string attesa = s == compagno ? "6H 7H 8H 9H |" : righe[static_cast<std::size_t>(s)];
    EXPECT_EQ(riga_letta(t.st, s), attesa);
  }
  EXPECT_EQ(verifica_tavolo(t.st, true), "");
  EXPECT_EQ(accessi_fuori_limite(), 0U);
}

INSTANTIATE_TEST_SUITE_P(Posti, CompagnoVisitato, ::testing::Values(2, 3, 4),
                         [](const auto& i) { return "posto_" + std::to_string(i.param); });

TEST(Compagni, UnoETreDueEQuattro) {
  EXPECT_EQ(compagno_di(1), 3);
  EXPECT_EQ(compagno_di(2), 4);
  EXPECT_EQ(compagno_di(3), 1);
  EXPECT_EQ(compagno_di(4), 2);
}

// --- The reshuffle at the end of the turn ------------------------------------------------------------------

struct CasoRimescolo {
  const char* nome;
  int carte_tallone;  // the pile holds the rest of 52
  bool rimescola;

  friend void PrintTo(const CasoRimescolo& c, std::ostream* os) { *os << c.nome; }
};

class RimescoloAFineTurno : public ::testing::TestWithParam<CasoRimescolo> {};

TEST_P(RimescoloAFineTurno, SoloColPozzoA52) {
  const CasoRimescolo c = GetParam();
  TavoloTurno t({4, kManoSenzaGiochi, kNessunaRiga, "8H QC", "JH", c.carte_tallone});
  ASSERT_EQ(t.st.npozzo + c.carte_tallone, 52);

  Gioco2(t.g, 4);

  const auto testi = t.di(Disegno::Tipo::testo);
  std::vector<int> pause{650, 1300, 1300, 1300, 1300};
  if (c.rimescola) {
    pause.insert(pause.end(), {650, 1950, 6500, 1950});
    EXPECT_EQ(t.st.npozzo, 1);
    EXPECT_EQ(t.st.cima_tallone, 54);
    ASSERT_EQ(testi.size(), 1U);
    EXPECT_EQ(testi[0].testo, "Rimescolo le carte del Pozzo");
  } else {
    EXPECT_EQ(t.st.npozzo, 52 - c.carte_tallone + 1);
    EXPECT_TRUE(testi.empty());
  }
  EXPECT_EQ(t.tk.intervalli_timer, pause);
  EXPECT_EQ(verifica_tavolo(t.st, false), "");
  EXPECT_EQ(accessi_fuori_limite(), 0U);
}

INSTANTIATE_TEST_SUITE_P(Pozzo, RimescoloAFineTurno,
                         ::testing::Values(CasoRimescolo{"ultima_carta_del_tallone", 1, true},
                                           CasoRimescolo{"due_carte_nel_tallone", 2, false},
                                           CasoRimescolo{"molte_carte_nel_tallone", 50, false}),
                         [](const auto& i) { return std::string(i.param.nome); });

// --- A seat that lays or attaches its last card ------------------------------------------------------------

struct CasoManoVuota {
  const char* nome;
  Tavola tavola;
  const char* riga_propria_dopo;
  const char* riga_compagno_dopo;
  int beep;
  std::vector<std::string> disegni;

  friend void PrintTo(const CasoManoVuota& c, std::ostream* os) { *os << c.nome; }
};

class ManoVuota : public ::testing::TestWithParam<CasoManoVuota> {};

TEST_P(ManoVuota, SaltaLoScartoEChiudeIlTurno) {
  const CasoManoVuota c = GetParam();
  TavoloTurno t(c.tavola);
  const std::uint8_t posto = c.tavola.posto;
  const int npozzo = t.st.npozzo;

  Gioco2(t.g, posto);

  EXPECT_EQ(t.st.ncarte[posto], 0);
  EXPECT_EQ(riga_letta(t.st, posto), c.riga_propria_dopo);
  EXPECT_EQ(riga_letta(t.st, compagno_di(posto)), c.riga_compagno_dopo);
  EXPECT_EQ(t.st.npozzo, npozzo - 1);  // its card was taken, nothing discarded
  EXPECT_EQ(t.suoni(), 0);
  EXPECT_EQ(t.tk.beep_suonati, c.beep);
  EXPECT_EQ(t.disegni_per_pausa(), c.disegni);
  EXPECT_EQ(t.st.schema[posto], std::string(52, '_'));
  // The hand ends now, so pile and stock may hold fewer than 52.
  EXPECT_EQ(verifica_tavolo(t.st, true), "");
  EXPECT_EQ(accessi_fuori_limite(), 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, ManoVuota,
    ::testing::Values(
        CasoManoVuota{"quattro_carte_e_la_pescata_calate",
                      {2, "3S 4S 5S 6S", kNessunaRiga, "JC 7S", "KH"},
                      "3S 4S 5S 6S 7S |",
                      "",
                      0,
                      {"", "cRRooooo", "", "R", ""}},
        // One card on the own run, the pile's Ace after the partner's King.
        CasoManoVuota{"ultime_carte_attaccate",
                      {2, "9H", {"", "", "6H 7H 8H |", "", "JD QD KD |"}, "JC AD", "KH"},
                      "6H 7H 8H 9H |",
                      "JD QD KD AD |",
                      2,
                      {"", "", "Rww" + std::string("R") + "oooo", "cRwRoooo", "R", ""}}),
    [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace gavorello
