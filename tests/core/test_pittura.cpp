#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/serie.h"
#include "support/tavolo_di_prova.h"
#include "window/pittura.h"

namespace gavorello {
namespace {

// One layout of the table and where things must land with it.
struct Misure {
  const char* nome;
  float cx, cy, W, H;
  std::int16_t d;
  float x_prima;   // card 1 of seats 1 and 3
  float passo;     // the fan step
  float y_mano;    // seat 1, and its raised card
  float y_alzata;
  float fine_mano;  // right edge of a 14-card hand
  Riquadro box1, box3, box2, box4;
  float x_dorsi4;   // seat 2's column lies at x = 20
  float y_colonna;  // card 1 of seats 2 and 4
  float x_nome, y_nome1, y_nome3;
  float x_nome2, x_nome4, y_lettera1;  // letter k lies (k - 1) * 18 lower

  friend void PrintTo(const Misure& m, std::ostream* os) { *os << m.nome; }
};

// At the design size, and at another size and centre where every design number would be wrong.
const Misure kProgetto{"progetto", 400, 300, 60, 94.25F, 3, 250, 20, 485.75F, 460.75F, 570,
                       {250, 460.75F, 570, 580}, {250, 19, 570, 114.25F},
                       {0, 150, 114.25F, 585}, {685.75F, 150, 780, 585},
                       685.75F, 150, 370, 464.9F, 124.25F, 124.25F, 667.75F, 268};
const Misure kAltra{"altra", 410, 290, 72, 100, 4, 275, 18, 460, 435, 581,
                    {275, 435, 581, 560}, {275, 19, 581, 120},
                    {0, 155, 120, 551}, {700, 155, 800, 551},
                    700, 155, 374, 438, 130, 130, 682, 258};


struct Tavolo : TavoloDiProva {
  explicit Tavolo(const Misure& m = kProgetto) : TavoloDiProva({m.cx, m.cy, m.W, m.H, m.d}) {
    st.nomi[1] = "TU";
    st.nomi[2] = "OVEST";
    st.nomi[3] = "NORD";
    st.nomi[4] = "EST";
  }
};

class Disposizioni : public ::testing::TestWithParam<Misure> {};

// --- The user's hand ------------------------------------------------------------------

TEST_P(Disposizioni, LaManoDelGiocatoreConLaCartaSelezionataAlzata) {
  const Misure m = GetParam();
  Tavolo t(m);
  // Fourteen cards of both decks; card 5 is deck B's 8 of hearts, selected.
  t.mano(1, {1, 14, 27, 40, SEGNO_SELEZIONE + 60, 66, 79, 92, 13, 26, 39, 52, 104, 53});
  const std::vector<int> facce{1, 14, 27, 40, 8, 14, 27, 40, 13, 26, 39, 52, 52, 1};
  ridisegno_carte(t.g);

  ASSERT_FALSE(t.tk.disegni.empty());
  riquadro_atteso(t.tk.disegni.front(), m.box1);
  // The names come before the cards, so a raised card covers the seat-1 name.
  ASSERT_EQ(t.tk.disegni[1].tipo, Disegno::Tipo::testo);
  EXPECT_EQ(t.tk.disegni.back().tipo, Disegno::Tipo::immagine);

  const auto carte = t.di(Disegno::Tipo::immagine);
  ASSERT_EQ(carte.size(), 14U);
  for (int i = 1; i <= 14; ++i) {
    SCOPED_TRACE("carta " + std::to_string(i));
    const float y = i == 5 ? m.y_alzata : m.y_mano;
    immagine_attesa(carte[static_cast<std::size_t>(i - 1)], Archivio::carta, facce[static_cast<std::size_t>(i - 1)],
                    m.x_prima + static_cast<float>(i - 1) * m.passo, y, m.W, m.H);
  }
  EXPECT_NEAR(m.y_mano - m.y_alzata, 25, TOLLERANZA);
  EXPECT_NEAR(carte.back().x + carte.back().w, m.fine_mano, TOLLERANZA);  // the box's right edge
  EXPECT_EQ(t.di(Disegno::Tipo::riquadro_pieno).size(), 1U);
}

TEST(ManoDelGiocatore, VuotaDipingeSoloIlRiquadroEINomi) {
  Tavolo t;
  ridisegno_carte(t.g);
  ASSERT_FALSE(t.tk.disegni.empty());
  riquadro_atteso(t.tk.disegni.front(), kProgetto.box1);
  EXPECT_TRUE(t.di(Disegno::Tipo::immagine).empty());
  EXPECT_EQ(t.di(Disegno::Tipo::riquadro_pieno).size(), 1U);
  EXPECT_EQ(t.di(Disegno::Tipo::testo).size(), 2U + 5U + 3U);  // TU, NORD, then OVEST and EST by letter
}

// --- Card backs of the computer seats ----------------------------------------------------------

TEST_P(Disposizioni, IDorsiDeiTrePostiDelComputer) {
  const Misure m = GetParam();
  // Alternating decks: odd positions blue (deck A), even ones red (deck B).
  std::vector<std::int16_t> mano;
  for (std::int16_t i = 1; i <= 14; ++i) mano.push_back(static_cast<std::int16_t>(i % 2 == 1 ? i : i + 52));

  struct Posto {
    std::uint8_t trn;
    Riquadro box;
    Archivio archivio;
    float x1, y1, dx, dy, w, h;  // card 1 and the step from card to card
  };
  const Posto posti[] = {
      {2, m.box2, Archivio::dorsoo, 20, m.y_colonna, 0, m.passo, m.H, m.W},
      {3, m.box3, Archivio::dorsov, m.x_prima, 20, m.passo, 0, m.W, m.H},
      {4, m.box4, Archivio::dorsoo, m.x_dorsi4, m.y_colonna, 0, m.passo, m.H, m.W},
  };
  for (const Posto& p : posti) {
    SCOPED_TRACE("posto " + std::to_string(p.trn));
    Tavolo t(m);
    t.mano(p.trn, mano);
    ridisegno_dorsi(t.g, p.trn);
    ASSERT_EQ(t.tk.disegni.size(), 15U);  // the box, then the backs; no names
    riquadro_atteso(t.tk.disegni.front(), p.box);
    for (int i = 1; i <= 14; ++i) {
      SCOPED_TRACE("carta " + std::to_string(i));
      const auto k = static_cast<float>(i - 1);
      immagine_attesa(t.tk.disegni[static_cast<std::size_t>(i)], p.archivio, i % 2 == 1 ? 0 : 1, p.x1 + k * p.dx,
                      p.y1 + k * p.dy, p.w, p.h);
    }
  }
}

// A column that shrank to a card or two leaves no old backs above its clearing
// box, and the top box covers the backs down to their lower edge.
TEST(DorsiDeiComputer, IRiquadriCopronoTuttiIDorsiDiUnaManoPiena) {
  for (const Misure& m : {kProgetto, kAltra}) {
    for (const std::uint8_t trn : {2, 3, 4}) {
      SCOPED_TRACE(std::string(m.nome) + " posto " + std::to_string(trn));
      Tavolo t(m);
      t.mano(trn, std::vector<std::int16_t>(14, 7));
      ridisegno_dorsi(t.g, trn);
      const Disegno box = t.tk.disegni.front();
      for (const Disegno& d : t.di(Disegno::Tipo::immagine)) {
        EXPECT_GE(d.x, std::min(box.x, box.w) - TOLLERANZA);
        EXPECT_GE(d.y, std::min(box.y, box.h) - TOLLERANZA);
        EXPECT_LE(d.x + d.w, std::max(box.x, box.w) + TOLLERANZA);
        EXPECT_LE(d.y + d.h, std::max(box.y, box.h) + TOLLERANZA);
      }
    }
  }
}

// --- Names -----------------------------------------------------------------------------------------

struct Testo {
  std::string testo;
  float x, y;
};

TEST_P(Disposizioni, INomiNellOrdine1324EQuelliDiLatoUnaLetteraPerRiga) {
  const Misure m = GetParam();
  Tavolo t(m);
  t.tk.imposta_font("Arial");  // as the dealer choice leaves it
  Posiziona_Players(t.g);

  const float l = 18;  // 8 points + 10
  const std::vector<Testo> attesi{
      {"TU", m.x_nome, m.y_nome1},
      {"NORD", m.x_nome, m.y_nome3},
      {"O", m.x_nome2, m.y_lettera1},
      {"V", m.x_nome2, m.y_lettera1 + l},
      {"E", m.x_nome2, m.y_lettera1 + 2 * l},
      {"S", m.x_nome2, m.y_lettera1 + 3 * l},
      {"T", m.x_nome2, m.y_lettera1 + 4 * l},
      {"E", m.x_nome4, m.y_lettera1},
      {"S", m.x_nome4, m.y_lettera1 + l},
      {"T", m.x_nome4, m.y_lettera1 + 2 * l},
  };
  ASSERT_EQ(t.tk.disegni.size(), attesi.size());  // names only: nothing is cleared
  for (std::size_t i = 0; i < attesi.size(); ++i) {
    const Disegno& d = t.tk.disegni[i];
    SCOPED_TRACE(attesi[i].testo + " n. " + std::to_string(i));
    ASSERT_EQ(d.tipo, Disegno::Tipo::testo);
    EXPECT_EQ(d.testo, attesi[i].testo);
    EXPECT_NEAR(d.x, attesi[i].x, TOLLERANZA);
    EXPECT_NEAR(d.y, attesi[i].y, TOLLERANZA);
    EXPECT_EQ(d.font, "Arial");
    EXPECT_FLOAT_EQ(d.dimensione, 8);
  }
}

INSTANTIATE_TEST_SUITE_P(Misure, Disposizioni, ::testing::Values(kProgetto, kAltra),
                         [](const auto& i) { return std::string(i.param.nome); });

// A side name is printed a character to a line: a letter of two, three or
// four bytes stays whole, and a byte that is no UTF-8 takes a line of its own.
struct CasoLettere {
  const char* nome;
  std::string testo;
  std::vector<std::string> lettere;

