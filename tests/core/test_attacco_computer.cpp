#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/serie.h"
#include "players/decisioni.h"
#include "support/carte_per_nome.h"
#include "support/firma_disegni.h"
#include "support/tavolo_di_prova.h"

namespace gavorello {
namespace {

constexpr std::uint8_t POSTO = 2;
constexpr std::uint8_t PROPRIA = 2;
constexpr std::uint8_t COMPAGNO = 4;

// Seat 2 visits a row with its hand; with `prova` the hand's last card is the
// pile's top held on trial (nothing drawn yet in the turn).
struct CasoAttacco {
  const char* nome;
  std::uint8_t bersaglio;
  const char* riga_prima;
  const char* mano;
  bool prova;
  const char* riga_dopo;
  const char* mano_dopo;
  int attaccate;
  bool presa;  // the trial card was taken from the pile

  friend void PrintTo(const CasoAttacco& c, std::ostream* os) { *os << c.nome; }
};

struct TavoloAttacco : TavoloDiProva {
  explicit TavoloAttacco(const CasoAttacco& c) : TavoloDiProva({400, 300, 60, 94.25F, 3}) {
    const auto codici = carte(c.mano);
    mano(POSTO, codici);
    riga(c.bersaglio, carte(c.riga_prima));
    st.pozzo[1] = carta("KC");
    st.pozzo[2] = c.prova ? codici.back() : carta("QC");
    st.npozzo = 2;
    st.pescato = c.prova ? FALSO : VERO;
    aggiorno_schema(st, POSTO);
  }
};

class AttaccoComputer : public ::testing::TestWithParam<CasoAttacco> {};

TEST_P(AttaccoComputer, AlPiuUnaCartaPerCombinazione) {
  const CasoAttacco c = GetParam();
  TavoloAttacco t(c);

  Provo_Attacco(t.g, POSTO, c.bersaglio);

  EXPECT_EQ(riga_letta(t.st, c.bersaglio), c.riga_dopo);
  EXPECT_EQ(mano_letta(t.st, POSTO), c.mano_dopo);
  EXPECT_EQ(t.tk.beep_suonati, c.attaccate);
  EXPECT_EQ(t.st.npozzo, c.presa ? 1 : 2);
  EXPECT_EQ(t.st.pescato, c.prova && !c.presa ? FALSO : VERO);
  if (c.attaccate == 0) {
    EXPECT_TRUE(t.tk.disegni.empty());
  }
  // The pattern follows the hand after every attached card.
  const std::string schema = t.st.schema[POSTO];
  aggiorno_schema(t.st, POSTO);
  EXPECT_EQ(schema, t.st.schema[POSTO]);
  EXPECT_EQ(accessi_fuori_limite(), 0U);
}

// Rows that leave one and two positions free, and a full one.
const char* const kRiga29 = "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH KH | 2D 3D 4D 5D | 6C 7C 8C 9C 10C | QS QH QD |";
const char* const kRiga29Dopo = "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH KH | 2D 3D 4D 5D | 6C 7C 8C 9C 10C | QS QH QC QD |";
const char* const kRiga30 = "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH KH | 2D 3D 4D 5D | 6C 7C 8C 9C 10C | 2S 3S 4S 5S |";
const char* const kRiga28 = "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH KH | 2D 3D 4D 5D | 6C 7C 8C 9C | QS QH QD |";
const char* const kRiga28Dopo = "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH KH | 2D 3D 4D 5D | 6C 7C 8C 9C | QS QH QC QD |";

INSTANTIATE_TEST_SUITE_P(
    Casi, AttaccoComputer,
    ::testing::Values(
        CasoAttacco{"riga_vuota", PROPRIA, "", "9H 5H 2C 3D", false, "", "9H 5H 2C 3D", 0, false},
        // The 9 is held back (the 10 is held), the 10 does not fit, the 5 goes.
        CasoAttacco{"trattiene_sulla_propria_scala", PROPRIA, "6H 7H 8H |", "9H 10H 5H 2C", false, "5H 6H 7H 8H |",
                    "9H 10H 2C", 1, false},
        CasoAttacco{"compagno_prima_carta_che_entra", COMPAGNO, "6H 7H 8H |", "9H 10H 5H 2C", false,
                    "6H 7H 8H 9H |", "10H 5H 2C", 1, false},
        // The second 3 in hand holds the Ace back on the own run.
        CasoAttacco{"asso_trattenuto", PROPRIA, "2S 3S 4S |", "AS 3Sb 9H 10D", false, "2S 3S 4S |", "AS 3Sb 9H 10D",
                    0, false},
        CasoAttacco{"asso_con_tre_carte_in_mano", PROPRIA, "2S 3S 4S |", "AS 3Sb 9H", false, "AS 2S 3S 4S |",
                    "3Sb 9H", 1, false},
        CasoAttacco{"asso_sulla_scala_del_compagno", COMPAGNO, "2S 3S 4S |", "AS 3Sb 9H 10D", false,
                    "AS 2S 3S 4S |", "3Sb 9H 10D", 1, false},
        CasoAttacco{"asso_dopo_il_re", PROPRIA, "JH QH KH |", "AH 5D 9C 7S", false, "JH QH KH AH |", "5D 9C 7S", 1,
                    false},
        CasoAttacco{"una_sola_carta_per_scala", COMPAGNO, "5D 6D 7D |", "4D 8D 2C", false, "4D 5D 6D 7D |", "8D 2C", 1,
                    false},
        CasoAttacco{"tris_prende_il_seme_mancante_di_ogni_mazzo", COMPAGNO, "7H 7D 7C |", "2S 7Sb 9H", false,
                    "7H 7D 7Sb 7C |", "2S 9H", 1, false},
        CasoAttacco{"poker_non_prende_nulla", COMPAGNO, "7H 7D 7C 7S |", "7Hb 9H", false, "7H 7D 7C 7S |", "7Hb 9H",
                    0, false},
        // Ordering the row after the run's card turns the set round by one card.
        CasoAttacco{"ogni_combinazione_della_riga", COMPAGNO, "5D 6D 7D | 9S 9H 9C |", "8D 4S 9D", false,
                    "5D 6D 7D 8D | 9H 9C 9D 9S |", "4S", 2, false},
        CasoAttacco{"carta_di_prova_presa_davvero", PROPRIA, "6H 7H 8H |", "2C 5D KS 9H", true, "6H 7H 8H 9H |",
                    "2C 5D KS", 1, true},
        CasoAttacco{"carta_di_prova_che_non_entra", PROPRIA, "6H 7H 8H |", "2C 5D KS 4S", true, "6H 7H 8H |",
                    "2C 5D KS 4S", 0, false},
        // An attached card takes one position in the end: the last free one will do.
        CasoAttacco{"riga_con_un_posto_libero", COMPAGNO, kRiga29, "QC 9H", false, kRiga29Dopo, "9H", 1, false},
        CasoAttacco{"riga_piena", COMPAGNO, kRiga30, "6S AS 9H", false, kRiga30, "6S AS 9H", 0, false},
        CasoAttacco{"riga_con_due_posti_liberi", COMPAGNO, kRiga28, "QC 9H", false, kRiga28Dopo, "9H", 1, false},
        // A set whose last three cards repeat a suit names no missing suit.
        CasoAttacco{"tris_con_un_seme_ripetuto", COMPAGNO, "8H 8D 8H |", "8C 8S 9H", false, "8H 8D 8H |",
                    "8C 8S 9H", 0, false}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST(AttaccoComputerPittura, CartaDiProvaDipingePozzoDorsiERiga) {
  const CasoAttacco c{"", PROPRIA, "6H 7H 8H |", "2C 5D KS 9H", true, "", "", 1, true};
  TavoloAttacco t(c);
  t.tk.svuota_disegni();

  Provo_Attacco(t.g, POSTO, PROPRIA);

  // The pile shows its new top; the backs still show the card (four of them);
  // seat 2's column is cleared and painted with the longer run.
  EXPECT_EQ(firma(t.tk.disegni), "cR" + volte(4, 'w') + "R" + volte(4, 'o'));
  immagine_attesa(t.tk.disegni[0], Archivio::carta, carta("KC"), 340, 252.875F, 60, 94.25F);
  EXPECT_EQ(t.tk.beep_suonati, 1);
}

}  // namespace
}  // namespace gavorello
