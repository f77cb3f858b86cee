// Painting through the Qt window: where boxes, pictures and text land in the
// table picture for a given client size, and what survives a resize.
#include <gtest/gtest.h>

#include <ostream>

#include <QImage>
#include <QMainWindow>
#include <cmath>
#include <limits>

#include "test_qt_registro.h"
#include "window/qt/qt_toolkit.h"

namespace gavorello {
namespace {

using prova::sbriga_eventi;

// A back colour for the picture tests, so that any pixel the card leaves unchanged can be told
// apart.
constexpr Colore MAGENTA{255, 0, 255};

QRgb rgb(Colore c) { return qRgb(c.r, c.g, c.b); }

// The pixels that differ from the back colour.
QRect area_dipinta(const QImage& img, Colore sfondo) {
  // A union of one-pixel rectangles: the bounding box of every changed pixel, empty when none
  // changed.
  QRect r;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) != rgb(sfondo)) r |= QRect(x, y, 1, 1);
  return r;
}

class QtDisegno : public ::testing::Test {
 protected:
  void SetUp() override {
    tk.finestra().show();
    sbriga_eventi();
  }

  // Sets the client size, checks that the window and the table picture both took it, then spans
  // 800 x 600 units over it.
  void client(QSize s) {
    tk.ridimensiona_client(s);
    ASSERT_EQ(tk.dimensione_client(), s);
    ASSERT_EQ(tk.immagine_tavolo().size(), s);  // one pixel per pixel offscreen
    tk.imposta_scala(LARGHEZZA_LOGICA, ALTEZZA_LOGICA);
  }

  QtToolkit tk;
};

TEST_F(QtDisegno, AllaCreazioneIlTavoloEArgentoEIlClientHaLaMisuraDiProgetto) {
  EXPECT_EQ(tk.dimensione_client(), QSize(1024, 779));
  EXPECT_EQ(tk.finestra().windowTitle(), QStringLiteral("Dravonte - Gavorello"));
  EXPECT_EQ(tk.colore_sfondo(), ARGENTO);
  const QImage img = tk.immagine_tavolo();
  EXPECT_EQ(img.pixel(0, 0), rgb(ARGENTO));
  EXPECT_EQ(img.pixel(img.width() - 1, img.height() - 1), rgb(ARGENTO));
  EXPECT_EQ(tk.font(), "MS Sans Serif");
  EXPECT_FLOAT_EQ(tk.dimensione_font(), 7.8F);
  EXPECT_FALSE(tk.timer_attivo());
  EXPECT_EQ(tk.intervallo_timer(), 1000);
}

// Two corners in units and the pixel rectangle they must fill.
struct CasoRiquadro {
  QSize client;
  float x1, y1, x2, y2;
  QRect atteso;
  friend void PrintTo(const CasoRiquadro& c, std::ostream* os) { *os << c.client.width() << "x" << c.client.height(); }
};

class QtScala : public QtDisegno, public ::testing::WithParamInterface<CasoRiquadro> {};

// X and Y are scaled separately; corners may come in any order.
TEST_P(QtScala, UnRiquadroCambiaEsattamenteIPixelAttesi) {
  const CasoRiquadro& c = GetParam();
  client(c.client);
  tk.imposta_colore_sfondo(VERDE_TAVOLO);
  tk.riquadro_pieno(c.x1, c.y1, c.x2, c.y2, BIANCO);
  const QImage img = tk.immagine_tavolo();
  EXPECT_EQ(area_dipinta(img, VERDE_TAVOLO), c.atteso);
  EXPECT_EQ(img.pixel(c.atteso.center()), rgb(BIANCO));
  // The rectangle the toolkit reports is the one it painted.
  EXPECT_EQ(tk.rettangolo_pixel(c.x1, c.y1, c.x2, c.y2), c.atteso);
}

INSTANTIATE_TEST_SUITE_P(
    Client, QtScala,
    ::testing::Values(CasoRiquadro{{1000, 500}, 400, 300, 420, 320, QRect(500, 250, 25, 17)},
                      CasoRiquadro{{1600, 900}, 400, 300, 420, 320, QRect(800, 450, 40, 30)},
                      CasoRiquadro{{1024, 780}, 420, 320, 400, 300, QRect(512, 390, 26, 26)},
                      CasoRiquadro{{800, 600}, 0, 0, 800, 600, QRect(0, 0, 800, 600)}));

