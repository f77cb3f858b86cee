#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/carte.h"
#include "engine/controlli.h"
#include "engine/turno_utente.h"
#include "support/partita_di_prova.h"

namespace gavorello {
namespace {

// Plays the user's turn with the scripted actions; true when the turn ended
// by itself (false: it was still waiting when the script ran out).
bool gioca(PartitaDiProva& p) {
  p.tk.limite_inattivita_ms = 60'000;
  try {
    Gioco1(p.g);
  } catch (const Uscita&) {
    return false;
  }
  return true;
}

std::vector<std::int16_t> mano(const StatoTavolo& st) {
  return std::vector<std::int16_t>(st.carte[1].begin() + 1, st.carte[1].begin() + 1 + st.ncarte[1]);
}

TEST(Gioco1, PescaDalPozzoUnaVoltaSolaEScarta) {
  DispositivoFinto onda;
  PartitaDiProva p(onda);
  p.in_gioco();
  p.azione(PESCA_POZZO);
  p.azione(PESCA_TALLONE);  // a second draw is ignored
  p.azione(PESCA_POZZO);
  p.azione(SCARTA, p.x_carta(3));
  ASSERT_TRUE(gioca(p));
  EXPECT_EQ(p.st.ncarte[1], 13);
  EXPECT_EQ(p.st.cima_tallone, 54);
  EXPECT_EQ(p.st.npozzo, 1);
  // The hand stays in dealing order until the discard orders it: the third
  // card is the 3 of hearts.
  EXPECT_EQ(p.st.pozzo[1], 3);
  EXPECT_EQ(verifica_tavolo(p.st, false), "");
  EXPECT_EQ(std::count(onda.comandi.begin(), onda.comandi.end(), "Play"), 2);  // draw and discard
  EXPECT_EQ(p.tk.intervalli_timer, std::vector<int>{1300});  // only the discard's pause
  EXPECT_EQ(accessi_fuori_limite(), 0U);
}

TEST(Gioco1, LaCartaPescataSiMostraInFondoFuoriOrdine) {
  PartitaDiProva p;
  p.in_gioco();
  p.azione(PESCA_TALLONE);
  EXPECT_FALSE(gioca(p));
  EXPECT_EQ(p.st.pescato, VERO);
  EXPECT_EQ(p.st.carte[1][14], 54);
  EXPECT_EQ(p.st.cima_tallone, 55);
  const auto figure = p.di(Disegno::Tipo::immagine);
  ASSERT_FALSE(figure.empty());
  immagine_attesa(figure[0], Archivio::carta, 2, 510, 485.75F, 60, 94.25F);  // position 14's place
  immagine_attesa(figure[1], Archivio::dorsov, 1, 400, 252.875F, 60, 94.25F);
  EXPECT_EQ(figure.back().indice, 2);  // the repainted hand ends with the drawn card
}

TEST(Gioco1, PescareLUltimaCartaDelPozzoODelTalloneLasciaIlPostoVuoto) {
  for (const std::uint8_t fonte : {PESCA_POZZO, PESCA_TALLONE}) {
    PartitaDiProva p;
    p.in_gioco();
    if (fonte == PESCA_TALLONE) {
      // The last stock card: the rest of the stock went to the pile.
      p.st.cima_tallone = 104;
      for (int i = 2; i <= 51; ++i) p.st.pozzo[i] = static_cast<std::int16_t>(52 + i);
      p.st.npozzo = 51;
    }
    p.azione(fonte);
    EXPECT_FALSE(gioca(p));
    const auto box = p.di(Disegno::Tipo::riquadro_pieno);
    ASSERT_FALSE(box.empty());
    if (fonte == PESCA_POZZO) {
      EXPECT_EQ(p.st.npozzo, 0);
      riquadro_atteso(box[0], {340, 252.875F, 400, 347.125F});
    } else {
      EXPECT_EQ(p.st.cima_tallone, 104);
      riquadro_atteso(box[0], {400, 252.875F, 460, 347.125F});
    }
  }
}

TEST(Gioco1, SelezioneAlternataEScartoCheAnnullaLaSelezione) {
  PartitaDiProva p;
  p.in_gioco();
  p.azione(PESCA_POZZO);
  p.azione(SELEZIONA, p.x_carta(2));
  p.azione(SELEZIONA, p.x_carta(5));
  p.azione(SELEZIONA, p.x_carta(5));  // toggled off again
  p.azione(SCARTA, p.x_carta(1));     // cards selected: only clears the selection
  EXPECT_FALSE(gioca(p));
  EXPECT_EQ(p.st.ncarte[1], 14);
  for (int k = 1; k <= 14; ++k) EXPECT_LT(p.st.carte[1][k], SEGNO_SELEZIONE);
  EXPECT_EQ(p.st.npozzo, 0);
  EXPECT_EQ(p.st.nselezionate, 0);
}

TEST(Gioco1, PrimaDiPescareLoScartoELeCalateNonFannoNulla) {
  PartitaDiProva p;
  p.in_gioco();
  const StatoTavolo prima = p.st;
  p.azione(SCARTA, p.x_carta(1));
  p.azione(CALA_PROPRIE, 300);
  p.azione(CALA_COMPAGNO, 300);
  p.azione(NOMI_CONFERMATI);  // no move: never a draw
  EXPECT_FALSE(gioca(p));
  EXPECT_EQ(mano(p.st), mano(prima));
  EXPECT_EQ(p.st.npozzo, 1);
  EXPECT_EQ(p.st.cima_tallone, 54);
  EXPECT_EQ(p.st.pescato, FALSO);
}

struct CasoRifiuto {
  const char* nome;
  std::vector<int> selezione;  // hand positions
  int riga;                    // 1 own, 3 partner's
  int gia_in_riga;             // positions the row already uses
  friend void PrintTo(const CasoRifiuto& c, std::ostream* os) { *os << c.nome; }
};

class Rifiuti : public ::testing::TestWithParam<CasoRifiuto> {};

TEST_P(Rifiuti, RifiutataInSilenzioLaManoResta) {
  const CasoRifiuto& c = GetParam();
  PartitaDiProva p;
  p.in_gioco();
  // A row of melds of three, each three cards and a separator, taken from
  // the other seats' hands.
  for (int pos = 0, carta = 27; pos + 4 <= c.gia_in_riga; pos += 4, carta += 3) {
    const auto k = static_cast<std::int16_t>(carta);
    p.metti_in_riga(c.riga, {k, static_cast<std::int16_t>(k + 1), static_cast<std::int16_t>(k + 2)});
  }
  const StatoTavolo prima = p.st;
  const int beep = p.tk.beep_suonati;
  p.azione(PESCA_TALLONE);
  for (const int pos : c.selezione) p.azione(SELEZIONA, p.x_carta(pos));
  p.azione(c.riga == 1 ? CALA_PROPRIE : CALA_COMPAGNO, 300);
  EXPECT_FALSE(gioca(p));
  EXPECT_EQ(p.st.ntavolo[c.riga], prima.ntavolo[c.riga]);
  EXPECT_EQ(p.st.tavolo[c.riga], prima.tavolo[c.riga]);
  EXPECT_EQ(p.st.ncarte[1], 14);
  for (int k = 1; k <= 14; ++k) EXPECT_LT(p.st.carte[1][k], SEGNO_SELEZIONE) << "marks gone";
  EXPECT_EQ(p.tk.beep_suonati, beep);
  EXPECT_TRUE(p.tk.messaggi.empty());
  EXPECT_EQ(verifica_tavolo(p.st, true), "");  // mid-turn: the drawn card not yet discarded
}

INSTANTIATE_TEST_SUITE_P(Calate, Rifiuti,
                         ::testing::Values(CasoRifiuto{"due_carte", {1, 2}, 1, 0},
                                           CasoRifiuto{"due_carte_al_compagno", {1, 2}, 3, 8},
                                           CasoRifiuto{"una_carta_su_riga_vuota", {1}, 1, 0},
                                           CasoRifiuto{"tre_carte_che_non_stanno_nella_riga", {1, 2, 3}, 3, 28}),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(Gioco1, LoScartoCheRiempieIlPozzoRimescola) {
  PartitaDiProva p;
  p.in_gioco();
  // 51 cards on the pile, the last stock card at 104.
  for (int i = 2; i <= 51; ++i) p.st.pozzo[i] = static_cast<std::int16_t>(52 + i);
  p.st.npozzo = 51;
  p.st.cima_tallone = 104;
  p.azione(PESCA_TALLONE);
  p.azione(SCARTA, p.x_carta(14));  // past the fan: still the last card
  ASSERT_TRUE(gioca(p));
  EXPECT_EQ(p.st.npozzo, 1);
  EXPECT_EQ(p.st.cima_tallone, 54);
  EXPECT_EQ(p.tk.intervalli_timer, (std::vector<int>{1300, 1300, 3900, 13000, 3900}));
  EXPECT_EQ(verifica_tavolo(p.st, false), "");
}

TEST(Gioco1, IlSuggerimentoPescareSparisceQuandoSiPesca) {
  PartitaDiProva p;
  p.in_gioco();
  p.st.pescare_mostrato = true;
  p.st.pescare_x1 = 40;
  p.st.pescare_y1 = 500;
  p.st.pescare_x2 = 90;
  p.st.pescare_y2 = 512;
  p.azione(PESCA_POZZO);
  EXPECT_FALSE(gioca(p));
  EXPECT_FALSE(p.st.pescare_mostrato);
  const auto box = p.di(Disegno::Tipo::riquadro_pieno);
  ASSERT_GE(box.size(), 2U);
  riquadro_atteso(box[1], {40, 500, 90, 512});
}

TEST(Gioco1, CalataAccettataNellaPropriaRigaENellaRigaDelCompagno) {
  DispositivoFinto onda;
  PartitaDiProva p(onda);
  p.in_gioco();  // seat 1 holds the hearts Ace .. King in dealing order
  p.azione(PESCA_TALLONE);
  for (const std::int16_t c : {1, 2, 3}) p.azione_sulla_carta(SELEZIONA, c);
  p.azione(CALA_PROPRIE, 300);
  // The 4, 5 and 6 into the partner's row.
  for (const std::int16_t c : {4, 5, 6}) p.azione_sulla_carta(SELEZIONA, c);
  p.azione(CALA_COMPAGNO, 300);
  // The King attached before the Ace of A 2 3: the press on that meld's band.
  p.azione_sulla_carta(SELEZIONA, 13);
  p.azione(CALA_PROPRIE, 320);
  EXPECT_FALSE(gioca(p));

  EXPECT_EQ(p.st.ntavolo[1], 5);
  EXPECT_EQ(p.st.tavolo[1][1], 13);
  EXPECT_EQ(p.st.tavolo[1][2], 1);
  EXPECT_EQ(p.st.tavolo[1][4], 3);
  EXPECT_EQ(p.st.ntavolo[3], 4);
  EXPECT_EQ(p.st.tavolo[3][1], 4);
  EXPECT_EQ(p.st.ncarte[1], 7);
  EXPECT_EQ(p.st.carte[1][1], 12);  // the hand is ordered, highest first
  // The draw and the two lays into the own row sound; the partner's row beeps
  // and pauses instead.
  EXPECT_EQ(std::count(onda.comandi.begin(), onda.comandi.end(), "Play"), 3);
  EXPECT_EQ(p.tk.beep_suonati, 1);
  EXPECT_EQ(p.tk.intervalli_timer, std::vector<int>{2600});
  EXPECT_EQ(verifica_tavolo(p.st, true), "");
  EXPECT_EQ(accessi_fuori_limite(), 0U);
}

TEST(Gioco1, ChiCalaTuttaLaManoFinisceIlTurnoSenzaScartare) {
  PartitaDiProva p;
  p.in_gioco();
  p.metti_in_riga(3, {4, 5, 6});
  p.metti_in_riga(3, {7, 8, 9});
  p.metti_in_riga(3, {10, 11, 12, 13});
  // Seat 1 keeps the Ace and the 2 of hearts; the 3 is the pile's top.
  std::swap(p.st.carte[1][3], p.st.pozzo[1]);
  p.st.carte[2][14] = p.st.carte[1][3];
  p.st.ncarte[2] = 14;
  p.st.carte[1][3] = 0;
  p.st.ncarte[1] = 2;
  ASSERT_EQ(verifica_tavolo(p.st, false), "");
  p.azione(PESCA_POZZO);
  for (const int pos : {1, 2, 3}) p.azione(SELEZIONA, p.x_carta(pos));
  p.azione(CALA_PROPRIE, 300);
  ASSERT_TRUE(gioca(p));
  EXPECT_EQ(p.st.ncarte[1], 0);
  EXPECT_EQ(p.st.npozzo, 0);
  EXPECT_EQ(verifica_tavolo(p.st, true), "");
}

}  // namespace
}  // namespace gavorello
