#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <ostream>
#include <vector>

#include "engine/controlli.h"
#include "engine/mano.h"
#include "support/file_opzioni.h"
#include "support/tavolo_di_prova.h"

namespace gavorello {
namespace {

struct Distribuzione : TavoloDiProva {
  Distribuzione() : TavoloDiProva({400, 300, 60, 94.25F, 3}) {
    st.fattore_velocita = 0.5F;
    st.fattore_carte = 1.0F;
    for (int s = 1; s <= 4; ++s) st.nomi[s] = "P" + std::to_string(s);
    // A deck in plain order makes every dealt position readable.
    for (int p = 1; p <= 104; ++p) st.mazzo[p] = static_cast<std::int16_t>(p);
  }
  // Deals the deck as it stands: a replayed deal is not shuffled.
  void distribuisci() {
    tk.imposta_spunta(Controllo{Nome::menu_replay}, true);
    st.mazzo_dato = st.mazzo;
    ridistribuisci();
  }
  void ridistribuisci() {
    Gioco_Imposta(g);
    daicarte(g);
  }
  int pause_di(int ms) const {
    return static_cast<int>(std::count(tk.intervalli_timer.begin(), tk.intervalli_timer.end(), ms));
  }
};

struct CasoCartaro {
  int cartaro;
  std::array<int, 4> blocchi;  // seat of deck positions 1..13, 14..26, 27..39, 40..52
  bool pausa_finale;           // a 0.1 pause after the fourth block
  friend void PrintTo(const CasoCartaro& c, std::ostream* os) { *os << "cartaro " << c.cartaro; }
};

class Blocchi : public ::testing::TestWithParam<CasoCartaro> {};

TEST_P(Blocchi, OgniBloccoAlSuoPostoEOgniCartaInUnSoloPosto) {
  const CasoCartaro c = GetParam();
  Distribuzione d;
  d.st.cartaro = static_cast<std::uint8_t>(c.cartaro);
  d.distribuisci();
  for (int b = 0; b < 4; ++b) {
    const int posto = c.blocchi[static_cast<std::size_t>(b)];
    ASSERT_EQ(d.st.ncarte[posto], 13);
    for (int k = 1; k <= 13; ++k) EXPECT_EQ(d.st.carte[posto][k], 13 * b + k) << "posto " << posto;
    // The pattern marks exactly the faces dealt.
    EXPECT_EQ(std::count(d.st.schema[posto].begin(), d.st.schema[posto].end(), '*'), 13);
    EXPECT_EQ(d.st.schema[posto][static_cast<std::size_t>(13 * b)], '*');
  }
  EXPECT_EQ(d.st.npozzo, 1);
  EXPECT_EQ(d.st.pozzo[1], 53);
  EXPECT_EQ(d.st.cima_tallone, 54);
  EXPECT_EQ(verifica_tavolo(d.st, false), "");
  // 52 cards at 0.03 each, a 0.1 between blocks, 0.01 at the end.
  EXPECT_EQ(d.pause_di(389), 52);
  EXPECT_EQ(d.pause_di(1300), c.pausa_finale ? 4 : 3);
  EXPECT_EQ(d.tk.intervalli_timer.back(), 129);
  EXPECT_EQ(accessi_fuori_limite(), 0U);
}

INSTANTIATE_TEST_SUITE_P(Cartari, Blocchi,
                         ::testing::Values(CasoCartaro{1, {2, 3, 4, 1}, false}, CasoCartaro{2, {3, 4, 1, 2}, false},
                                           CasoCartaro{3, {4, 1, 2, 3}, false}, CasoCartaro{4, {1, 2, 3, 4}, true},
                                           CasoCartaro{0, {1, 2, 3, 4}, true}),
                         [](const auto& i) { return "cartaro" + std::to_string(i.param.cartaro); });

TEST(Distribuzione, IlTalloneMostraIlDorsoDellaProssimaCarta) {
  Distribuzione d;
  d.st.cartaro = 4;
  // Deck B cards (red backs) at positions 1, 2 and 53: the stock starts blue anyway.
  std::swap(d.st.mazzo[1], d.st.mazzo[60]);
  std::swap(d.st.mazzo[2], d.st.mazzo[61]);
  std::swap(d.st.mazzo[53], d.st.mazzo[62]);
  d.distribuisci();
  std::vector<Disegno> tallone;
  for (const Disegno& x : d.tk.disegni) {
    if (x.tipo == Disegno::Tipo::immagine && x.archivio == Archivio::dorsov && x.x == 400.0F) tallone.push_back(x);
  }
  // The blue back first, then after card i the back of card i + 1, and last the
  // back of position 54.
  ASSERT_EQ(tallone.size(), 54U);
  EXPECT_EQ(tallone[0].indice, 0);
  EXPECT_EQ(tallone[1].indice, 1);   // after card 1 the top is position 2, red
  EXPECT_EQ(tallone[2].indice, 0);   // after card 2 the top is position 3, blue
  EXPECT_EQ(tallone[52].indice, 1);  // while card 52 is dealt: position 53, red
  EXPECT_EQ(tallone[53].indice, 1);  // position 54 holds code 54, of deck B
  // The first discard face up on the pile.
  const auto pila = std::find_if(d.tk.disegni.rbegin(), d.tk.disegni.rend(), [](const Disegno& x) {
    return x.tipo == Disegno::Tipo::immagine && x.archivio == Archivio::carta && x.x == 340.0F;
  });
  ASSERT_NE(pila, d.tk.disegni.rend());
  EXPECT_EQ(pila->indice, 10);  // code 62 shows face 10
}

TEST(Distribuzione, SalvaLaManoDataEUnaManoRipetutaRidaLeStessePosizioni) {
  Distribuzione d;
  d.st.cartaro = 2;
  d.distribuisci();
  const auto righe = righe_opzioni(d.cartella.percorso());
  ASSERT_EQ(righe.size(), 113U);
  for (int p = 1; p <= 104; ++p) EXPECT_EQ(righe[static_cast<std::size_t>(8 + p - 1)], testo_numero(p));
  EXPECT_EQ(righe[112], " 2 ");

  // A reshuffle rewrites the stock in memory; the next replayed hand still gets
  // the deal as dealt, one seat on.
  for (int p = 53; p <= 104; ++p) d.st.mazzo[p] = 1;
  d.st.cartaro = 3;
  d.ridistribuisci();
  for (int k = 1; k <= 13; ++k) EXPECT_EQ(d.st.carte[4][k], k);  // block 1 now goes to seat 4
  EXPECT_EQ(d.st.pozzo[1], 53);
  EXPECT_EQ(verifica_tavolo(d.st, false), "");
}

TEST(Distribuzione, SenzaRipetizioneOgniManoEMescolata) {
  Distribuzione d;
  d.st.cartaro = 1;
  d.ridistribuisci();
  const Serie<std::int16_t, 0, 104> prima = d.st.mazzo_dato;
  EXPECT_EQ(verifica_tavolo(d.st, false), "");
  d.ridistribuisci();
  EXPECT_EQ(verifica_tavolo(d.st, false), "");
  EXPECT_NE(d.st.mazzo_dato, prima);
  EXPECT_EQ(d.st.nomi_coppie[1], "P1-P3");
  EXPECT_EQ(d.st.nomi_coppie[2], "P2-P4");
}

}  // namespace
}  // namespace gavorello
