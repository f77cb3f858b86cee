// A hand no seat can ever close ends at once: first the check itself on
// hand-built tables, then the game loop ending such a hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include "engine/carte.h"
#include "engine/ciclo.h"
#include "engine/controlli.h"
#include "engine/mano_morta.h"
#include "support/banco.h"
#include "support/carte_per_nome.h"

namespace gavorello {
namespace {

struct Tavolo {
  std::string righe[4];
  std::string mani[4];
  std::string pozzo;
  std::string tallone;  // the next card first
};

void prepara(StatoTavolo& st, const Tavolo& t) {
  for (int posto = 1; posto <= POSTI; ++posto) {
    const auto riga = carte(t.righe[posto - 1]);
    st.ntavolo[posto] = static_cast<std::uint8_t>(riga.size());
    for (std::size_t i = 0; i < riga.size(); ++i) st.tavolo[posto][static_cast<int>(i) + 1] = riga[i];
    const auto mano = carte(t.mani[posto - 1]);
    st.ncarte[posto] = static_cast<std::uint8_t>(mano.size());
    for (std::size_t i = 0; i < mano.size(); ++i) st.carte[posto][static_cast<int>(i) + 1] = mano[i];
  }
  const auto pozzo = carte(t.pozzo);
  st.npozzo = static_cast<std::int16_t>(pozzo.size());
  for (std::size_t i = 0; i < pozzo.size(); ++i) st.pozzo[static_cast<int>(i) + 1] = pozzo[i];
  const auto tallone = carte(t.tallone);
  st.cima_tallone = static_cast<std::int16_t>(CARTE_MAZZO - static_cast<int>(tallone.size()) + 1);
  for (std::size_t i = 0; i < tallone.size(); ++i) st.mazzo[st.cima_tallone + static_cast<int>(i)] = tallone[i];
}

std::string riga_di(char s, const char* set) {
  const std::string b(1, 'b');
  const std::string x(1, s);
  return "A" + x + " 2" + x + " 3" + x + " 4" + x + " 5" + x + " | 9" + x + " 10" + x + " J" + x + " Q" + x + " K" +
         x + " | A" + x + b + " 2" + x + b + " 3" + x + b + " 4" + x + b + " 5" + x + b + " | 9" + x + b + " 10" + x +
         b + " J" + x + b + " Q" + x + b + " K" + x + b + " | " + set + " |";
}

// Every card in its place, and no seat can close: each suit lies in rows as
// runs A-5 and 9-K of both decks, the 6s and 8s as four sets of four, and the
// eight 7s are all that is left, in small hands, the pile and the stock. No 7
// fits a run that ends at 5 or starts at 9, no set of four takes anything, and
// no seat holds enough cards to lay a new meld.
Tavolo morto() {
  Tavolo tv;
  tv.righe[0] = riga_di('H', "6H 6D 6C 6S");
  tv.righe[1] = riga_di('D', "8H 8D 8C 8S");
  tv.righe[2] = riga_di('C', "6Hb 6Db 6Cb 6Sb");
  tv.righe[3] = riga_di('S', "8Hb 8Db 8Cb 8Sb");
  tv.mani[0] = "7H";
  tv.mani[1] = "7D 7C";
  tv.mani[2] = "7S";
  tv.mani[3] = "7Hb";
  tv.pozzo = "7Db";
  tv.tallone = "7Cb 7Sb";
  return tv;
}

TEST(ManoMorta, IlTavoloDiProvaTieneOgniCartaAlSuoPosto) {
  StatoTavolo st;
  prepara(st, morto());
  for (int posto = 1; posto <= POSTI; ++posto) ASSERT_EQ(st.ntavolo[posto], 29);
  EXPECT_EQ(verifica_tavolo(st, true), "");
}

struct CasoMorta {
  const char* nome;
  Tavolo tavolo;
  bool morta;
  friend void PrintTo(const CasoMorta& c, std::ostream* os) { *os << c.nome; }
};

class Morta : public ::testing::TestWithParam<CasoMorta> {};

TEST_P(Morta, SoloQuandoNessunoPuoPiuChiudere) {
  const CasoMorta& c = GetParam();
  StatoTavolo st;
  prepara(st, c.tavolo);
  EXPECT_EQ(mano_morta(st), c.morta);
}

Tavolo con(const std::function<void(Tavolo&)>& cambia) {
  Tavolo tv = morto();
  cambia(tv);
  return tv;
}

// Rows of one deck only: whatever is outside can be laid anywhere but joins nothing.
Tavolo senza_righe(const std::string& mano2, const std::string& mano1 = "") {
  Tavolo tv;
  tv.mani[0] = mano1;
  tv.mani[1] = mano2;
  tv.pozzo = "7D";
  return tv;
}

// One row of seat 2 and small hands: only the row can take anything.
Tavolo una_riga(const std::string& riga, const std::string& mano2) {
  Tavolo tv;
  tv.righe[1] = riga;
  tv.mani[0] = "9H";
  tv.mani[1] = mano2;
  tv.pozzo = "7D";
  return tv;
}

INSTANTIATE_TEST_SUITE_P(
    Tavoli, Morta,
    ::testing::Values(
        CasoMorta{"tutto_bloccato", morto(), true},
        // The 6 of hearts moves from its set into the run: A-6 takes the 7.
        CasoMorta{"una_scala_prende_un_sette", con([](Tavolo& tv) {
                    tv.righe[0] = "AH 2H 3H 4H 5H 6H | 9H 10H JH QH KH | AHb 2Hb 3Hb 4Hb 5Hb | 9Hb 10Hb JHb QHb KHb | "
                                 "6D 6C 6S |";
                  }),
                  false},
        // The same with the row full: a full row takes nothing.
        CasoMorta{"la_riga_piena_non_prende", con([](Tavolo& tv) {
                    tv.righe[0] = "AH 2H 3H 4H 5H 6H | 9H 10H JH QH KH | AHb 2Hb 3Hb 4Hb 5Hb | 9Hb 10Hb JHb QHb KHb | "
                                 "6D 6C 6S 6Hb |";
                    tv.righe[2] = riga_di('C', "6Db 6Cb 6Sb");
                  }),
                  true},
        // King-Ace counts as a step, at either end of a run.
        CasoMorta{"l_asso_dopo_il_re", una_riga("JS QS KS |", "AS 7C"), false},
        CasoMorta{"il_re_prima_dell_asso", una_riga("AS 2S 3S |", "KSb 7C"), false},
        CasoMorta{"il_due_non_va_dopo_il_re", una_riga("JS QS KS |", "2S 7C"), true},
        CasoMorta{"un_tris_prende_il_seme_che_manca", con([](Tavolo& tv) {
                    tv.righe[3] = riga_di('S', "8Hb 8Db 8Cb");
                    tv.tallone = "7Cb 8Sb";
                  }),
                  false},
        CasoMorta{"l_utente_con_due_carte_cala_i_sette", con([](Tavolo& tv) {
                    tv.mani[0] = "7H 7D";
                    tv.mani[1] = "7C";
                  }),
                  false},
        CasoMorta{"un_posto_con_quattro_carte_cala_i_sette", con([](Tavolo& tv) {
                    tv.mani[1] = "7D 7C 7Cb 7Sb";
                    tv.tallone = "";
                  }),
                  false},
        CasoMorta{"quattro_carte_e_nessuna_combinazione", senza_righe("7H 7D 7Hb 7Db"), true},
        CasoMorta{"donna_re_asso", senza_righe("QS KS AS 7C"), false},
        CasoMorta{"re_asso_due", senza_righe("KS AS 2S 7C"), false},
        CasoMorta{"fante_re_asso_non_e_una_scala", senza_righe("JS KS AS 7C"), true},
        CasoMorta{"tre_semi_di_un_valore", senza_righe("9S 9H 2C 7C", "9C"), false}),
    [](const auto& i) { return std::string(i.param.nome); });

// --- The game loop ends a dead hand ------------------------------------------------------------

TEST(ManoMorta, IlCicloLaChiudeSenzaChiusuraEPassaIlMazzo) {
  Banco b;
  b.st.centro_x = 400;
  b.st.centro_y = 300;
  b.st.larghezza_carta = 60;
  b.st.altezza_carta = 94.25F;
  b.st.divisore_passo = 3;
  b.st.fattore_velocita = 1.5F;
  b.tk.imposta_scala(LARGHEZZA_LOGICA, ALTEZZA_LOGICA);
  std::vector<std::pair<int, int>> cartaro_turno;
  b.g.passi.Scelta_Cartaro = [&b] {
    b.st.cartaro = 1;
    b.st.turno = 2;
  };
  b.g.passi.Gioco_Imposta = [&b, &cartaro_turno] {
    cartaro_turno.emplace_back(b.st.cartaro, b.st.turno);
    for (int s = 1; s <= POSTI; ++s) b.st.nomi[s] = "P" + std::to_string(s);
    b.st.nomi_coppie[1] = "P1-P3";
    b.st.nomi_coppie[2] = "P2-P4";
  };
  b.g.passi.daicarte = [&b] {
    prepara(b.st, morto());
    for (int s = 2; s <= POSTI; ++s) {
      b.st.schema[s] = std::string(LUNGHEZZA_SCHEMA, '_');
      for (int k = 1; k <= b.st.ncarte[s]; ++k) b.st.schema[s][static_cast<std::size_t>(faccia(b.st.carte[s][k]) - 1)] = '*';
    }
    b.st.mano_in_corso = true;
  };
  b.tk.scegli(Controllo{Nome::menu_continue}, {.se = [&b] { return b.tk.abilitata(Controllo{Nome::menu_continue}); }});
  EXPECT_THROW(Main(b.g), Uscita);

  // Seat 2 played its turn, drawing and discarding; then the hand ended.
  ASSERT_EQ(b.tk.messaggi.size(), 2U);  // the message, again in the second hand
  EXPECT_EQ(b.tk.messaggi[0], "Nessuno può più chiudere: la mano finisce qui");
  // Scored with no closer: the rows, less what the hands hold; nothing doubles.
  // Each row: runs A-5 (35) and 9-K (50) of both decks, a set of four (80).
  EXPECT_EQ(b.st.punti[1][1], (250 - 10) + (250 - 10));
  EXPECT_EQ(b.st.punti[2][1], (250 - 20) + (250 - 10));
  // The next hand's dealer and first seat move on as after any hand.
  ASSERT_GE(cartaro_turno.size(), 2U);
  EXPECT_EQ(cartaro_turno[1], std::make_pair(2, 3));
}

}  // namespace
}  // namespace gavorello