// The game compares the scale with 800 x 600 to know a resize has fixed it.
TEST_F(QtDisegno, LaScalaSiRileggeEsattamenteFinchéIlClientNonCambia) {
  // Sizes that share no factor with 800 or 600 still read back as exactly 800 x 600.
  for (const QSize s : {QSize(1917, 1061), QSize(1279, 1003), QSize(333, 777)}) {
    client(s);
    EXPECT_EQ(tk.larghezza_scala(), LARGHEZZA_LOGICA);
    EXPECT_EQ(tk.altezza_scala(), ALTEZZA_LOGICA);
  }
  // 666 is twice 333 with no new scale, so the same units per pixel now span 1600 across.
  tk.ridimensiona_client({666, 777});  // same units per pixel, twice the width
  EXPECT_NEAR(tk.larghezza_scala(), 1600, 0.01);
}

TEST_F(QtDisegno, RiquadriAdiacentiNonLascianoFessure) {
  // At 1023 pixels a unit is not a whole number of pixels, so the box edges fall between pixels.
  client({1023, 777});
  tk.imposta_colore_sfondo(VERDE_TAVOLO);
  for (int i = 0; i < 40; ++i)
    tk.riquadro_pieno(250 + 20.0F * i / 3.0F, 460.75F, 250 + 20.0F * (i + 1) / 3.0F, 580, BIANCO);
  const QImage img = tk.immagine_tavolo();
  const QRect r = area_dipinta(img, VERDE_TAVOLO);
  // Every pixel across the middle row is white: no gap between neighbours.
  for (int x = r.left(); x <= r.right(); ++x) ASSERT_EQ(img.pixel(x, r.center().y()), rgb(BIANCO)) << x;
}

TEST_F(QtDisegno, IlTavoloSopravviveAlRidimensionamentoEPoiSiDipingeConLaNuovaScala) {
  client({1000, 500});
  tk.imposta_colore_sfondo(VERDE_TAVOLO);
  tk.riquadro_pieno(400, 300, 420, 320, BIANCO);

  client({2000, 1000});
  const QImage scalata = tk.immagine_tavolo();
  // The box at 500..525 x 250..267 on 1000 x 500 lands around 1000..1050 x 500..534 once the table
  // is doubled.
  EXPECT_EQ(scalata.pixel(1025, 517), rgb(BIANCO));  // the old box, scaled with the table
  EXPECT_EQ(scalata.pixel(5, 5), rgb(VERDE_TAVOLO));

  tk.riquadro_pieno(0, 0, 8, 6, NERO);
  // With the new scale 8 x 6 units on 2000 x 1000 are 20 x 10 pixels; pixel 19, 9 is the last
  // inside and 20, 9 the first outside.
  EXPECT_EQ(tk.rettangolo_pixel(0, 0, 8, 6), QRect(0, 0, 20, 10));
  EXPECT_EQ(tk.immagine_tavolo().pixel(19, 9), rgb(NERO));
  EXPECT_EQ(tk.immagine_tavolo().pixel(20, 9), rgb(VERDE_TAVOLO));
}

TEST_F(QtDisegno, UnaFiguraConMisureNegativeStaPrimaDelPuntoEGirata) {
  client({800, 600});
  tk.imposta_colore_sfondo(MAGENTA);
  // At 800 x 600 a unit is a pixel: the upright card fills 100..160 x 100..190.
  tk.dipingi(Archivio::carta, 7, 100, 100, 60, 90);
  // Negative sizes put the picture before the point, over 240..300 x 110..200, and turn it both
  // ways.
  tk.dipingi(Archivio::carta, 7, 300, 200, -60, -90);
  const QImage img = tk.immagine_tavolo();

  const QImage diritta = img.copy(100, 100, 60, 90);
  const QImage girata = img.copy(240, 110, 60, 90);
  EXPECT_EQ(girata, diritta.mirrored(true, true));
  // The card is not symmetric, so the mirror check above tells turned from upright.
  EXPECT_NE(girata, diritta);
  // In the top 105 rows only the upright card shows, and from x 200 right only the turned one, at
  // 240 - 200 = 40.
  EXPECT_EQ(area_dipinta(img.copy(0, 0, 800, 105), MAGENTA), QRect(100, 100, 60, 5));
  EXPECT_EQ(area_dipinta(img.copy(200, 0, 600, 600), MAGENTA), QRect(40, 110, 60, 90));
}

