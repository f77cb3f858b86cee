#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/serie.h"
#include "support/firma_disegni.h"
#include "support/tavolo_di_prova.h"
#include "window/pittura.h"
#include "window/righe.h"

namespace gavorello {
namespace {

// One layout of the table and where the rows and the reveal must land with it.
struct Misure {
  const char* nome;
  float cx, cy, W, H;
  std::int16_t d;
  float x0;      // position 1 of the strips of seats 1 and 3
  float quinto;  // room of one position of a row, W / 5
  float y1, y3;  // the strips
  float ancora2, ancora4, y0;  // the turned columns: anchor x, and the anchor y of position 1
  Riquadro box2, box4;
  // The reveal, where the backs lay: the fan step; seat 2's first card's
  // anchor (it is turned); seat 3's and seat 4's first card's corner; the
  // boxes of the backs, cleared first.
  float passo;
  float ancora_scoperte2, y_scoperte2;
  float x_scoperte3;
  float x_scoperte4, y_lati;
  Riquadro dorsi2, dorsi3, dorsi4;

  friend void PrintTo(const Misure& m, std::ostream* os) { *os << m.nome; }
};

const Misure kProgetto{"progetto", 400, 300, 60, 94.25F, 3, 290, 12, 358.5F, 147.25F, 238.5F, 655.75F, 150,
                       {144.25F, 150, 238.5F, 470}, {561.5F, 150, 655.75F, 470},
                       20, 114.25F, 210, 250, 685.75F, 150,
                       {0, 150, 114.25F, 585}, {250, 19, 570, 114.25F}, {685.75F, 150, 780, 585}};
const Misure kAltra{"altra", 410, 290, 72, 100, 4, 300, 14.4F, 327, 153, 250, 670, 155,
                    {150, 155, 250, 443}, {570, 155, 670, 443},
                    18, 120, 227, 275, 700, 155,
                    {0, 155, 120, 551}, {275, 19, 581, 120}, {700, 155, 800, 551}};

constexpr std::int16_t FINE = FINE_COMBINAZIONE;

struct Tavolo : TavoloDiProva {
  explicit Tavolo(const Misure& m = kProgetto) : TavoloDiProva({m.cx, m.cy, m.W, m.H, m.d}) {}
};

// A run of hearts 5 6 7 and a set of eights, the first of deck B (code 60, face 8).
const std::vector<std::int16_t> kRiga{5, 6, 7, FINE, 60, 21, 34, FINE};
struct Posizione {
  int c;
  int faccia;
};
const std::vector<Posizione> kCarteDellaRiga{{1, 5}, {2, 6}, {3, 7}, {5, 8}, {6, 21}, {7, 34}};

class DisposizioniRighe : public ::testing::TestWithParam<Misure> {};

// --- Meld rows -------------------------------------------------------------------------------------

TEST_P(DisposizioniRighe, LeStrisceDeiPosti1E3DipinteSenzaCancellareNulla) {
  const Misure m = GetParam();
  for (const std::uint8_t trn : {1, 3}) {
    SCOPED_TRACE("posto " + std::to_string(trn));
    Tavolo t(m);
    t.riga(trn, kRiga);
    calo_carte(t.g, trn);
    // Nothing cleared: the separators only leave a gap of one position.
    ASSERT_EQ(t.tk.disegni.size(), kCarteDellaRiga.size());
    for (std::size_t i = 0; i < kCarteDellaRiga.size(); ++i) {
      const Posizione p = kCarteDellaRiga[i];
      SCOPED_TRACE("posizione " + std::to_string(p.c));
      immagine_attesa(t.tk.disegni[i], Archivio::carta, p.faccia, m.x0 + static_cast<float>(p.c - 1) * m.quinto,
                      trn == 1 ? m.y1 : m.y3, m.W, m.H);
    }
  }
}

TEST_P(DisposizioniRighe, LeColonneDeiPosti2E4GirateDi180Gradi) {
  const Misure m = GetParam();
  for (const std::uint8_t trn : {2, 4}) {
    SCOPED_TRACE("posto " + std::to_string(trn));
    Tavolo t(m);
    t.riga(trn, kRiga);
    calo_carte(t.g, trn);
    ASSERT_EQ(t.tk.disegni.size(), 1 + kCarteDellaRiga.size());
    riquadro_atteso(t.tk.disegni.front(), trn == 2 ? m.box2 : m.box4);
    for (std::size_t i = 0; i < kCarteDellaRiga.size(); ++i) {
      const Posizione p = kCarteDellaRiga[i];
      SCOPED_TRACE("posizione " + std::to_string(p.c));
      // Negative sizes: the card reaches up and to the left of its anchor.
      immagine_attesa(t.tk.disegni[i + 1], Archivio::cartao, p.faccia, trn == 2 ? m.ancora2 : m.ancora4,
                      m.y0 + static_cast<float>(p.c - 1) * m.quinto, -m.H, -m.W);
    }
  }
}

TEST(Righe, UnPostoCheNonHaApertoHaSoloIlRiquadroSeDiLato) {
  for (const std::uint8_t trn : {1, 2, 3, 4}) {
    SCOPED_TRACE("posto " + std::to_string(trn));
    Tavolo t;
    calo_carte(t.g, trn);
    const bool di_lato = trn == 2 || trn == 4;
    EXPECT_EQ(t.tk.disegni.size(), di_lato ? 1U : 0U);
    if (di_lato) riquadro_atteso(t.tk.disegni.front(), trn == 2 ? kProgetto.box2 : kProgetto.box4);
  }
}

// Two runs joined: the strip loses a separator and must not leave its old last card's edge showing.
struct CasoAccorciata {
  const char* nome;
  const Misure* m;
  std::uint8_t trn;
  Riquadro striscia;  // exactly what the old last card leaves beyond the new one

