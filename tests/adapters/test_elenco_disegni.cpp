// The window's list of what was painted since the last clearing: what an
// opaque painting drops, which earlier print a reprint replaces, and the bound.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "window/qt/elenco_disegni.h"

namespace gavorello {
namespace {

using Tipo = OperazioneTavolo::Tipo;

OperazioneTavolo box(QRectF area, bool opaca = true) {
  OperazioneTavolo o;
  o.tipo = Tipo::riquadro;
  o.area = area;
  o.opaca = opaca;
  return o;
}

OperazioneTavolo stampa(const std::string& testo, float x, float y, Colore c = {0, 192, 0}, float punti = 8,
                        const std::string& font = "Arial") {
  OperazioneTavolo o;
  o.tipo = Tipo::testo;
  o.testo = testo;
  o.x1 = x;
  o.y1 = y;
  o.colore = c;
  o.punti = punti;
  o.font = font;
  o.campo_l = 800;
  o.campo_a = 600;
  o.area = QRectF(x / 800, y / 600, 0.05, 0.02);
  return o;
}

struct CasoCopertura {
  const char* nome;
  OperazioneTavolo prima, dopo;
  bool resta;  // the first one is still in the list

  friend void PrintTo(const CasoCopertura& c, std::ostream* os) { *os << c.nome; }
};

class Copertura : public ::testing::TestWithParam<CasoCopertura> {};

TEST_P(Copertura, UnaPitturaOpacaToglieSoloCioCheCopreTutto) {
  const CasoCopertura& c = GetParam();
  ElencoDisegni e;
  e.aggiungi(c.prima);
  e.aggiungi(c.dopo);
  ASSERT_EQ(e.operazioni().size(), c.resta ? 2U : 1U);
  EXPECT_EQ(e.operazioni().back().area, c.dopo.area);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Copertura,
    ::testing::Values(
        CasoCopertura{"riquadro_coperto_tutto", box({0.1, 0.1, 0.1, 0.1}), box({0.05, 0.05, 0.3, 0.3}), false},
        CasoCopertura{"stesso_riquadro", box({0.1, 0.1, 0.1, 0.1}), box({0.1, 0.1, 0.1, 0.1}), false},
        CasoCopertura{"testo_coperto", stampa("NORD", 80, 60), box({0, 0, 0.5, 0.5}), false},
        CasoCopertura{"coperto_in_parte", box({0.1, 0.1, 0.2, 0.2}), box({0.15, 0.05, 0.3, 0.3}), true},
        CasoCopertura{"sopra_una_cornice", box({0.1, 0.1, 0.1, 0.1}), box({0, 0, 0.5, 0.5}, false), true},
        CasoCopertura{"sotto_un_testo", box({0.1, 0.1, 0.01, 0.01}), stampa("X", 70, 50), true}),
    [](const auto& i) { return std::string(i.param.nome); });

struct CasoRistampa {
  const char* nome;
  OperazioneTavolo nuova;
  bool sostituisce;

  friend void PrintTo(const CasoRistampa& c, std::ostream* os) { *os << c.nome; }
};

class Ristampa : public ::testing::TestWithParam<CasoRistampa> {};

// The earlier print of the same text, font, size and place is found whatever
// was painted after it; the colour does not matter.
TEST_P(Ristampa, TrovaSoloLaStessaStampaNelloStessoPosto) {
  const CasoRistampa& c = GetParam();
  ElencoDisegni e;
  e.aggiungi(box({0, 0, 1, 1}));
  e.aggiungi(stampa("NORD", 370, 124.25F));
  e.aggiungi(box({0.45, 0.2, 0.1, 0.1}, false));  // a frame over part of it
  const auto trovata = e.stampa_uguale(c.nuova);
  EXPECT_EQ(trovata.has_value(), c.sostituisce);
  if (trovata) {
    EXPECT_EQ(*trovata, 1U);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Ristampa,
    ::testing::Values(CasoRistampa{"altro_colore", stampa("NORD", 370, 124.25F, {255, 255, 255}), true},
                      CasoRistampa{"stesso_colore", stampa("NORD", 370, 124.25F), true},
                      CasoRistampa{"altro_testo", stampa("SUD", 370, 124.25F), false},
                      CasoRistampa{"altro_posto", stampa("NORD", 370, 125), false},
                      CasoRistampa{"altra_misura", stampa("NORD", 370, 124.25F, {0, 192, 0}, 10), false},
                      CasoRistampa{"altro_font", stampa("NORD", 370, 124.25F, {0, 192, 0}, 8, "Times"), false}),
    [](const auto& i) { return std::string(i.param.nome); });

// Past its bound the list gives up (the window then stretches the picture on a
// resize) until the next clearing of the whole drawing.
TEST(ElencoDisegni, OltreIlLimiteSiArrendeFinoAllaProssimaCancellazione) {
  ElencoDisegni e;
  for (std::size_t i = 0; i <= ElencoDisegni::MASSIMO; ++i)
    e.aggiungi(stampa("A", static_cast<float>(i % 800), static_cast<float>(i / 800)));
  EXPECT_FALSE(e.completo());
  EXPECT_TRUE(e.vuoto());
  e.aggiungi(box({0, 0, 0.1, 0.1}));
  EXPECT_TRUE(e.vuoto());

  e.svuota({0, 112, 0});
  EXPECT_TRUE(e.completo());
  e.aggiungi(box({0, 0, 0.1, 0.1}));
  EXPECT_EQ(e.operazioni().size(), 1U);
  EXPECT_EQ(e.sfondo().g, 112);
}

}  // namespace
}  // namespace gavorello
