#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/carte.h"
#include "engine/controlli.h"
#include "engine/operazioni.h"
#include "support/casuale_copione.h"
#include "support/tavolo_di_prova.h"

namespace gavorello {
namespace {

std::vector<std::int16_t> mano_di(const StatoTavolo& st, int posto, int fino) {
  std::vector<std::int16_t> v;
  for (int k = 1; k <= fino; ++k) v.push_back(st.carte[posto][k]);
  return v;
}

// --- Compacting and ordering ---------------------------------------------------------

struct CasoMano {
  const char* nome;
  std::vector<std::int16_t> prima;
  std::function<void(StatoTavolo&)> operazione;
  int ncarte_dopo;
  std::vector<std::int16_t> dopo;  // positions 1..size, stale ones included
  friend void PrintTo(const CasoMano& c, std::ostream* os) { *os << c.nome; }
};

class Mani : public ::testing::TestWithParam<CasoMano> {};

TEST_P(Mani, LaManoDopoLOperazione) {
  const CasoMano& c = GetParam();
  TavoloDiProva t({400, 300, 60, 94.25F, 3});
  t.mano(2, c.prima);
  c.operazione(t.st);
  EXPECT_EQ(t.st.ncarte[2], c.ncarte_dopo);
  EXPECT_EQ(mano_di(t.st, 2, static_cast<int>(c.dopo.size())), c.dopo);
  EXPECT_EQ(accessi_fuori_limite(), 0U);
}

const auto riduci = [](StatoTavolo& st) { riduco_carte(st, 2); };
const auto raggruppa = [](StatoTavolo& st) { raggruppo_carte(st, 2); };

INSTANTIATE_TEST_SUITE_P(
    Operazioni, Mani,
    ::testing::Values(
        CasoMano{"riduco_con_buchi", {5, 0, 17, 0, 9}, riduci, 3, {5, 17, 9, 0, 9}},
        CasoMano{"riduco_senza_buchi", {5, 17, 9}, riduci, 3, {5, 17, 9}},
        CasoMano{"riduco_tutto_vuoto", {0, 0}, riduci, 0, {0, 0}},
        // 3 hearts, King spades, 3 clubs, Ace diamonds: King first, equal values
        // keep their order, suits play no part, empty positions last.
        CasoMano{"raggruppo_re_primo", {3, 52, 29, 14}, raggruppa, 4, {52, 3, 29, 14, 0, 0}},
        CasoMano{"raggruppo_vuoti_in_fondo", {0, 1, 0, 66, 13}, raggruppa, 5, {13, 1, 66, 0, 0}}),
    [](const auto& i) { return std::string(i.param.nome); });

// --- A computer seat's draw ----------------------------------------------------------------

struct Pesca : TavoloDiProva {
  Pesca() : TavoloDiProva({400, 300, 60, 94.25F, 3}) {}
};

TEST(PescoCarta, DalPozzoLUltimaCartaLasciaIlPostoVuoto) {
  Pesca t;
  t.mano(2, {1, 2, 3});
  t.st.pozzo[1] = 40;
  t.st.npozzo = 1;
  pesco_carta(t.g, 2, FONTE_POZZO);
  EXPECT_EQ(t.st.ncarte[2], 4);
  EXPECT_EQ(t.st.carte[2][4], 40);
  EXPECT_EQ(t.st.npozzo, 0);
  ASSERT_EQ(t.tk.disegni.size(), 1U);
  riquadro_atteso(t.tk.disegni[0], {340, 252.875F, 400, 347.125F});
}

TEST(PescoCarta, DalPozzoScopreLaCartaSotto) {
  Pesca t;
  t.mano(4, {1});
  t.st.pozzo[1] = 70;
  t.st.pozzo[2] = 40;
  t.st.npozzo = 2;
  pesco_carta(t.g, 4, FONTE_POZZO);
  EXPECT_EQ(t.st.carte[4][2], 40);
  ASSERT_EQ(t.tk.disegni.size(), 1U);
  immagine_attesa(t.tk.disegni[0], Archivio::carta, 18, 340, 252.875F, 60, 94.25F);
}

struct CasoTallone {
  int posto;
  int cima;
  Disegno dorso;  // where the drawn card's back shows
  bool tallone_vuoto;
  friend void PrintTo(const CasoTallone& c, std::ostream* os) { *os << "posto " << c.posto << " cima " << c.cima; }
};

class PescaTallone : public ::testing::TestWithParam<CasoTallone> {};

TEST_P(PescaTallone, IlDorsoAllaQuattordicesimaEIlTallone) {
  const CasoTallone c = GetParam();
  Pesca t;
  t.mano(c.posto, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  for (int p = 54; p <= 104; ++p) t.st.mazzo[p] = static_cast<std::int16_t>(p);
  t.st.cima_tallone = static_cast<std::int16_t>(c.cima);
  pesco_carta(t.g, static_cast<std::uint8_t>(c.posto), FONTE_TALLONE);
  EXPECT_EQ(t.st.ncarte[c.posto], 11);
  EXPECT_EQ(t.st.carte[c.posto][11], c.cima);
  ASSERT_EQ(t.tk.disegni.size(), 2U);
  const Disegno& d = c.dorso;
  immagine_attesa(t.tk.disegni[0], d.archivio, 1, d.x, d.y, d.w, d.h);
  if (c.tallone_vuoto) {
    EXPECT_EQ(t.st.cima_tallone, 104);
    riquadro_atteso(t.tk.disegni[1], {400, 252.875F, 460, 347.125F});
  } else {
    EXPECT_EQ(t.st.cima_tallone, c.cima + 1);
    immagine_attesa(t.tk.disegni[1], Archivio::dorsov, 1, 400, 252.875F, 60, 94.25F);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Posti, PescaTallone,
    ::testing::Values(
        CasoTallone{3, 60, {Disegno::Tipo::immagine, Archivio::dorsov, 1, 510, 20, 60, 94.25F}, false},
        CasoTallone{2, 60, {Disegno::Tipo::immagine, Archivio::dorsoo, 1, 20, 410, 94.25F, 60}, false},
        CasoTallone{4, 104, {Disegno::Tipo::immagine, Archivio::dorsoo, 1, 685.75F, 410, 94.25F, 60}, true}),
    [](const auto& i) { return "posto" + std::to_string(i.param.posto) + "_cima" + std::to_string(i.param.cima); });

// --- The reshuffle --------------------------------------------------------------------------

struct Rimescolo : TavoloDiProva {
  // The draws walk the slots 53..104 in order once the script is over.
  explicit Rimescolo(std::deque<double> copione = {})
      : TavoloDiProva({400, 300, 60, 94.25F, 3}), copione_rng(std::move(copione), slot_in_ordine()) {
    st.fattore_velocita = 0.5F;
    // Deck B only on the pile: the blue back beside the stock shows anyway.
    for (int i = 1; i <= 52; ++i) st.pozzo[i] = static_cast<std::int16_t>(52 + i);
    st.npozzo = 52;
    st.cima_tallone = 104;
    for (int p = 1; p <= 104; ++p) st.mazzo[p] = static_cast<std::int16_t>(p <= 52 ? p : 0);
  }
  static std::vector<double> slot_in_ordine() {
    std::vector<double> v;
    for (int i = 53; i <= 104; ++i) v.push_back(valore_per(i, 53, 52));
    return v;
  }
  CasualeCopione copione_rng;
  // The same table, drawing from the scripted generator.
  Gioco gc{st, tk, copione_rng, muto_onda, muto_sequencer, cartella.percorso()};
};

TEST(Rimescola, IlPozzoDiventaUnNuovoTallone) {
  Rimescolo t;
  Rimescola(t.gc);
  std::vector<std::int16_t> nuovo(t.st.mazzo.begin() + 53, t.st.mazzo.end());
  std::sort(nuovo.begin(), nuovo.end());
  for (int i = 0; i < 52; ++i) EXPECT_EQ(nuovo[static_cast<std::size_t>(i)], 53 + i);
  for (int p = 1; p <= 52; ++p) EXPECT_EQ(t.st.mazzo[p], p);  // the dealt half is not touched
  EXPECT_EQ(t.st.npozzo, 1);
  EXPECT_EQ(t.st.pozzo[1], t.st.mazzo[53]);
  EXPECT_EQ(t.st.cima_tallone, 54);
  EXPECT_EQ(t.tk.intervalli_timer, (std::vector<int>{1300, 3900, 13000, 3900}));
  // The generator is reset to its fixed state and reseeded before any draw.
  ASSERT_GE(t.copione_rng.chiamate.size(), 3U);
  EXPECT_EQ(t.copione_rng.chiamate[0], "azzera -5");
  EXPECT_EQ(t.copione_rng.chiamate[1], "semina");
  EXPECT_EQ(t.copione_rng.chiamate[2], "prossimo");
}

TEST(Rimescola, UnoSlotGiaPresoFaEstrarreDiNuovo) {
  // Slot 60 twice in a row: the second draw is drawn again, not moved to a neighbour.
  Rimescolo t({valore_per(60, 53, 52), valore_per(60, 53, 52), valore_per(90, 53, 52)});
  Rimescola(t.gc);
  EXPECT_EQ(t.st.mazzo[53], 60);  // slot i holds pile card i - 52, whose code is i here
  EXPECT_EQ(t.st.mazzo[54], 90);
  // Three scripted draws, then one pass over the 52 slots, two of them taken.
  EXPECT_EQ(t.copione_rng.estrazioni, 3 + 52);
}

TEST(Rimescola, DisegniMessaggioDorsoBluECancellazioni) {
  Rimescolo t;
  t.tk.imposta_dimensione_font(8);
  Rimescola(t.gc);
  const auto testi = t.di(Disegno::Tipo::testo);
  ASSERT_EQ(testi.size(), 1U);
  EXPECT_EQ(testi[0].testo, "Rimescolo le carte del Pozzo");
  EXPECT_FLOAT_EQ(testi[0].x, 350);
  EXPECT_FLOAT_EQ(testi[0].y, 390);
  const auto figure = t.di(Disegno::Tipo::immagine);
  ASSERT_EQ(figure.size(), 3U);
  immagine_attesa(figure[0], Archivio::dorsov, 0, 520, 252.875F, 60, 94.25F);
  immagine_attesa(figure[1], Archivio::carta, faccia(t.st.pozzo[1]), 340, 252.875F, 60, 94.25F);
  immagine_attesa(figure[2], Archivio::dorsov, 1, 400, 252.875F, 60, 94.25F);
  const auto box = t.di(Disegno::Tipo::riquadro_pieno);
  ASSERT_EQ(box.size(), 3U);
  riquadro_atteso(box[0], {340, 252.875F, 400, 347.125F});
  riquadro_atteso(box[1], {520, 252.875F, 580, 347.125F});
  // The message's box covers the whole message, however large the text.
  EXPECT_FLOAT_EQ(box[2].x, 350);
  EXPECT_FLOAT_EQ(box[2].y, 390);
  EXPECT_GE(box[2].w, 350 + t.tk.larghezza_testo("Rimescolo le carte del Pozzo"));
  EXPECT_GE(box[2].h, 390 + t.tk.altezza_riga());
  EXPECT_GE(box[2].w, 500);
  EXPECT_GE(box[2].h, 400);
}

// --- The shuffle of the deck, with a scripted generator -------------------------------------------

TEST(Mescola, UnoSlotGiaPresoFaEstrarreDiNuovoDopoAverAzzeratoIlGeneratore) {
  std::vector<double> in_ordine;
  for (int k = 1; k <= 104; ++k) in_ordine.push_back(valore_per(k, 1, 104));
  CasualeCopione rng({valore_per(7, 1, 104), valore_per(7, 1, 104), valore_per(50, 1, 104)}, in_ordine);
  StatoTavolo st;
  Mescola(st, rng);
  EXPECT_EQ(st.mazzo[1], 7);
  EXPECT_EQ(st.mazzo[2], 50);  // drawn again, not slot 8
  EXPECT_EQ(st.mazzo[3], 1);
  ASSERT_GE(rng.chiamate.size(), 3U);
  EXPECT_EQ(rng.chiamate[0], "azzera -1");
  EXPECT_EQ(rng.chiamate[1], "semina");
  EXPECT_EQ(rng.chiamate[2], "prossimo");
  std::vector<std::int16_t> m(st.mazzo.begin() + 1, st.mazzo.end());
  std::sort(m.begin(), m.end());
  for (int i = 0; i < 104; ++i) EXPECT_EQ(m[static_cast<std::size_t>(i)], i + 1);
}

TEST(Rimescola, RidipingeLeRigheCheIlMessaggioEIlDorsoHannoToccato) {
  Rimescolo t;
  // Seat 1's row lies under the message; seat 4's column of twelve cards
  // reaches down beside the blue back; seat 3's long strip lies over seat 4's
  // column, and must stay over it when the column is painted again.
  t.riga(1, {1, 2, 3, FINE_COMBINAZIONE});
  t.riga(4, {40, 41, 42, 43, 44, 45, FINE_COMBINAZIONE, 46, 47, 48, 49, 50, 51, FINE_COMBINAZIONE});
  std::vector<std::int16_t> lunga;
  for (int c = 14; c <= 26; ++c) lunga.push_back(static_cast<std::int16_t>(c));
  lunga.push_back(FINE_COMBINAZIONE);
  for (int c = 27; c <= 31; ++c) lunga.push_back(static_cast<std::int16_t>(c));
  lunga.push_back(FINE_COMBINAZIONE);
  t.riga(3, lunga);  // 20 positions: its last card reaches x 578 over the column
  Rimescola(t.gc);
  const auto& d = t.tk.disegni;
  const auto dopo = [&d](float y, float x) {
    for (std::size_t i = 0; i < d.size(); ++i) {
      if (d[i].tipo == Disegno::Tipo::riquadro_pieno && d[i].y == y && d[i].x == x) return i;
    }
    return d.size();
  };
  const std::size_t dorso = dopo(252.875F, 520);  // the blue back's erase box
  const std::size_t messaggio = dopo(390, 350);
  ASSERT_LT(dorso, messaggio);
  ASSERT_LT(messaggio, d.size());
  int colonna4 = 0, striscia3_dopo_la_colonna = 0, striscia1 = 0;
  for (std::size_t i = dorso; i < messaggio; ++i) {
    if (d[i].tipo != Disegno::Tipo::immagine) continue;
    if (d[i].archivio == Archivio::cartao) ++colonna4;
    if (d[i].archivio == Archivio::carta && d[i].y == 147.25F && colonna4 == 12) ++striscia3_dopo_la_colonna;
  }
  for (std::size_t i = messaggio; i < d.size(); ++i) {
    if (d[i].tipo == Disegno::Tipo::immagine && d[i].archivio == Archivio::carta && d[i].y == 358.5F) ++striscia1;
  }
  EXPECT_EQ(colonna4, 12);
  EXPECT_EQ(striscia3_dopo_la_colonna, 18);
  EXPECT_EQ(striscia1, 3);
}

}  // namespace
}  // namespace gavorello