TEST_F(QtDisegno, CornicieLineaStannoSuiBordi) {
  client({800, 600});
  tk.imposta_colore_sfondo(VERDE_TAVOLO);
  tk.cornice(0, 30, 158, 130, GIALLO);
  tk.linea(10, 300, 50, 300, BIANCO);
  const QImage img = tk.immagine_tavolo();
  EXPECT_EQ(img.pixel(0, 30), rgb(GIALLO));
  // The far corner 158, 130 is exclusive: the frame ends at pixel 157, 129.
  EXPECT_EQ(img.pixel(157, 129), rgb(GIALLO));
  EXPECT_EQ(img.pixel(80, 30), rgb(GIALLO));
  EXPECT_EQ(img.pixel(80, 80), rgb(VERDE_TAVOLO));  // the inside is not filled
  EXPECT_EQ(img.pixel(30, 300), rgb(BIANCO));
  EXPECT_EQ(img.pixel(30, 302), rgb(VERDE_TAVOLO));
}

TEST_F(QtDisegno, DatiAssurdiNonDipingonoNulla) {
  client({800, 600});
  tk.imposta_colore_sfondo(VERDE_TAVOLO);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Indexes outside each archive, a zero size, NaN and infinity paint nothing; invalid scales
  // leave 800 x 600 in place.
  tk.dipingi(Archivio::carta, 0, 10, 10, 60, 90);
  tk.dipingi(Archivio::carta, 53, 10, 10, 60, 90);
  tk.dipingi(Archivio::dorsov, 2, 10, 10, 60, 90);
  tk.dipingi(Archivio::dorsoo, -1, 10, 10, 90, 60);
  tk.dipingi(Archivio::carta, 1, 10, 10, 0, 90);
  tk.dipingi(Archivio::carta, 1, nan, 10, 60, 90);
  tk.dipingi(Archivio::carta, 1, 10, 10, inf, 90);
  tk.riquadro_pieno(nan, 0, 10, 10, BIANCO);
  tk.cornice(0, 0, inf, 10, BIANCO);
  tk.linea(0, 0, 10, nan, BIANCO);
  tk.imposta_scala(0, 600);
  tk.imposta_scala(800, -600);
  tk.imposta_scala(nan, 600);
  EXPECT_FLOAT_EQ(tk.larghezza_scala(), 800);
  EXPECT_FLOAT_EQ(tk.altezza_scala(), 600);
  EXPECT_TRUE(area_dipinta(tk.immagine_tavolo(), VERDE_TAVOLO).isEmpty());
}

TEST_F(QtDisegno, CancellaRiempieColColoreDiFondoETornaInAltoASinistra) {
  client({800, 600});
  tk.imposta_colore_sfondo(VERDE_TAVOLO);
  tk.riquadro_pieno(10, 10, 50, 50, BIANCO);
  tk.imposta_posizione(120, 80);
  // Clearing fills with the back colour and sets the current position back to 0, 0.
  tk.cancella();
  EXPECT_TRUE(area_dipinta(tk.immagine_tavolo(), VERDE_TAVOLO).isEmpty());
  EXPECT_EQ(tk.posizione_x(), 0);
  EXPECT_EQ(tk.posizione_y(), 0);
}

// ---- text ----

