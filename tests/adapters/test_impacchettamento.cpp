// The packing of card pictures: every picture comes back unpacked bit for bit,
// whatever its size and pixels, alone or sharing a block with others; and a
// damaged packing gives a null image, never pixels read or written out of
// place.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "window/qt/immagini_disegni.h"
#include "window/qt/impacchettamento.h"

namespace gavorello::immagini {
namespace {

QImage vuota(QSize s) { return {s, QImage::Format_ARGB32_Premultiplied}; }

// A premultiplied pixel: no channel above its alpha.
QRgb premoltiplicato(std::mt19937& g, int alfa) {
  std::uniform_int_distribution<int> canale(0, alfa);
  return qRgba(canale(g), canale(g), canale(g), alfa);
}

QImage casuale(QSize s, unsigned seme) {
  std::mt19937 g(seme);
  std::uniform_int_distribution<int> alfa(0, 255);
  QImage im = vuota(s);
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) im.setPixel(x, y, premoltiplicato(g, alfa(g)));
  return im;
}

QImage tinta_unita(QSize s, QRgb c) {
  QImage im = vuota(s);
  im.fill(c);
  return im;
}

// Every row the same random row: runs that repeat the row above, longer than
// a row and than a run's longest.
QImage righe_uguali(QSize s, unsigned seme) {
  QImage riga = casuale(QSize(s.width(), 1), seme);
  QImage im = vuota(s);
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) im.setPixel(x, y, riga.pixel(x, 0));
  return im;
}

// Runs of every short length, the kind of run chosen at each threshold: one,
// two and three pixels alike, pairs repeated from the row above, and pixels
// equal to the one above and to the one before at once.
QImage soglie(QSize s) {
  const std::vector<QRgb> colori{qRgba(0, 0, 0, 0), qRgba(10, 20, 30, 255), qRgba(1, 1, 1, 1),
                                 qRgba(127, 0, 127, 128)};
  QImage im = vuota(s);
  for (int y = 0; y < s.height(); ++y) {
    int x = 0;
    for (int lunghezza = 1; x < s.width(); lunghezza = lunghezza % 4 + 1) {
      const QRgb c = colori[static_cast<std::size_t>((x + (y / 2) * 3) % 4)];
      for (int i = 0; i < lunghezza && x < s.width(); ++i, ++x) im.setPixel(x, y, c);
    }
  }
  return im;
}

// Alpha at its edges: fully transparent, almost so, half, almost and fully
// opaque, as a card's smoothed outline has them against the clear.
QImage bordi_alfa(QSize s) {
  const int alfe[] = {0, 1, 2, 127, 128, 254, 255};
  std::mt19937 g(5);
  QImage im = vuota(s);
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) im.setPixel(x, y, premoltiplicato(g, alfe[(x * 3 + y) % 7]));
  return im;
}

// A card as the game paints them: the table's green round a drawn face.
QImage carta_disegnata(QSize s, int f) {
  QImage im = vuota(s);
  im.fill(disegni::VERDE_TAVOLO_Q);
  QPainter p(&im);
  p.setRenderHint(QPainter::Antialiasing);
  disegni::faccia(p, QRectF(0, 0, s.width(), s.height()), f);
  return im;
}

struct CasoPacco {
  const char* nome;
  std::function<QImage()> immagine;
  friend void PrintTo(const CasoPacco& c, std::ostream* os) { *os << c.nome; }
};

class AndataERitorno : public ::testing::TestWithParam<CasoPacco> {};

