#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/casuale.h"
#include "engine/serie.h"
#include "players/decisioni.h"
#include "support/carte_per_nome.h"
#include "support/dispositivo_finto.h"
#include "support/tavolo_di_prova.h"

namespace gavorello {
namespace {

constexpr std::uint8_t POSTO = 4;

// A generator that always gives the same value, so the random choice is known.
class CasualeFisso final : public Casuale {
 public:
  explicit CasualeFisso(double v) : v_(v) {}
  void azzera(int) override {}
  void semina_da_orologio() override {}
  double prossimo() override { return v_; }

 private:
  double v_;
};

struct CasoScarto {
  const char* nome;
  const char* mano;
  double casuale;  // the generator's value, read only by the random choice
  const char* scartata;

  friend void PrintTo(const CasoScarto& c, std::ostream* os) { *os << c.nome; }
};

class ScartoComputer : public ::testing::TestWithParam<CasoScarto> {};

TEST_P(ScartoComputer, SceglieLaCartaDaScartare) {
  const CasoScarto c = GetParam();
  TavoloDiProva t({400, 300, 60, 94.25F, 3});
  CasualeFisso fisso(c.casuale);
  Gioco g(t.st, t.tk, fisso, t.muto_onda, t.muto_sequencer, t.cartella.percorso());
  const std::vector<std::int16_t> mano = carte(c.mano);
  t.mano(POSTO, mano);
  aggiorno_schema(t.st, POSTO);
  t.st.npozzo = 5;

  scarto_carta(g, POSTO);

  EXPECT_EQ(t.st.npozzo, 6);
  EXPECT_EQ(nome_carta(t.st.pozzo[6]), c.scartata);
  // The card leaves its position, and only that card leaves.
  std::vector<std::int16_t> attesa = mano;
  for (auto& x : attesa) {
    if (x == t.st.pozzo[6]) {
      x = 0;
      break;
    }
  }
  std::vector<std::int16_t> dopo;
  for (int k = 1; k <= t.st.ncarte[POSTO]; ++k) dopo.push_back(t.st.carte[POSTO][k]);
  EXPECT_EQ(dopo, attesa);
  EXPECT_EQ(accessi_fuori_limite(), 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, ScartoComputer,
    ::testing::Values(
        // Hearts and spades both hold three faces: the earlier suit wins.
        CasoScarto{"seme_con_meno_facce_il_primo", "5H 9H KH 2D 3D 4D 6D 2C 3C 4C 6C 5S 9S KS", 0, "KH"},
        CasoScarto{"due_copie_contano_una_faccia", "2C 6Db 3C 6D 9C", 0, "6Db"},
        CasoScarto{"asso_senza_il_due_tre_quattro", "AH 5H 2D 3D 4D", 0, "AH"},
        CasoScarto{"asso_prima_del_re", "KH AH 5D 6D 7D", 0, "AH"},
        CasoScarto{"re_senza_dieci_fante_donna", "9S KS 2D 3D 4D", 0, "KS"},
        // An edge card is left alone when its third neighbour is held: the
        // card with two values missing on each side goes instead.
        CasoScarto{"re_col_dieci_scarta_il_dieci", "10S KS 2D 3D 4D", 0, "10S"},
        CasoScarto{"asso_col_quattro_scarta_il_quattro", "AC 4C 5D 6D 7D", 0, "4C"},
        CasoScarto{"asso_e_tre_scarta_il_tre", "AC 3C 5D 6D 7D", 0, "3C"},
        CasoScarto{"due_cinque_nove_scarta_il_nove", "2H 5H 9H JD QD KD AD", 0, "9H"},
        CasoScarto{"solo_il_sette", "2D 7C 3D", 0, "7C"},
        CasoScarto{"una_carta_sola", "8D", 0.99, "8D"},
        // No isolated card: the first of two copies side by side, here at 3 and 4.
        CasoScarto{"gemelle_alle_posizioni_3_e_4", "5C 6C 4H 4Hb 2H 3H", 0.99, "4H"},
        // Copies apart do not count: the random position decides, in any suit.
        CasoScarto{"gemelle_lontane_a_caso", "5C 6C 4H 2H 4Hb 3H", 0.0, "5C"},
        CasoScarto{"asso_due_donna_re_a_caso", "AS 2S QS KS", 0.6, "QS"},
        CasoScarto{"un_seme_intero_a_caso", "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH KH", 0.5, "7H"},
        CasoScarto{"un_seme_intero_con_gemelle", "AH 2H 2Hb 3H 4H 5H 6H 7H 8H 9H 10H JH QH KH", 0.5, "2H"}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST(ScartoComputerPozzo, SuonaPoiMetteLaCartaSulPozzoEDipingeLaFaccia) {
  DispositivoFinto onda;
  TavoloDiProva t({400, 300, 60, 94.25F, 3}, onda);
  t.st.fruscio_attivo = 1;
  t.mano(POSTO, carte("2D 7Cb 3D"));
  aggiorno_schema(t.st, POSTO);
  t.st.npozzo = 1;
  t.st.pozzo[1] = carta("KH");

  scarto_carta(t.g, POSTO);

  EXPECT_EQ(onda.comandi, (std::vector<std::string>{"Play", "da 0"}));
  EXPECT_EQ(t.st.npozzo, 2);
  EXPECT_EQ(t.st.pozzo[2], carta("7Cb"));
  EXPECT_EQ(t.st.carte[POSTO][2], 0);
  ASSERT_EQ(t.tk.disegni.size(), 1U);
  immagine_attesa(t.tk.disegni[0], Archivio::carta, carta("7C"), 340, 252.875F, 60, 94.25F);
}

}  // namespace
}  // namespace gavorello
