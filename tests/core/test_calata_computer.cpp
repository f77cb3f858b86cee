#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/serie.h"
#include "players/decisioni.h"
#include "support/carte_per_nome.h"
#include "support/tavolo_di_prova.h"

namespace gavorello {
namespace {

constexpr std::uint8_t POSTO = 2;
constexpr int CIMA = 60;

// Seat 2 at the start of its turn, with the two candidate cards in view.
struct CasoCalata {
  const char* nome;
  const char* mano;
  const char* pozzo;    // the pile's top
  const char* tallone;  // the stock's next card
  const char* riga_prima;
  int fonte;  // 0 nothing laid, 1 the pile's top drawn, 2 the stock's card drawn
  const char* riga_dopo;
  const char* mano_dopo;

  friend void PrintTo(const CasoCalata& c, std::ostream* os) { *os << c.nome; }
};

class CalataComputer : public ::testing::TestWithParam<CasoCalata> {};

TEST_P(CalataComputer, CercaLaPrimaCombinazioneECalaConLaCartaPescata) {
  const CasoCalata c = GetParam();
  TavoloDiProva t({400, 300, 60, 94.25F, 3});
  t.mano(POSTO, carte(c.mano));
  t.riga(POSTO, carte(c.riga_prima));
  t.st.pozzo[1] = carta("JC");
  t.st.pozzo[2] = carta(c.pozzo);
  t.st.npozzo = 2;
  t.st.mazzo[CIMA] = carta(c.tallone);
  t.st.mazzo[CIMA + 1] = carta("10C");
  t.st.cima_tallone = CIMA;
  aggiorno_schema(t.st, POSTO);
  t.st.schema_iniziale = t.st.schema[POSTO];

  decido_calata(t.g, POSTO);

  EXPECT_EQ(t.st.fonte_pescata, c.fonte);
  EXPECT_EQ(riga_letta(t.st, POSTO), c.riga_dopo);
  EXPECT_EQ(mano_letta(t.st, POSTO), c.mano_dopo);
  EXPECT_EQ(t.st.npozzo, c.fonte == FONTE_POZZO ? 1 : 2);
  EXPECT_EQ(t.st.cima_tallone, c.fonte == FONTE_TALLONE ? CIMA + 1 : CIMA);
  if (c.fonte == 0) {
    EXPECT_EQ(t.st.schema[POSTO], t.st.schema_iniziale);
    EXPECT_TRUE(t.tk.disegni.empty());
  }
  EXPECT_EQ(accessi_fuori_limite(), 0U);
}

// Two full melds: hearts A..K (14 positions) and diamonds from the Ace up.
const char* const kRiga26 = "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH KH | AD 2D 3D 4D 5D 6D 7D 8D 9D 10D JD |";
const char* const kRiga30 =
    "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH KH | AD 2D 3D 4D 5D 6D 7D 8D 9D 10D JD | 3S 4S 5S |";
const char* const kRiga27 = "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH KH | AD 2D 3D 4D 5D 6D 7D 8D 9D 10D JD QD |";

INSTANTIATE_TEST_SUITE_P(
    Casi, CalataComputer,
    ::testing::Values(
        // Hearts comes first, even though the spades in hand make a longer run.
        CasoCalata{"primo_seme_vince", "3H 4H 9S 10S JS QS", "5H", "2D", "", 1, "3H 4H 5H |", "9S 10S JS QS"},
        CasoCalata{"pozzo_batte_tallone", "3H 4H 7D 8D", "9D", "5H", "", 1, "7D 8D 9D |", "3H 4H"},
        CasoCalata{"tallone_se_il_pozzo_non_basta", "3H 4H 7D 8D", "KS", "5H", "", 2, "3H 4H 5H |", "7D 8D"},
        // A meld already in hand is found with the pile's top, which stays in the hand.
        CasoCalata{"scala_piu_lunga_del_seme", "2D 3D 4D 7D 8D 9D 10D", "KS", "KC", "", 1, "7D 8D 9D 10D |",
                   "2D 3D 4D KS"},
        CasoCalata{"a_pari_lunghezza_la_piu_bassa", "8D 9D 10D 2D 3D 4D", "KS", "KC", "", 1, "2D 3D 4D |",
                   "8D 9D 10D KS"},
        CasoCalata{"donna_re_asso_mai", "QH KH AH 5S", "2D", "7C", "", 0, "", "QH KH AH 5S"},
        CasoCalata{"scala_batte_tris", "9H 9D 9C 4S 5S", "KD", "6S", "", 2, "4S 5S 6S |", "9H 9D 9C"},
        CasoCalata{"tris_del_valore_piu_basso", "7H 7D 7S 2H 2D 2C 9S", "KC", "QD", "", 1, "2H 2D 2C |",
                   "7H 7D 7S 9S KC"},
        CasoCalata{"quattro_semi_calati_in_ordine", "5S 5C 5D 5H JD", "KC", "QD", "", 1, "5H 5D 5C 5S |", "JD KC"},
        // The row gets the very code taken from the hand; the other copy stays.
        CasoCalata{"due_copie_ne_resta_una", "3H 4Hb 4H 5H 9S", "KD", "QC", "", 1, "3H 4Hb 5H |", "4H 9S KD"},
        CasoCalata{"candidata_gia_tenuta_pescata_comunque", "6C 7C 8Cb 2D 9H", "8C", "3S", "", 1, "6C 7C 8Cb |",
                   "2D 9H 8C"},
        CasoCalata{"quattro_carte_e_la_pescata_vuotano_la_mano", "3S 4S 5S 6S", "7S", "KH", "", 1,
                   "3S 4S 5S 6S 7S |", ""},
        CasoCalata{"nulla_trovato", "AH 5H 9H KD 3C", "7S", "JD", "", 0, "", "AH 5H 9H KD 3C"},
        CasoCalata{"dopo_le_combinazioni_della_riga", "AC 2C 6H", "3C", "KD", "7S 8S 9S |", 1, "7S 8S 9S | AC 2C 3C |",
                   "6H"},
        CasoCalata{"combinazione_che_non_entra_nella_riga", "3S 4S 5S 9C", "KC", "2D", kRiga27, 0, kRiga27,
                   "3S 4S 5S 9C"},
        CasoCalata{"combinazione_che_riempie_la_riga", "3S 4S 5S 9C", "KC", "2D", kRiga26, 1,
                   kRiga30, "9C KC"}),
    [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace gavorello