  friend void PrintTo(const CasoLettere& c, std::ostream* os) { *os << c.nome; }
};

class LettereDiLato : public ::testing::TestWithParam<CasoLettere> {};

TEST_P(LettereDiLato, UnaRigaPerCarattere) {
  const CasoLettere c = GetParam();
  Tavolo t;
  t.st.nomi[2] = c.testo;
  Posiziona_Players(t.g);
  std::vector<std::string> lettere;
  std::vector<float> y;
  for (const Disegno& d : t.di(Disegno::Tipo::testo)) {
    if (d.x != kProgetto.x_nome2) continue;
    lettere.push_back(d.testo);
    y.push_back(d.y);
  }
  EXPECT_EQ(lettere, c.lettere);
  for (std::size_t k = 0; k < y.size(); ++k) {
    EXPECT_NEAR(y[k], kProgetto.y_lettera1 + 18.0F * static_cast<float>(k), TOLLERANZA) << "line " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Nomi, LettereDiLato,
    ::testing::Values(CasoLettere{"accentate", "NICOLÒ", {"N", "I", "C", "O", "L", "Ò"}},
                      CasoLettere{"greche_e_cirilliche", "ΖΩΉЖЁ", {"Ζ", "Ω", "Ή", "Ж", "Ё"}},
                      CasoLettere{"di_tre_e_quattro_byte", "李€𐐀A", {"李", "€", "𐐀", "A"}},
                      CasoLettere{"byte_spaiati", "A\x80" "B\xc3\xa9\xbf", {"A", "\x80", "B", "\xc3\xa9", "\xbf"}},
                      CasoLettere{"sequenze_tronche", "\xe2\x82" "Z\xf0\x90\x90", {"\xe2", "\x82", "Z", "\xf0", "\x90", "\x90"}},
                      CasoLettere{"forma_troppo_lunga", "\xc0\xafO", {"\xc0", "\xaf", "O"}}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST(Nomi, SetteLettereDiLatoArrivanoA376) {
  Tavolo t;
  t.st.nomi[4] = "ANTONIO";
  Posiziona_Players(t.g);
  std::vector<float> y4;
  for (const Disegno& d : t.di(Disegno::Tipo::testo)) {
    if (d.x == kProgetto.x_nome4) y4.push_back(d.y);
  }
  ASSERT_EQ(y4.size(), 7U);
  EXPECT_NEAR(y4.back(), 376, TOLLERANZA);  // seven letters reach y = 376
}

struct CasoColori {
  const char* nome;
  std::uint8_t turno;
  std::uint8_t azione;
  int bianco;  // the seat whose name is white, 0 for none

  friend void PrintTo(const CasoColori& c, std::ostream* os) { *os << c.nome; }
};

class ColoriDeiNomi : public ::testing::TestWithParam<CasoColori> {};

TEST_P(ColoriDeiNomi, BiancoSoloIlPostoDiTurno) {
  const CasoColori c = GetParam();
  Tavolo t;
  t.st.turno = c.turno;
  t.st.azione = c.azione;
  Posiziona_Players(t.g);
  for (const Disegno& d : t.di(Disegno::Tipo::testo)) {
    const int posto = d.testo == "TU"                ? 1
                      : d.testo == "NORD"            ? 3
                      : d.x == kProgetto.x_nome2     ? 2
                                                     : 4;
    SCOPED_TRACE(d.testo + " del posto " + std::to_string(posto));
    EXPECT_EQ(d.colore, posto == c.bianco ? BIANCO : VERDE_NOMI);
  }
  // The short texts of play are printed in the colour seat 4's name left.
  EXPECT_EQ(t.tk.colore_testo(), c.bianco == 4 ? BIANCO : VERDE_NOMI);
  EXPECT_EQ(accessi_fuori_limite(), 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Turni, ColoriDeiNomi,
    ::testing::Values(CasoColori{"turno1", 1, NESSUNA_AZIONE, 1}, CasoColori{"turno2_scarto", 2, SCARTA, 2},
                      CasoColori{"turno3", 3, SELEZIONA, 3}, CasoColori{"turno4", 4, NESSUNA_AZIONE, 4},
                      CasoColori{"attesa_mazzo", 3, ATTESA_MAZZO, 0}, CasoColori{"turno0", 0, NESSUNA_AZIONE, 0},
                      CasoColori{"turno5", 5, NESSUNA_AZIONE, 0}),
    [](const auto& i) { return std::string(i.param.nome); });

// --- Bad input -------------------------------------------------------------------------------------

TEST(PitturaFuoriLimite, NienteFuoriDaiVettori) {
  Tavolo t;
  for (const std::uint8_t trn : {0, 1, 5, 255}) ridisegno_dorsi(t.g, trn);
  EXPECT_TRUE(t.tk.disegni.empty());  // seat 1 shows faces, and no other seat exists

  // A count beyond the hand's 14 positions, and a stray 0 in the hand.
  t.mano(1, std::vector<std::int16_t>(14, 5));
  t.st.carte[1][3] = 0;
  t.st.ncarte[1] = 200;
  t.st.ncarte[3] = 200;
  ridisegno_carte(t.g);
  ridisegno_dorsi(t.g, 3);
  EXPECT_EQ(t.di(Disegno::Tipo::immagine).size(), 13U);
  EXPECT_EQ(accessi_fuori_limite(), 0U);
}

}  // namespace
}  // namespace gavorello
