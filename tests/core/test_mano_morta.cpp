// A hand no seat can ever close ends at once: first the check itself, on a
// table from a hand that did end so and on small hand-built ones, then the
// game loop ending such a hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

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

// A hand that did end dead in play (the simulation's seed 4, game 16177, hand
// 6, after its 70th turn): every row holds three sets of four, which take
// nothing, and each seat holds one card. Three cards outside the rows make a
// meld many times over (the 9s of the pile), but no seat can lay one: a
// computer seat looks for a meld only with four cards, the user needs two.
Tavolo morto() {
  Tavolo tv;
  tv.righe[0] = "2S 2Db 2C 2Hb | 7C 7Db 7S 7H | 5Db 5Hb 5S 5C |";
  tv.righe[1] = "6Hb 6D 6S 6C | JDb JCb JH JSb | KHb KC KD KSb |";
  tv.righe[2] = "JD JS JHb JC | 10D 10Sb 10H 10Cb | 3H 3D 3C 3S |";
  tv.righe[3] = "7D 7Cb 7Hb 7Sb | 8H 8Db 8Cb 8S | 4Hb 4D 4Cb 4S |";
  tv.mani[0] = "3Cb";
  tv.mani[1] = "QS";
  tv.mani[2] = "9Sb";
  tv.mani[3] = "QSb";
  tv.pozzo =
      "4C 6Db 8D 3Hb 5H QCb 9Hb AH 9D 9H 6H QC 6Cb 10Hb QDb 9Cb QH 4H 10C 2D 10Db 3Db AHb 9S KDb 9C ACb 2Cb KCb 5Cb "
      "4Sb ASb 9Db AD 6Sb AC 8Sb 8C 10S KH 2H 3Sb QHb 5D AS 4Db KS 5Sb ADb QD 2Sb";
  tv.tallone = "8Hb";
  return tv;
}

