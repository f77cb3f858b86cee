// Scoring a hand from the meld rows and the cards left in the hands, and the
// score table painted over its panel.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/punteggio.h"
#include "engine/serie.h"
#include "support/tavolo_di_prova.h"

namespace gavorello {
namespace {

using Codici = std::vector<std::int16_t>;

constexpr Colore VERDE_PANNELLO{0, 192, 0};

// Card codes: suit 1 hearts .. 4 spades, value 1 Ace .. 13 King; deck B adds 52.
constexpr std::int16_t carta(int seme, int valore) { return static_cast<std::int16_t>((seme - 1) * 13 + valore); }
constexpr std::int16_t mazzo_b(std::int16_t codice) { return static_cast<std::int16_t>(codice + 52); }

// n cards of one suit from value `da` up; past the King it goes on from the
// Ace, in the second deck.
Codici scala(int seme, int da, int n) {
  Codici v;
  for (int i = 0; i < n; ++i) {
    const int valore = da + i;
    v.push_back(valore <= 13 ? carta(seme, valore) : mazzo_b(carta(seme, valore - 13)));
  }
  return v;
}

// One card of `valore` in each of the given suits.
Codici gruppo(int valore, std::vector<int> semi) {
  Codici v;
  for (const int s : semi) v.push_back(carta(s, valore));
  return v;
}

// A seat at the end of a hand: its melds in the order laid (none = not
// opened) and the cards left in its hand (none = the closer).
struct Posto {
  std::vector<Codici> combinazioni;
  Codici mano;
};

const Codici kTreCarte{carta(1, 13), carta(2, 5), carta(3, 1)};  // 10 + 5 + 15 = 30 points

struct CasoPunti {
  const char* nome;
  std::array<Posto, 4> posti;  // seats 1..4
  int coppia1;
  int coppia2;
  friend void PrintTo(const CasoPunti& c, std::ostream* os) { *os << c.nome; }
};

struct FineMano : TavoloDiProva {
  FineMano() : TavoloDiProva({400, 300, 60, 94.25F, 3}) { st.fattore_velocita = 0.5F; }