  friend void PrintTo(const CasoAccorciata& c, std::ostream* os) { *os << c.nome; }
};

class RigaAccorciata : public ::testing::TestWithParam<CasoAccorciata> {};

TEST_P(RigaAccorciata, CancellaSoloLaStrisciaRimastaOltreLaNuovaFine) {
  const CasoAccorciata c = GetParam();
  Tavolo t(*c.m);
  t.riga(c.trn, {2, 3, 4, FINE, 5, 6, 7, FINE});
  calo_carte(t.g, c.trn);
  t.riga(c.trn, {2, 3, 4, 5, 6, 7, FINE});
  t.tk.svuota_disegni();
  calo_carte(t.g, c.trn);

  ASSERT_EQ(t.di(Disegno::Tipo::riquadro_pieno).size(), 1U);
  riquadro_atteso(t.tk.disegni.front(), c.striscia);  // cleared before the row is painted
  const auto carte = t.di(Disegno::Tipo::immagine);
  ASSERT_EQ(carte.size(), 6U);
  EXPECT_NEAR(carte.back().x + carte.back().w, c.striscia.x1, TOLLERANZA);  // up to the new end, no further
}

INSTANTIATE_TEST_SUITE_P(
    Posti, RigaAccorciata,
    ::testing::Values(CasoAccorciata{"progetto_posto1", &kProgetto, 1, {410, 358.5F, 422, 452.75F}},
                      CasoAccorciata{"progetto_posto3", &kProgetto, 3, {410, 147.25F, 422, 241.5F}},
                      CasoAccorciata{"altra_posto1", &kAltra, 1, {444, 327, 458.4F, 427}},
                      CasoAccorciata{"altra_posto3", &kAltra, 3, {444, 153, 458.4F, 253}}),
    [](const auto& i) { return std::string(i.param.nome); });

// A long strip that gets shorter beside seat 4's meld column (at the design
// size from x = 561.5, reaching up to y = 90 and down to y = 498) or its backs
// (from x = 685.75): the clearing stops where seat 4's places begin.
// A strip that got shorter beside seat 4's places (its meld column, full
// here, and its thirteen backs): what its old last card leaves is cleared, and
// whatever of seat 4's lay there is painted again under the strip.
struct CasoAccantoAlPosto4 {
  const char* nome;
  const Misure* m;
  std::uint8_t trn;
  int prima, dopo;    // cards in the strip before and after
  Riquadro cancella;  // what the old last card leaves beyond the new one
  bool colonna4, dorsi4;  // painted again