TEST(ManoMorta, IlTavoloDiProvaTieneOgniCartaAlSuoPosto) {
  StatoTavolo st;
  prepara(st, morto());
  for (int posto = 1; posto <= POSTI; ++posto) ASSERT_EQ(st.ntavolo[posto], 15);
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

// The dead table with the named cards of the pile moved to the end of a seat's hand.
Tavolo con_dal_pozzo(int posto, const std::string& nomi) {
  Tavolo tv = morto();
  std::vector<std::int16_t> pozzo = carte(tv.pozzo);
  for (const std::int16_t c : carte(nomi)) {
    const auto dove = std::find(pozzo.begin(), pozzo.end(), c);
    if (dove == pozzo.end()) throw std::invalid_argument("not on the pile: " + nome_carta(c));
    pozzo.erase(dove);
    tv.mani[static_cast<std::size_t>(posto - 1)] += " " + nome_carta(c);
  }
  tv.pozzo = nomi_carte(pozzo);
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
Tavolo una_riga(const std::string& riga, const std::string& mano2, const std::string& pozzo = "7D",
                const std::string& tallone = "") {
  Tavolo tv;
  tv.righe[1] = riga;
  tv.mani[0] = "9H";
  tv.mani[1] = mano2;
  tv.pozzo = pozzo;
  tv.tallone = tallone;
  return tv;
}

// Rows of the given numbers of positions, made of sets of four and sets of
// three with no 7 among them and no card twice, and nothing but 7s outside
// them: no card fits any meld, and the 7s make a set. Seats 3 and 4 hold one
// 7 each; the user and seat 2 what the case says.
Tavolo a_posizioni(const std::array<int, POSTI>& posizioni, const std::string& mano1, const std::string& mano2) {
  static const char* const valori[] = {"A", "2", "3", "4", "5", "6", "8", "9", "10", "J", "Q", "K"};
  constexpr int VALORI_SENZA_SETTE = 12;
  Tavolo tv;
  int gruppo = 0;  // each value of each deck makes one set at most
  for (std::size_t r = 0; r < posizioni.size(); ++r) {
    int poker = posizioni[r] / 5;
    while (poker > 0 && (posizioni[r] - 5 * poker) % 4 != 0) --poker;
    const int tris = (posizioni[r] - 5 * poker) / 4;
    for (int i = 0; i < poker + tris; ++i, ++gruppo) {
      const std::string v = valori[gruppo % VALORI_SENZA_SETTE];
      const std::string b = gruppo >= VALORI_SENZA_SETTE ? "b" : "";
      tv.righe[r] += v + "H" + b + " " + v + "D" + b + " " + v + "C" + b + (i < poker ? " " + v + "S" + b : std::string()) + " | ";
    }
  }
  tv.mani[0] = mano1;
  tv.mani[1] = mano2;
  tv.mani[2] = "7S";
  tv.mani[3] = "7Hb";
  return tv;
}

// A full row and one of 29 positions; the Ace of spades outside fits both runs.
const std::string kRigaDiTrenta = "2S 3S 4S 5S 6S 7S 8S 9S 10S JS QS KS | 2Sb 3Sb 4Sb 5Sb 6Sb 7Sb 8Sb 9Sb 10Sb JSb QSb KSb | "
                                  "4H 4D 4C |";
const std::string kRigaDiVentinove = "3S 4S 5S 6S 7S 8S 9S 10S JS QS KS | 2Sb 3Sb 4Sb 5Sb 6Sb 7Sb 8Sb 9Sb 10Sb JSb QSb KSb | "
                                     "4H 4D 4C |";

INSTANTIATE_TEST_SUITE_P(
    Tavoli, Morta,
    ::testing::Values(
        CasoMorta{"tutto_bloccato", morto(), true},
        // The 3 of spades leaves its set for seat 3's hand: the set of three takes it back.
        CasoMorta{"un_tris_prende_il_seme_che_manca", con([](Tavolo& tv) {
                    tv.righe[2] = "JD JS JHb JC | 10D 10Sb 10H 10Cb | 3H 3D 3C |";
                    tv.mani[2] = "9Sb 3S";
                  }),
                  false},
        // The copy of the set's first card would be the missing suit of its last three.
        CasoMorta{"un_poker_non_prende_altro", una_riga("8H 8D 8C 8S |", "8Hb 7C"), true},
        // King-Ace counts as a step, at either end of a run.
        CasoMorta{"l_asso_dopo_il_re", una_riga("JS QS KS |", "AS 7C"), false},
        CasoMorta{"il_re_prima_dell_asso", una_riga("AS 2S 3S |", "KSb 7C"), false},
        CasoMorta{"il_due_non_va_dopo_il_re", una_riga("JS QS KS |", "2S 7C"), true},
        // The only card that fits lies on top of the pile, or of the stock.
        CasoMorta{"la_cima_del_pozzo_si_attacca", una_riga("JS QS KS |", "7C", "7D AS"), false},
        CasoMorta{"la_cima_del_tallone_si_attacca", una_riga("JS QS KS |", "7C", "7D", "AS 7H"), false},
        // A row of 29 positions takes one card more; a full row takes nothing.
        CasoMorta{"la_riga_di_ventinove_prende", una_riga(kRigaDiVentinove, "AS 7C"), false},
        CasoMorta{"la_riga_piena_non_prende", una_riga(kRigaDiTrenta, "AS 7C"), true},
        // A new meld: the user lays with two cards (three after the draw), a
        // computer seat looks for one only with four.
        CasoMorta{"l_utente_con_due_carte_cala", con_dal_pozzo(1, "9D"), false},
        CasoMorta{"un_posto_con_tre_carte_non_cala", con_dal_pozzo(2, "9D 9H"), true},
        CasoMorta{"un_posto_con_quattro_carte_cala", con_dal_pozzo(2, "9D 9H 9C"), false},
        // ... and only in a row with room for three cards and their separator:
        // the user's own or the partner's, a computer seat's own.
        CasoMorta{"l_utente_senza_posto_nelle_sue_righe", a_posizioni({27, 0, 27, 0}, "7H 7D", "7C"), true},
        CasoMorta{"l_utente_con_posto_nella_sua_riga", a_posizioni({26, 0, 27, 0}, "7H 7D", "7C"), false},
        CasoMorta{"l_utente_con_posto_nella_riga_del_compagno", a_posizioni({27, 0, 26, 0}, "7H 7D", "7C"), false},
        CasoMorta{"un_posto_senza_posto_nella_sua_riga", a_posizioni({27, 27, 27, 0}, "7H", "7C 7Cb 7Sb 7Db"), true},
        CasoMorta{"un_posto_con_posto_nella_sua_riga", a_posizioni({27, 26, 27, 0}, "7H", "7C 7Cb 7Sb 7Db"), false},
        // Three cards that make no meld lay nothing.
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

  // Seat 2 played its turn: it drew the stock's last card and discarded it,
  // which filled the pile and turned it into a new stock; then the hand ended.
  ASSERT_EQ(b.tk.messaggi.size(), 2U);  // the message, again in the second hand
  EXPECT_EQ(b.tk.messaggi[0], "Nessuno può più chiudere: la mano finisce qui");
  EXPECT_EQ(b.st.npozzo, 1);
  // Scored with no closer: the rows, less what the hands hold; nothing doubles.
  // A set of four of 2s to 5s is worth 40, of 6s to Kings 80.
  EXPECT_EQ(b.st.punti[1][1], (40 + 80 + 40 - 5) + (80 + 80 + 40 - 10));
  EXPECT_EQ(b.st.punti[2][1], (80 + 80 + 80 - 10) + (80 + 80 + 40 - 10));
  // The next hand's dealer and first seat move on as after any hand.
  ASSERT_GE(cartaro_turno.size(), 2U);
  EXPECT_EQ(cartaro_turno[1], std::make_pair(2, 3));
}

}  // namespace
}  // namespace gavorello
