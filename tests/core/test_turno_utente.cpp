#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/carte.h"
#include "engine/controlli.h"
#include "engine/turno_utente.h"
#include "support/carte_per_nome.h"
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

struct CasoCalata {
  const char* nome;
  std::string gia_in_riga;     // the row's melds before, taken from the other seats' hands
  std::vector<int> selezione;  // hand positions
  int riga;                    // 1 own, 3 partner's
  float x;                     // the press on the row: an attach names the meld under it
  bool accettata;
  friend void PrintTo(const CasoCalata& c, std::ostream* os) { *os << c.nome; }
};

class CalataDellUtente : public ::testing::TestWithParam<CasoCalata> {};

// Refused silently, the hand keeping its cards; or taken, each card laid
// taking a position of the row, and a new meld one more for its separator.
TEST_P(CalataDellUtente, PresaSeLaRigaHaPostoAltrimentiRifiutataInSilenzio) {
  const CasoCalata& c = GetParam();
  PartitaDiProva p;
  p.in_gioco();
  std::vector<std::int16_t> combinazione;
  for (const std::int16_t codice : carte(c.gia_in_riga)) {
    if (codice != FINE_COMBINAZIONE) {
      combinazione.push_back(codice);
      continue;
    }
    p.metti_in_riga(c.riga, combinazione);
    combinazione.clear();
  }
  const StatoTavolo prima = p.st;
  const int beep = p.tk.beep_suonati;
  p.azione(PESCA_TALLONE);
  for (const int pos : c.selezione) p.azione(SELEZIONA, p.x_carta(pos));
  p.azione(c.riga == 1 ? CALA_PROPRIE : CALA_COMPAGNO, c.x);
  EXPECT_FALSE(gioca(p));
  const int n = static_cast<int>(c.selezione.size());
  if (c.accettata) {
    EXPECT_EQ(p.st.ntavolo[c.riga], prima.ntavolo[c.riga] + (n == 1 ? 1 : n + 1));
    EXPECT_EQ(p.st.ncarte[1], 14 - n);
  } else {
    EXPECT_EQ(p.st.ntavolo[c.riga], prima.ntavolo[c.riga]);
    EXPECT_EQ(p.st.tavolo[c.riga], prima.tavolo[c.riga]);
    EXPECT_EQ(p.st.ncarte[1], 14);
    EXPECT_EQ(p.tk.beep_suonati, beep);
    EXPECT_TRUE(p.tk.messaggi.empty());
  }
  for (int k = 1; k <= p.st.ncarte[1]; ++k) EXPECT_LT(p.st.carte[1][k], SEGNO_SELEZIONE) << "marks gone";
  EXPECT_EQ(verifica_tavolo(p.st, true), "");  // mid-turn: the drawn card not yet discarded
}

// Rows that a lay fills to their last position (a new meld of three fits in
// a row of 26 positions at most, an attach in one of 29), and rows one longer.
const std::string kVentisei = "AD 2D 3D 4D | 6D 7D 8D 9D | JD QD KD | AC 2C 3C | 5C 6C 7C | 9C 10C JC |";
const std::string kVentisette = "AD 2D 3D 4D | 6D 7D 8D 9D | JD QD KD | AC 2C 3C 4C | 6C 7C 8C | 10C JC QC |";
const std::string kVentinove = "AD 2D 3D 4D | 6D 7D 8D | 10D JD QD | AC 2C 3C | 5C 6C 7C | 9C 10C JC | KD KC KS |";
const std::string kTrenta = "AD 2D 3D 4D | 6D 7D 8D 9D | AC 2C 3C | 5C 6C 7C | 9C 10C JC | AS 2S 3S | KD KC KS |";

// The hand holds the hearts Ace to King in positions 1 to 13. A row's
// position c is painted from X 290 + 12 (c - 1), a card 60 wide, each card
// over the one before: a press at 608 lies on position 27, in both rows a
// card of the set of Kings.
INSTANTIATE_TEST_SUITE_P(
    Calate, CalataDellUtente,
    ::testing::Values(CasoCalata{"due_carte", "", {1, 2}, 1, 300, false},
                      CasoCalata{"due_carte_al_compagno", "AC 2C 3C | 5C 6C 7C |", {1, 2}, 3, 300, false},
                      CasoCalata{"una_carta_su_riga_vuota", "", {1}, 1, 300, false},
                      CasoCalata{"tre_carte_su_riga_di_ventisei", kVentisei, {1, 2, 3}, 3, 300, true},
                      CasoCalata{"tre_carte_su_riga_di_ventisette", kVentisette, {1, 2, 3}, 3, 300, false},
                      CasoCalata{"attacco_su_riga_di_ventinove", kVentinove, {13}, 1, 608, true},
                      CasoCalata{"attacco_su_riga_piena", kTrenta, {13}, 1, 608, false}),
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