  friend void PrintTo(const CasoAccantoAlPosto4& c, std::ostream* os) { *os << c.nome; }
};

class StrisciaAccantoAlPosto4 : public ::testing::TestWithParam<CasoAccantoAlPosto4> {};

std::vector<std::int16_t> carte_e_fine(int n) {
  std::vector<std::int16_t> v;
  for (int c = 1; c <= n; ++c) v.push_back(static_cast<std::int16_t>(c));
  v.push_back(FINE);
  return v;
}

TEST_P(StrisciaAccantoAlPosto4, RidipingeSottoCioCheCancella) {
  const CasoAccantoAlPosto4 c = GetParam();
  Tavolo t(*c.m);
  std::vector<std::int16_t> colonna;
  for (int k = 0; k < 6; ++k) {
    for (int v = 1; v <= 4; ++v) colonna.push_back(static_cast<std::int16_t>(52 + 13 * (k % 4) + v));
    colonna.push_back(FINE);
  }
  t.riga(4, colonna);  // six melds of four: 30 positions
  t.mano(4, std::vector<std::int16_t>(13, 60));
  t.riga(c.trn, c.prima >= 30 ? carte_e_fine(29) : carte_e_fine(c.prima));
  if (c.prima >= 30) t.st.tavolo[c.trn][30] = 30;  // thirty cards fill the row
  calo_carte(t.g, c.trn);
  t.riga(c.trn, carte_e_fine(c.dopo));
  t.tk.svuota_disegni();
  calo_carte(t.g, c.trn);

  const auto riquadri = t.di(Disegno::Tipo::riquadro_pieno);
  ASSERT_EQ(riquadri.size(), 1U);
  riquadro_atteso(riquadri.front(), c.cancella);
  // Seat 4's places first, in their order, then the strip over them.
  const std::string f = firma(t.tk.disegni);
  std::string attesa = "R";
  if (c.dorsi4) attesa += volte(13, 'w');
  if (c.colonna4) attesa += volte(24, 'o');
  attesa += volte(static_cast<std::size_t>(c.dopo), 'c');
  EXPECT_EQ(f, attesa);
}

INSTANTIATE_TEST_SUITE_P(
    Lunghezze, StrisciaAccantoAlPosto4,
    ::testing::Values(
        CasoAccantoAlPosto4{"progetto_posto3_da18a17_lontana", &kProgetto, 3, 18, 17,
                            Riquadro{542, 147.25F, 554, 241.5F}, false, false},
        CasoAccantoAlPosto4{"progetto_posto1_da19a18_sulla_colonna", &kProgetto, 1, 19, 18,
                            Riquadro{554, 358.5F, 566, 452.75F}, true, false},
        CasoAccantoAlPosto4{"progetto_posto3_da20a19_sulla_colonna", &kProgetto, 3, 20, 19,
                            Riquadro{566, 147.25F, 578, 241.5F}, true, false},
        CasoAccantoAlPosto4{"progetto_posto1_da30a28_fino_ai_dorsi", &kProgetto, 1, 30, 28,
                            Riquadro{674, 358.5F, 698, 452.75F}, false, true},
        CasoAccantoAlPosto4{"altra_posto3_da15a14_sulla_colonna", &kAltra, 3, 15, 14,
                            Riquadro{559.2F, 153, 573.6F, 253}, true, false}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST(RigaCheCambia, UnaRigaCheCresceOSiRidipingeUgualeNonCancellaNulla) {
  Tavolo t;
  t.riga(1, {2, 3, 4, FINE});
  calo_carte(t.g, 1);
  t.riga(1, {2, 3, 4, FINE, 5, 6, 7, FINE});
  calo_carte(t.g, 1);
  calo_carte(t.g, 1);
  EXPECT_TRUE(t.di(Disegno::Tipo::riquadro_pieno).empty());
}

// A new hand clears the drawing and empties the rows; the names are printed at
// the deal. The first, short row of the new hand clears nothing of the table.
TEST(RigaCheCambia, UnaNuovaManoDimenticaLeRigheDellaPrecedente) {
  Tavolo t;
  t.riga(3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, FINE, 14, 15, 16, FINE});
  calo_carte(t.g, 3);

  t.st.ntavolo.riempi(0);
  t.tk.cancella();
  Posiziona_Players(t.g);
  t.riga(3, {40, 41, 42, FINE});
  t.tk.svuota_disegni();
  calo_carte(t.g, 3);
  EXPECT_TRUE(t.di(Disegno::Tipo::riquadro_pieno).empty());
  EXPECT_EQ(t.di(Disegno::Tipo::immagine).size(), 3U);
}

TEST(Righe, UnaRigaPienaDi30PosizioniENessunaLetturaFuoriLimite) {
  Tavolo t;
  std::vector<std::int16_t> piena;
  for (std::int16_t c = 1; c <= 30; ++c) piena.push_back(c);
  for (const std::uint8_t trn : {1, 2}) t.riga(trn, piena);
  calo_carte(t.g, 1);
  const auto carte = t.di(Disegno::Tipo::immagine);
  ASSERT_EQ(carte.size(), 30U);
  EXPECT_NEAR(carte.back().x + carte.back().w, 698, TOLLERANZA);
  t.tk.svuota_disegni();
  calo_carte(t.g, 2);
  EXPECT_NEAR(t.di(Disegno::Tipo::immagine).back().y, 498, TOLLERANZA);

  // A count beyond the row's 30 positions, and seats that do not exist.
  t.tk.svuota_disegni();
  t.st.ntavolo[1] = 200;
  t.st.ntavolo[2] = 200;
  calo_carte(t.g, 1);
  calo_carte(t.g, 2);
  EXPECT_EQ(t.di(Disegno::Tipo::immagine).size(), 60U);
  t.tk.svuota_disegni();
  for (const std::uint8_t trn : {0, 5, 255}) calo_carte(t.g, trn);
  EXPECT_TRUE(t.tk.disegni.empty());
  EXPECT_EQ(accessi_fuori_limite(), 0U);
}

// --- The end-of-hand reveal ------------------------------------------------------------------------------

struct Atteso {
  Riquadro area;
  Archivio archivio;
  int faccia;
  float x, y, w, h;
};

// A seat's faces, where its backs lay; its backs' box is cleared first.
std::vector<Atteso> scoperte_attese(const Misure& m, int posto, const std::vector<int>& facce) {
  std::vector<Atteso> v;
  for (std::size_t n = 0; n < facce.size(); ++n) {
    const float s = static_cast<float>(n) * m.passo;
    const int f = facce[n];
    const Riquadro box = posto == 2 ? m.dorsi2 : posto == 3 ? m.dorsi3 : m.dorsi4;
    if (posto == 2) {
      v.push_back({box, Archivio::cartao, f, m.ancora_scoperte2, m.y_scoperte2 + s, -m.H, -m.W});
    } else if (posto == 3) {
      v.push_back({box, Archivio::carta, f, m.x_scoperte3 + s, 20, m.W, m.H});
    } else {
      v.push_back({box, Archivio::cartao, f, m.x_scoperte4, m.y_lati + s, m.H, m.W});
    }
  }
  return v;
}

// Per seat: its box, then its faces in order.
void verifica_scoperte(const Tavolo& t, const std::vector<Atteso>& attese) {
  std::size_t i = 0;
  for (std::size_t a = 0; a < attese.size(); ++a) {
    SCOPED_TRACE("carta scoperta n. " + std::to_string(a + 1));
    const bool nuovo_posto = a == 0 || attese[a].area.x1 != attese[a - 1].area.x1;
    if (nuovo_posto) {
      ASSERT_LT(i, t.tk.disegni.size());
      riquadro_atteso(t.tk.disegni[i++], attese[a].area);
    }
    ASSERT_LT(i, t.tk.disegni.size());
    const Atteso& x = attese[a];
    immagine_attesa(t.tk.disegni[i++], x.archivio, x.faccia, x.x, x.y, x.w, x.h);
  }
  EXPECT_EQ(i, t.tk.disegni.size());
}

TEST_P(DisposizioniRighe, LeManiDelComputerScoperteNeiPosti2_3_4) {
  const Misure m = GetParam();
  Tavolo t(m);
  t.mano(1, {9, 10});  // already face up: not repainted
  t.mano(2, {1, 66});
  t.mano(3, {14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 104});
  t.mano(4, {53, 30, 31});
  scopro_carte(t.g);

  std::vector<Atteso> attese = scoperte_attese(m, 2, {1, 14});
  for (int p = 3; p <= 4; ++p) {
    const auto altre = p == 3 ? scoperte_attese(m, 3, {14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 52})
                              : scoperte_attese(m, 4, {1, 30, 31});
    attese.insert(attese.end(), altre.begin(), altre.end());
  }
  verifica_scoperte(t, attese);
}

INSTANTIATE_TEST_SUITE_P(Misure, DisposizioniRighe, ::testing::Values(kProgetto, kAltra),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(ScoproCarte, IlPostoCheHaChiusoVieneSaltato) {
  for (const std::uint8_t chiude : {2, 3, 4}) {
    SCOPED_TRACE("chiude il posto " + std::to_string(chiude));
    Tavolo t;
    std::vector<Atteso> attese;
    for (int p = 2; p <= 4; ++p) {
      if (p == chiude) continue;
      t.mano(p, {7, 8});
      const auto a = scoperte_attese(kProgetto, p, {7, 8});
      attese.insert(attese.end(), a.begin(), a.end());
    }
    scopro_carte(t.g);
    verifica_scoperte(t, attese);
  }
}

TEST(ScoproCarte, UnaManoDi14CarteArrivaAiBordiAttesi) {
  Tavolo t;
  for (int p = 2; p <= 4; ++p) t.mano(p, std::vector<std::int16_t>(14, 33));
  t.st.ncarte[2] = 200;  // a count beyond the hand's 14 positions
  scopro_carte(t.g);
  const auto carte = t.di(Disegno::Tipo::immagine);
  ASSERT_EQ(carte.size(), 42U);
  // Where fourteen backs end: seat 2's anchor is the card's lower edge.
  EXPECT_NEAR(carte[13].y, 470, TOLLERANZA);
  EXPECT_NEAR(carte[27].x + carte[27].w, 570, TOLLERANZA);
  EXPECT_NEAR(carte[41].y + carte[41].h, 470, TOLLERANZA);
  EXPECT_EQ(accessi_fuori_limite(), 0U);
}

}  // namespace
}  // namespace gavorello