TEST_F(QtDisegno, LaStampaAvanzaSullaRigaOVaACapo) {
  client({1024, 779});
  tk.imposta_colore_sfondo(VERDE_TAVOLO);
  tk.imposta_dimensione_font(8);
  EXPECT_FLOAT_EQ(tk.dimensione_font(), 8);
  tk.imposta_posizione(10, 20);
  // Without a new line the position moves right and stays on its row.
  tk.stampa("Player", false);
  const float dopo_player = tk.posizione_x();
  EXPECT_GT(dopo_player, 10);
  EXPECT_FLOAT_EQ(tk.posizione_y(), 20);
  // A new line returns to x 0 and moves down one line height.
  tk.stampa("1", true);
  EXPECT_FLOAT_EQ(tk.posizione_x(), 0);
  const float riga = tk.posizione_y() - 20;
  EXPECT_GT(riga, 5);
  EXPECT_LT(riga, 20);
  // An empty string with a new line still moves down one line.
  tk.stampa("", true);
  EXPECT_NEAR(tk.posizione_y(), 20 + 2 * riga, 0.01);
}

TEST_F(QtDisegno, IlTestoHaInAltoASinistraLaPosizioneCorrente) {
  client({800, 600});
  tk.imposta_colore_sfondo(VERDE_TAVOLO);
  tk.imposta_colore_testo(BIANCO);
  tk.imposta_dimensione_font(12);
  tk.imposta_posizione(100, 200);
  tk.stampa("HH", true);
  const QRect inchiostro = area_dipinta(tk.immagine_tavolo(), VERDE_TAVOLO);
  ASSERT_FALSE(inchiostro.isEmpty());
  // The ink starts at the current position, within four pixels across, and does not go below the
  // position after the new line.
  EXPECT_GE(inchiostro.left(), 100);
  EXPECT_LE(inchiostro.left(), 104);
  EXPECT_GE(inchiostro.top(), 200);
  EXPECT_LE(inchiostro.bottom(), static_cast<int>(std::ceil(tk.posizione_y())));
}

TEST_F(QtDisegno, ITestiUtf8HannoLeLoroLettere) {
  client({1024, 779});
  tk.imposta_font("Arial");
  EXPECT_EQ(tk.font(), "Arial");
  tk.imposta_posizione(0, 0);
  tk.stampa("perche", false);
  const float senza = tk.posizione_x();
  tk.imposta_posizione(0, 0);
  tk.stampa("perché", false);
  // Both words have the same advance, so the UTF-8 letter is measured as one glyph.
  EXPECT_NEAR(tk.posizione_x(), senza, 0.01);  // one accented letter, not two stray bytes
}

struct CasoTesto {
  QSize client;
  double rapporto;  // glyph height against the design client area
  friend void PrintTo(const CasoTesto& c, std::ostream* os) { *os << c.client.width() << "x" << c.client.height(); }
};

class QtTestoInScala : public QtDisegno, public ::testing::WithParamInterface<CasoTesto> {};

// Text grows with the table by the smaller of the two ratios, so it keeps its
// place beside the cards whichever way the window is stretched.
TEST_P(QtTestoInScala, LAltezzaDelleLettereSegueIlClient) {
  // The height of the ink of one H at size 24, measured on a freshly sized client.
  auto altezza_h = [this](QSize s) {
    client(s);
    tk.imposta_colore_sfondo(VERDE_TAVOLO);
    tk.imposta_colore_testo(BIANCO);
    tk.imposta_dimensione_font(24);
    tk.imposta_posizione(100, 100);
    tk.stampa("H", true);
    return area_dipinta(tk.immagine_tavolo(), VERDE_TAVOLO).height();
  };
  const int progetto = altezza_h({1024, 779});
  const int qui = altezza_h(GetParam().client);
  // E.g. 1536 x 1558 is 1.5 times across and 2 times down, so text grows 1.5 times; 2048 x 779
  // grows by 1. The 0.08 margin allows for pixel rounding of glyphs.
  EXPECT_NEAR(static_cast<double>(qui) / progetto, GetParam().rapporto, 0.08);
}

INSTANTIATE_TEST_SUITE_P(Client, QtTestoInScala,
                         ::testing::Values(CasoTesto{{2048, 1558}, 2.0}, CasoTesto{{1536, 1558}, 1.5},
                                           CasoTesto{{2048, 779}, 1.0}, CasoTesto{{512, 390}, 0.5}));

}  // namespace
}  // namespace gavorello
