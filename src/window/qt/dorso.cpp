#include "window/qt/dorso.h"

#include <QColor>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>

#include "window/qt/immagini_disegni.h"
#include "window/qt/mazzo_svg.h"

namespace gavorello::immagini {

// Coloured parts a little brighter and stronger (a dark navy becomes a clear
// blue) and, for the other colour, the hue turned by a third of the circle
// (blue to red, or back). White, black and greys have no saturation and stay
// as they are.
void ravviva(QImage& im, int giro_gradi) {
  for (int y = 0; y < im.height(); ++y) {
    auto* riga = reinterpret_cast<QRgb*>(im.scanLine(y));
    for (int x = 0; x < im.width(); ++x) {
      const QRgb c = qUnpremultiply(riga[x]);
      if (qAlpha(c) == 0) continue;
      float h = 0, s = 0, v = 0;
      QColor(c).getHsvF(&h, &s, &v);
      if (h < 0) continue;  // achromatic
      const float s2 = std::min(1.0F, s * 1.3F);
      const float v2 = v + (1.0F - v) * 0.55F * s;
      const float h2 = std::fmod(h + static_cast<float>(giro_gradi) / 360.0F, 1.0F);
      const QRgb nuovo = QColor::fromHsvF(h2, s2, v2).rgb();
      riga[x] = qPremultiply(qRgba(qRed(nuovo), qGreen(nuovo), qBlue(nuovo), qAlpha(c)));
    }
  }
}

// By the hue of its clearly coloured pixels, when they are a fair share of
// the card.
UsoDorso classifica_dorso(QSvgRenderer& r) {
  if (!r.elementExists(ID_DORSO)) return UsoDorso::disegnato;
  QImage im = nuova(QSize(40, 62));
  im.fill(Qt::transparent);
  {
    QPainter p(&im);
    r.render(&p, ID_DORSO, QRectF(0, 0, im.width(), im.height()));
  }
  int opachi = 0, blu = 0, rossi = 0;
  for (int y = 0; y < im.height(); ++y) {
    for (int x = 0; x < im.width(); ++x) {
      const QRgb c = qUnpremultiply(im.pixel(x, y));
      if (qAlpha(c) < 128) continue;
      ++opachi;
      const QColor colore(c);
      if (colore.hsvSaturationF() < 0.3F || colore.valueF() < 0.15F) continue;
      const int tinta = colore.hsvHue();
      if (tinta >= 200 && tinta <= 260) ++blu;
      if (tinta <= 20 || tinta >= 340) ++rossi;
    }
  }
  if (5 * blu >= opachi && blu > 4 * rossi) return UsoDorso::blu;
  if (5 * rossi >= opachi && rossi > 4 * blu) return UsoDorso::rosso;
  return UsoDorso::disegnato;
}

QImage dorso(int indice, QSize pixel, QSvgRenderer* r, UsoDorso uso) {
  QImage im = nuova(pixel);
  if (im.isNull()) return im;
  im.fill(disegni::VERDE_TAVOLO_Q);
  const QRectF tutto(0, 0, pixel.width(), pixel.height());
  if (r == nullptr || uso == UsoDorso::disegnato) {
    QPainter p(&im);
    disegni::dorso(p, tutto, indice);
    return im;
  }
  // The deck's back, turned to the other colour when needed; the colours are
  // worked before the green goes under it, so the table stays green.
  QImage carta = nuova(pixel);
  carta.fill(Qt::transparent);
  {
    QPainter p(&carta);
    p.setRenderHint(QPainter::Antialiasing);
    r->render(&p, ID_DORSO, tutto);
  }
  const bool vuole_rosso = indice == 1;
  const bool e_rosso = uso == UsoDorso::rosso;
  ravviva(carta, vuole_rosso == e_rosso ? 0 : (vuole_rosso ? 120 : 240));
  QPainter p(&im);
  p.drawImage(0, 0, carta);
  return im;
}

}  // namespace gavorello::immagini