TEST_P(AndataERitorno, LImmagineTornaBitPerBit) {
  const QImage im = GetParam().immagine();
  ASSERT_FALSE(im.isNull());
  const Impaccata c = impacchetta(im);
  ASSERT_FALSE(c.vuota());
  EXPECT_EQ(c.pixel, im.size());
  const QImage tornata = spacchetta(c);
  ASSERT_EQ(tornata.size(), im.size());
  EXPECT_EQ(tornata.format(), QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < im.height(); ++y) {
    for (int x = 0; x < im.width(); ++x) {
      if (tornata.pixel(x, y) != im.pixel(x, y)) {
        ADD_FAILURE() << "first pixel that differs: " << x << "," << y;
        return;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Immagini, AndataERitorno,
    ::testing::Values(
        CasoPacco{"un_pixel", [] { return tinta_unita(QSize(1, 1), qRgba(1, 2, 3, 4)); }},
        CasoPacco{"un_pixel_trasparente", [] { return tinta_unita(QSize(1, 1), 0); }},
        CasoPacco{"una_riga", [] { return casuale(QSize(7, 1), 1); }},
        CasoPacco{"una_colonna", [] { return casuale(QSize(1, 9), 2); }},
        CasoPacco{"larghezza_dispari", [] { return soglie(QSize(13, 7)); }},
        CasoPacco{"larghezza_pari", [] { return soglie(QSize(64, 9)); }},
        CasoPacco{"tutta_uguale_oltre_la_corsa_piu_lunga", [] { return tinta_unita(QSize(211, 199), 0xFF007000); }},
        CasoPacco{"tutta_trasparente", [] { return tinta_unita(QSize(33, 17), 0); }},
        CasoPacco{"righe_uguali_oltre_la_corsa_piu_lunga", [] { return righe_uguali(QSize(301, 97), 3); }},
        CasoPacco{"casuale", [] { return casuale(QSize(61, 47), 4); }},
        CasoPacco{"casuale_oltre_la_corsa_piu_lunga", [] { return casuale(QSize(171, 101), 6); }},
        CasoPacco{"bordi_alfa", [] { return bordi_alfa(QSize(29, 31)); }},
        CasoPacco{"carta_distesa", [] { return carta_disegnata(QSize(153, 96), 12); }},
        CasoPacco{"carta_in_piedi", [] { return carta_disegnata(QSize(97, 155), 40); }}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST(Impacchettamento, UnaCartaOccupaMenoDiUnTerzoDeiSuoiPixel) {
  const QImage im = carta_disegnata(QSize(96, 153), 1);
  const Impaccata c = impacchetta(im);
  EXPECT_LT(c.lunghezza, im.sizeInBytes() / 3);
  EXPECT_LT(impacchetta(tinta_unita(QSize(211, 199), 0xFF007000)).lunghezza, 100);
}

// Pictures the packing does not take: nothing packed, and nothing unpacked.
TEST(Impacchettamento, UnImmagineNonA32BitNonSiImpacchetta) {
  EXPECT_TRUE(impacchetta(QImage()).vuota());
  EXPECT_TRUE(impacchetta(QImage(QSize(8, 8), QImage::Format_RGB888)).vuota());
  EXPECT_TRUE(impacchetta(QImage(QSize(8, 8), QImage::Format_Indexed8)).vuota());
  EXPECT_TRUE(spacchetta(Impaccata{}).isNull());
}

// Several pictures in one block, each from its own offset, as the cache keeps
// them once a size is all ready.
TEST(Impacchettamento, PiuImmaginiInUnBloccoSolo) {
  const std::vector<QImage> immagini{casuale(QSize(5, 3), 7), tinta_unita(QSize(40, 60), 0xFFFFFFFF),
                                     carta_disegnata(QSize(50, 80), 27)};
  auto blocco = std::make_shared<QByteArray>();
  std::vector<Impaccata> pacchi;
  for (const QImage& im : immagini) {
    Impaccata c = impacchetta(im);
    const qsizetype inizio = blocco->size();
    blocco->append(c.blocco->constData() + c.inizio, c.lunghezza);
    pacchi.push_back({nullptr, inizio, c.lunghezza, c.pixel});
  }
  for (std::size_t i = 0; i < immagini.size(); ++i) {
    pacchi[i].blocco = blocco;
    EXPECT_EQ(spacchetta(pacchi[i]), immagini[i]) << i;
  }
}

// A packing that does not fill its picture exactly, or that runs past its
// bytes, gives a null image.
struct CasoGuasto {
  const char* nome;
  std::function<void(Impaccata&, QByteArray&)> guasto;
  friend void PrintTo(const CasoGuasto& c, std::ostream* os) { *os << c.nome; }
};

class PaccoGuasto : public ::testing::TestWithParam<CasoGuasto> {};

TEST_P(PaccoGuasto, DaUnImmagineNulla) {
  const Impaccata buona = impacchetta(soglie(QSize(13, 7)));
  QByteArray byte(buona.blocco->constData() + buona.inizio, buona.lunghezza);
  Impaccata c = buona;
  GetParam().guasto(c, byte);
  c.blocco = std::make_shared<const QByteArray>(byte);
  EXPECT_TRUE(spacchetta(c).isNull());
}

// A run's header, as the packing writes it: kind in the top two bits.
QByteArray intestazione(int tipo, int n) {
  const auto v = static_cast<std::uint16_t>((tipo << 14) | n);
  return QByteArray(1, static_cast<char>(v & 0xFF)) + QByteArray(1, static_cast<char>(v >> 8));
}

INSTANTIATE_TEST_SUITE_P(
    Guasti, PaccoGuasto,
    ::testing::Values(
        CasoGuasto{"troncato",
                   [](Impaccata& c, QByteArray& b) {
                     b.chop(1);
                     c.lunghezza = b.size();
                   }},
        CasoGuasto{"oltre_il_blocco", [](Impaccata& c, QByteArray&) { ++c.lunghezza; }},
        CasoGuasto{"inizio_negativo", [](Impaccata& c, QByteArray&) { c.inizio = -1; }},
        CasoGuasto{"senza_byte", [](Impaccata& c, QByteArray&) { c.lunghezza = 0; }},
        CasoGuasto{"immagine_piu_grande", [](Impaccata& c, QByteArray&) { c.pixel = QSize(13, 8); }},
        CasoGuasto{"immagine_piu_piccola", [](Impaccata& c, QByteArray&) { c.pixel = QSize(13, 6); }},
        CasoGuasto{"misura_nulla", [](Impaccata& c, QByteArray&) { c.pixel = QSize(0, 7); }},
        CasoGuasto{"corsa_vuota",
                   [](Impaccata& c, QByteArray& b) {
                     b = intestazione(1, 0) + QByteArray(4, '\0');
                     c.lunghezza = b.size();
                   }},
        CasoGuasto{"come_sopra_nella_prima_riga",
                   [](Impaccata& c, QByteArray& b) {
                     b = intestazione(2, 13 * 7);
                     c.lunghezza = b.size();
                   }},
        CasoGuasto{"tipo_sconosciuto",
                   [](Impaccata& c, QByteArray& b) {
                     b = intestazione(3, 13 * 7);
                     c.lunghezza = b.size();
                   }},
        CasoGuasto{"tinta_senza_colore",
                   [](Impaccata& c, QByteArray& b) {
                     b = intestazione(1, 13 * 7) + QByteArray(3, '\0');
                     c.lunghezza = b.size();
                   }},
        CasoGuasto{"letterali_oltre_la_fine",
                   [](Impaccata& c, QByteArray& b) {
                     b = intestazione(0, 13 * 7) + QByteArray(4 * 13 * 7 - 1, '\0');
                     c.lunghezza = b.size();
                   }},
        CasoGuasto{"byte_avanzati",
                   [](Impaccata& c, QByteArray& b) {
                     b += QByteArray(1, '\0');
                     c.lunghezza = b.size();
                   }}),
    [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace gavorello::immagini