  void prepara(const std::array<Posto, 4>& posti) {
    for (int s = 1; s <= 4; ++s) {
      const Posto& p = posti[static_cast<std::size_t>(s - 1)];
      Codici riga_posto;
      for (const Codici& c : p.combinazioni) {
        riga_posto.insert(riga_posto.end(), c.begin(), c.end());
        riga_posto.push_back(FINE_COMBINAZIONE);
      }
      riga(s, riga_posto);
      mano(s, p.mano);
    }
  }
};

class Punteggio : public ::testing::TestWithParam<CasoPunti> {};

TEST_P(Punteggio, OgniCoppiaRiceveIPuntiDelleSueRigheMenoLeCarteInMano) {
  const CasoPunti& c = GetParam();
  FineMano t;
  t.prepara(c.posti);
  t.st.nmano = 1;
  risultato(t.g);
  EXPECT_EQ(t.st.punti[1][1], c.coppia1);
  EXPECT_EQ(t.st.punti[2][1], c.coppia2);
  EXPECT_EQ(t.st.totale[1], c.coppia1);
  EXPECT_EQ(t.st.totale[2], c.coppia2);
  EXPECT_EQ(accessi_fuori_limite(), 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Righe, Punteggio,
    ::testing::Values(
        // Seat 3 never opened: its 14 cards count nothing.
        CasoPunti{"chi_non_ha_aperto_non_conta",
                  {Posto{{gruppo(13, {1, 2, 3})}, {}}, Posto{{}, kTreCarte}, Posto{{}, scala(4, 1, 14)},
                   Posto{{}, kTreCarte}},
                  30, 0},
        CasoPunti{"scala_di_sette_dall_otto_all_asso",
                  {Posto{{scala(1, 8, 7)}, {}}, Posto{{scala(2, 2, 6)}, {}}, Posto{{}, kTreCarte},
                   Posto{{}, kTreCarte}},
                  150, 40},
        // Both seats opened, the closer among them: all the melds, less the partner's hand.
        CasoPunti{"scala_di_sei_e_tris_meno_la_mano_del_compagno",
                  {Posto{{scala(1, 2, 6), gruppo(13, {1, 2, 3})}, {}}, Posto{{}, kTreCarte},
                   Posto{{gruppo(1, {1, 2, 4})}, {carta(1, 13), carta(2, 2)}}, Posto{{}, kTreCarte}},
                  40 + 30 + 45 - 15, 0},
        CasoPunti{"scala_di_quattordici_per_cinque",
                  {Posto{{scala(3, 1, 14)}, {}}, Posto{{}, kTreCarte}, Posto{{}, kTreCarte}, Posto{{}, kTreCarte}},
                  650, 0},
        // Fourteen cards of one suit, the values twice over: still five times.
        CasoPunti{"quattordici_di_un_seme_qualsiasi",
                  {Posto{{}, kTreCarte}, Posto{{[] {
                                              Codici v = scala(2, 2, 7);
                                              for (const std::int16_t k : scala(2, 2, 7)) v.push_back(mazzo_b(k));
                                              return v;
                                            }()},
                                           {}},
                   Posto{{}, kTreCarte}, Posto{{}, kTreCarte}},
                  0, 500},
        CasoPunti{"scala_di_quindici_per_due",
                  {Posto{{}, kTreCarte}, Posto{{}, kTreCarte}, Posto{{}, kTreCarte},
                   Posto{{scala(4, 1, 15)}, {}}},
                  0, 270},
        CasoPunti{"poker_per_due_tris_semplice",
                  {Posto{{gruppo(1, {1, 2, 3, 4}), gruppo(13, {1, 2, 3})}, {}},
                   Posto{{gruppo(5, {4, 3, 2, 1})}, {carta(1, 9)}}, Posto{{}, kTreCarte},
                   Posto{{gruppo(13, {1, 2, 3, 4})}, {carta(2, 1)}}},
                  120 + 30, 40 - 10 + 80 - 15},
        // Closer 1, partner 3 whose last meld has 13 cards: seat 1's points are
        // doubled with seat 3's melds, and seat 3's hand comes off afterwards.
        CasoPunti{"tredici_del_compagno_al_posto_tre",
                  {Posto{{gruppo(13, {1, 2, 3})}, {}}, Posto{{}, kTreCarte},
                   Posto{{scala(2, 1, 13)}, {carta(1, 13), carta(1, 5)}}, Posto{{}, kTreCarte}},
                  (30 + 230) * 2 - 15, 0},
        // Closer 3, partner 1: only seat 1's melds are doubled; its hand comes
        // off, then seat 3's melds are added plain.
        CasoPunti{"tredici_del_compagno_al_posto_uno",
                  {Posto{{scala(2, 1, 13)}, {carta(1, 13), carta(1, 5)}}, Posto{{}, kTreCarte},
                   Posto{{gruppo(13, {1, 2, 3})}, {}}, Posto{{}, kTreCarte}},
                  230 * 2 - 15 + 30, 0},
        CasoPunti{"tredici_del_compagno_al_posto_quattro",
                  {Posto{{}, kTreCarte}, Posto{{gruppo(5, {1, 2, 3})}, {}}, Posto{{}, kTreCarte},
                   Posto{{gruppo(1, {1, 2, 4}), scala(3, 1, 13)}, {carta(2, 9)}}},
                  0, (15 + 45 + 230) * 2 - 10},
        CasoPunti{"tredici_non_ultima_non_raddoppia",
                  {Posto{{gruppo(13, {1, 2, 3})}, {}}, Posto{{}, kTreCarte},
                   Posto{{scala(2, 1, 13), gruppo(5, {1, 2, 3})}, {carta(1, 13)}}, Posto{{}, kTreCarte}},
                  30 + 230 + 15 - 10, 0},
        // The closer's own 13, and the other partnership's: plain run values.
        CasoPunti{"tredici_in_un_altra_riga_non_raddoppia",
                  {Posto{{scala(1, 1, 13)}, {}}, Posto{{scala(2, 1, 13)}, {carta(3, 13)}}, Posto{{}, kTreCarte},
                   Posto{{scala(3, 1, 13)}, {carta(4, 1)}}},
                  230, 230 - 10 + 230 - 15},
        // Two seats without cards: the higher one closes, so seat 1 is its partner.
        CasoPunti{"due_posti_senza_carte",
                  {Posto{{scala(1, 1, 13)}, {}}, Posto{{}, kTreCarte}, Posto{{gruppo(13, {1, 2, 3})}, {}},
                   Posto{{}, kTreCarte}},
                  230 * 2 + 30, 0},
        CasoPunti{"mano_negativa",
                  {Posto{{gruppo(13, {1, 2, 3})}, {}}, Posto{{gruppo(5, {1, 2, 3})}, scala(1, 6, 8)},
                   Posto{{gruppo(2, {1, 2, 3})}, {carta(1, 1), carta(2, 1), carta(4, 1)}},
                   Posto{{}, kTreCarte}},
                  30 + 15 - 45, 15 - 80}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST(Punteggio, SiSommaAlFoglioEAiTotaliSenzaPassareIlLimite) {
  FineMano t;
  t.prepara({Posto{{gruppo(13, {1, 2, 3})}, {}}, Posto{{gruppo(5, {1, 2, 3})}, scala(4, 6, 8)}, Posto{{}, kTreCarte},
             Posto{{}, kTreCarte}});
  t.st.nmano = 4;
  t.st.punti[1][3] = 200;
  t.st.punti[2][3] = -40;
  t.st.totale[1] = 1400;
  t.st.totale[2] = std::numeric_limits<std::int16_t>::min() + 10;
  risultato(t.g);
  EXPECT_EQ(t.st.punti[1][4], 30);
  EXPECT_EQ(t.st.punti[2][4], 15 - 80);
  EXPECT_EQ(t.st.punti[1][3], 200);  // earlier hands stay as they were
  EXPECT_EQ(t.st.totale[1], 1430);
  EXPECT_EQ(t.st.totale[2], std::numeric_limits<std::int16_t>::min());
  EXPECT_EQ(accessi_fuori_limite(), 0U);
}

// --- The panel and the score table -----------------------------------------------------------

TEST(PannelloPunti, SiAllargaDallaLineaDiMezzoDopoUnaPausa) {
  FineMano t;
  t.st.centro_x = 410;
  t.st.centro_y = 290;
  t.prepara({Posto{{}, {}}, Posto{{}, kTreCarte}, Posto{{}, kTreCarte}, Posto{{}, kTreCarte}});
  t.st.nmano = 1;
  risultato(t.g);

  const auto& d = t.tk.disegni;
  ASSERT_GE(d.size(), 1U + 134U);
  EXPECT_EQ(d[0].tipo, Disegno::Tipo::linea);
  EXPECT_EQ(d[0].colore, VERDE_PANNELLO);
  EXPECT_FLOAT_EQ(d[0].x, 410);
  EXPECT_FLOAT_EQ(d[0].y, 160);
  EXPECT_FLOAT_EQ(d[0].w, 410);
  EXPECT_FLOAT_EQ(d[0].h, 400);
  EXPECT_EQ(t.tk.intervalli_timer, std::vector<int>{1300});
  // k = 1, 4, .., 199: to the left, then to the right, from the centre line.
  for (int passo = 0; passo < 67; ++passo) {
    const float k = static_cast<float>(1 + 3 * passo);
    for (int lato = 0; lato < 2; ++lato) {
      SCOPED_TRACE("k " + std::to_string(1 + 3 * passo) + (lato == 0 ? " sinistra" : " destra"));
      const Disegno& r = d[1 + 2 * static_cast<std::size_t>(passo) + static_cast<std::size_t>(lato)];
      ASSERT_EQ(r.tipo, Disegno::Tipo::riquadro_pieno);
      EXPECT_EQ(r.colore, VERDE_PANNELLO);
      EXPECT_FLOAT_EQ(r.x, 410);
      EXPECT_FLOAT_EQ(r.y, 160);
      EXPECT_FLOAT_EQ(r.w, lato == 0 ? 410 - k : 410 + k);
      EXPECT_FLOAT_EQ(r.h, 400);
    }
  }
  EXPECT_EQ(t.tk.disegni_di(Disegno::Tipo::riquadro_pieno).size(), 134U);
}

struct Riga {
  Colore colore;
  std::string sinistra;
  std::string destra;
};

struct CasoTabella {
  const char* nome;
  float cx, cy;
  float dimensione;         // the font size the names painting left
  std::vector<int> punti1;  // the sheet before the last hand, which scores 30 to 0
  std::vector<int> punti2;
  int totale1, totale2;     // totals before the last hand
  std::vector<Riga> righe;
  friend void PrintTo(const CasoTabella& c, std::ostream* os) { *os << c.nome; }
};

class TabellaPunti : public ::testing::TestWithParam<CasoTabella> {};

TEST_P(TabellaPunti, StampaIntestazioneManiETotali) {
  const CasoTabella& c = GetParam();
  FineMano t;
  t.st.centro_x = c.cx;
  t.st.centro_y = c.cy;
  t.st.nomi_coppie[1] = "ANNA-CARLO";
  t.st.nomi_coppie[2] = "BRUNO-DORA";
  const int mani_prima = static_cast<int>(c.punti1.size());
  for (int i = 1; i <= mani_prima; ++i) {
    t.st.punti[1][i] = static_cast<std::int16_t>(c.punti1[static_cast<std::size_t>(i - 1)]);
    t.st.punti[2][i] = static_cast<std::int16_t>(c.punti2[static_cast<std::size_t>(i - 1)]);
  }
  t.st.totale[1] = static_cast<std::int16_t>(c.totale1);
  t.st.totale[2] = static_cast<std::int16_t>(c.totale2);
  t.st.nmano = static_cast<std::uint16_t>(mani_prima + 1);
  t.prepara({Posto{{gruppo(13, {1, 2, 3})}, {}}, Posto{{}, kTreCarte}, Posto{{}, kTreCarte}, Posto{{}, kTreCarte}});
  t.tk.imposta_font("Arial");
  t.tk.imposta_dimensione_font(c.dimensione);
  t.tk.imposta_colore_testo(VERDE_NOMI);
  risultato(t.g);

  const auto testi = t.di(Disegno::Tipo::testo);
  ASSERT_EQ(testi.size(), 2 * c.righe.size());
  const float riga = t.tk.altezza_riga();
  const float dimensione = testi.front().dimensione;
  for (std::size_t j = 0; j < c.righe.size(); ++j) {
    SCOPED_TRACE("riga " + std::to_string(j));
    const Disegno& s = testi[2 * j];
    const Disegno& d = testi[2 * j + 1];
    EXPECT_EQ(s.testo, c.righe[j].sinistra);
    EXPECT_EQ(d.testo, c.righe[j].destra);
    EXPECT_FLOAT_EQ(s.x, c.cx - 180);
    EXPECT_FLOAT_EQ(d.x, c.cx + 90);
    EXPECT_NEAR(s.y, c.cy - 125 + static_cast<float>(j) * riga, TOLLERANZA);
    EXPECT_FLOAT_EQ(d.y, s.y);
    for (const Disegno* p : {&s, &d}) {
      EXPECT_EQ(p->colore, c.righe[j].colore);
      EXPECT_EQ(p->font, "Arial");
      EXPECT_FLOAT_EQ(p->dimensione, dimensione);
    }
  }
  // Twelve lines always fit the panel; a font that fits keeps its size.
  EXPECT_LE(c.cy - 125 + 12 * riga, c.cy + 110 + TOLLERANZA);
  if (c.dimensione <= 8) {
    EXPECT_FLOAT_EQ(dimensione, c.dimensione);
  } else {
    EXPECT_LT(dimensione, c.dimensione);
  }
  EXPECT_EQ(t.tk.colore_testo(), BIANCO);
  // The text lies over the finished panel.
  EXPECT_EQ(t.tk.disegni[t.tk.disegni.size() - testi.size() - 1].tipo, Disegno::Tipo::riquadro_pieno);
}

const Riga kIntestazione{BLU, "Game    ANNA-CARLO", "BRUNO-DORA"};

INSTANTIATE_TEST_SUITE_P(
    Fogli, TabellaPunti,
    ::testing::Values(
        CasoTabella{"tre_mani",
                    400, 300, 8,
                    {150, -85},
                    {-20, 1230},
                    65, 1210,
                    {kIntestazione,
                     {BIANCO, " 1      150 ", "-20 "},
                     {BIANCO, " 2     -85 ", " 1230 "},
                     {BIANCO, " 3      30 ", " 0 "},
                     {NERO, "       95 ", " 1210 "}}},
        // The sheet goes on past ten hands; the table lists the last ten.
        CasoTabella{"dodici_mani",
                    410, 290, 8,
                    {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, -5},
                    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                    545, 0,
                    {kIntestazione,
                     {BIANCO, " 3      30 ", " 0 "},
                     {BIANCO, " 4      40 ", " 0 "},
                     {BIANCO, " 5      50 ", " 0 "},
                     {BIANCO, " 6      60 ", " 0 "},
                     {BIANCO, " 7      70 ", " 0 "},
                     {BIANCO, " 8      80 ", " 0 "},
                     {BIANCO, " 9      90 ", " 0 "},
                     {BIANCO, " 10      100 ", " 0 "},
                     {BIANCO, " 11     -5 ", " 0 "},
                     {BIANCO, " 12      30 ", " 0 "},
                     {NERO, "       575 ", " 0 "}}},
        // A font too large for twelve lines is made smaller to fit.
        CasoTabella{"font_troppo_grande",
                    400, 300, 30,
                    {1, 2, 3, 4, 5, 6, 7, 8, 9},
                    {-1, -2, -3, -4, -5, -6, -7, -8, -9},
                    45, -45,
                    {kIntestazione,
                     {BIANCO, " 1      1 ", "-1 "},
                     {BIANCO, " 2      2 ", "-2 "},
                     {BIANCO, " 3      3 ", "-3 "},
                     {BIANCO, " 4      4 ", "-4 "},
                     {BIANCO, " 5      5 ", "-5 "},
                     {BIANCO, " 6      6 ", "-6 "},
                     {BIANCO, " 7      7 ", "-7 "},
                     {BIANCO, " 8      8 ", "-8 "},
                     {BIANCO, " 9      9 ", "-9 "},
                     {BIANCO, " 10      30 ", " 0 "},
                     {NERO, "       75 ", "-45 "}}}),
    [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace gavorello
