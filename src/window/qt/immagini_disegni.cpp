#include "window/qt/immagini_disegni.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace gavorello::disegni {

namespace {

const QColor ROSSO_SEME{200, 16, 30};
const QColor NERO_SEME{20, 20, 20};
const QColor BORDO_CARTA{110, 110, 110};

bool seme_rosso(int seme) { return seme == 1 || seme == 2; }

QColor colore_seme(int seme) { return seme_rosso(seme) ? ROSSO_SEME : NERO_SEME; }

double raggio_angolo(const QRectF& r) { return 0.07 * std::min(r.width(), r.height()); }

QString testo_valore(int valore) {
  switch (valore) {
    case 1:
      return QStringLiteral("A");
    case 11:
      return QStringLiteral("J");
    case 12:
      return QStringLiteral("Q");
    case 13:
      return QStringLiteral("K");
    default:
      return QString::number(valore);
  }
}

// Text as a path scaled to fit `box`, centred in it. Paths keep the letters
// crisp and of a known size whatever the font's metrics. A text too wide for the
// box ("10") is first narrowed down to `stretta` of its width, as a condensed
// face would be, and only then made smaller.
void testo_in(QPainter& p, const QString& testo, const QRectF& box, const QColor& colore,
              const QStringList& famiglie, bool corsivo = false, double stretta = 1.0) {
  QFont font;
  font.setFamilies(famiglie);
  font.setStyleHint(QFont::Serif);
  font.setBold(true);
  font.setItalic(corsivo);
  font.setPixelSize(100);
  QPainterPath percorso;
  percorso.addText(0, 0, font, testo);
  const QRectF b = percorso.boundingRect();
  if (b.isEmpty()) return;
  double sy = box.height() / b.height();
  double sx = sy;
  if (b.width() * sx > box.width()) sx = std::max(box.width() / b.width(), sy * stretta);
  if (b.width() * sx > box.width()) {
    const double riduci = box.width() / (b.width() * sx);
    sx *= riduci;
    sy *= riduci;
  }
  QTransform t;
  t.translate(box.center().x(), box.center().y());
  t.scale(sx, sy);
  t.translate(-b.center().x(), -b.center().y());
  p.fillPath(t.map(percorso), colore);
}

void simbolo_in(QPainter& p, int seme, QPointF centro, double lato, bool capovolto = false) {
  QTransform t;
  t.translate(centro.x(), centro.y());
  if (capovolto) t.rotate(180);
  t.scale(lato, lato);
  p.fillPath(t.map(simbolo_seme(seme)), colore_seme(seme));
}

// Pip places on a 3-column grid: x in 0..2 (left, centre, right), y in 0..1
// from the top row to the bottom row.
struct Punto {
  double x;
  double y;
};

std::vector<Punto> disposizione(int valore) {
  const double t = 0.0, b = 1.0, m = 0.5, q1 = 1.0 / 3.0, q2 = 2.0 / 3.0;
  switch (valore) {
    case 2:
      return {{1, t}, {1, b}};
    case 3:
      return {{1, t}, {1, m}, {1, b}};
    case 4:
      return {{0, t}, {2, t}, {0, b}, {2, b}};
    case 5:
      return {{0, t}, {2, t}, {1, m}, {0, b}, {2, b}};
    case 6:
      return {{0, t}, {2, t}, {0, m}, {2, m}, {0, b}, {2, b}};
    case 7:
      return {{0, t}, {2, t}, {1, 0.25}, {0, m}, {2, m}, {0, b}, {2, b}};
    case 8:
      return {{0, t}, {2, t}, {1, 0.25}, {0, m}, {2, m}, {1, 0.75}, {0, b}, {2, b}};
    case 9:
      return {{0, t}, {2, t}, {0, q1}, {2, q1}, {1, m}, {0, q2}, {2, q2}, {0, b}, {2, b}};
    case 10:
      return {{0, t},  {2, t},  {1, 1.0 / 6.0}, {0, q1}, {2, q1},
              {0, q2}, {2, q2}, {1, 5.0 / 6.0}, {0, b},  {2, b}};
    default:
      return {};
  }
}

void carta_bianca(QPainter& p, const QRectF& r) {
  const double bordo = std::max(1.0, r.width() / 90.0);
  const QRectF dentro = r.adjusted(bordo / 2, bordo / 2, -bordo / 2, -bordo / 2);
  p.setPen(QPen(BORDO_CARTA, bordo));
  p.setBrush(Qt::white);
  p.drawPath(sagoma(dentro));
}

// Value and small suit in the top-left corner; the caller turns the painter for
// the bottom-right one.
void indice_angolo(QPainter& p, const QRectF& r, int valore, int seme) {
  const double w = r.width(), h = r.height();
  const QRectF box(r.left() + 0.035 * w, r.top() + 0.035 * h, 0.15 * w, 0.1 * h);
  testo_in(p, testo_valore(valore), box, colore_seme(seme),
           {QStringLiteral("DejaVu Serif"), QStringLiteral("Nimbus Roman"), QStringLiteral("serif")}, false, 0.62);
  const double lato = std::min(0.12 * w, 0.075 * h);
  simbolo_in(p, seme, QPointF(box.center().x(), box.bottom() + 0.01 * h + lato / 2), lato);
}

void figura(QPainter& p, const QRectF& r, int valore, int seme) {
  const double w = r.width(), h = r.height();
  const QRectF cornice(r.left() + 0.22 * w, r.top() + 0.14 * h, 0.56 * w, 0.72 * h);
  const QColor colore = colore_seme(seme);
  QLinearGradient sfondo(cornice.topLeft(), cornice.bottomRight());
  sfondo.setColorAt(0, QColor(255, 246, 214));
  sfondo.setColorAt(1, QColor(238, 214, 150));
  p.setPen(QPen(colore, std::max(1.0, w / 80.0)));
  p.setBrush(sfondo);
  p.drawRect(cornice);
  // The letter in the upper half and the suit in the lower, each turned for
  // the other end of the card, like the two halves of a court card.
  const QRectF lettera(cornice.left() + 0.12 * cornice.width(), cornice.top() + 0.07 * cornice.height(),
                       0.76 * cornice.width(), 0.36 * cornice.height());
  testo_in(p, testo_valore(valore), lettera, colore,
           {QStringLiteral("DejaVu Serif"), QStringLiteral("Nimbus Roman"), QStringLiteral("serif")});
  const double lato = std::min(0.42 * cornice.width(), 0.24 * cornice.height());
  simbolo_in(p, seme, QPointF(cornice.center().x(), cornice.top() + 0.72 * cornice.height()), lato);
  p.setPen(QPen(colore, std::max(0.6, w / 160.0)));
  p.drawLine(QPointF(cornice.left(), cornice.center().y() + 0.04 * cornice.height()),
             QPointF(cornice.right(), cornice.center().y() + 0.04 * cornice.height()));
}

}  // namespace

QPainterPath sagoma(const QRectF& r) {
  QPainterPath percorso;
  const double raggio = raggio_angolo(r);
  percorso.addRoundedRect(r, raggio, raggio);
  return percorso;
}

QPainterPath simbolo_seme(int seme) {
  QPainterPath s;
  s.setFillRule(Qt::WindingFill);
  switch (seme) {
    case 1:  // heart
      s.moveTo(0, 0.46);
      s.cubicTo(-0.12, 0.3, -0.5, 0.08, -0.5, -0.17);
      s.cubicTo(-0.5, -0.42, -0.16, -0.52, 0, -0.28);
      s.cubicTo(0.16, -0.52, 0.5, -0.42, 0.5, -0.17);
      s.cubicTo(0.5, 0.08, 0.12, 0.3, 0, 0.46);
      break;
    case 2:  // diamond
      s.moveTo(0, -0.5);
      s.quadTo(0.18, -0.22, 0.38, 0);
      s.quadTo(0.18, 0.22, 0, 0.5);
      s.quadTo(-0.18, 0.22, -0.38, 0);
      s.quadTo(-0.18, -0.22, 0, -0.5);
      break;
    case 3:  // club
      s.addEllipse(QPointF(0, -0.24), 0.2, 0.2);
      s.addEllipse(QPointF(-0.24, 0.08), 0.2, 0.2);
      s.addEllipse(QPointF(0.24, 0.08), 0.2, 0.2);
      s.addEllipse(QPointF(0, 0.02), 0.1, 0.1);
      s.moveTo(-0.04, 0.1);
      s.quadTo(-0.02, 0.38, -0.16, 0.5);
      s.lineTo(0.16, 0.5);
      s.quadTo(0.02, 0.38, 0.04, 0.1);
      s.closeSubpath();
      break;
    case 4:  // spade
      s.moveTo(0, -0.5);
      s.cubicTo(0.12, -0.3, 0.5, -0.1, 0.5, 0.13);
      s.cubicTo(0.5, 0.36, 0.2, 0.42, 0.05, 0.24);
      s.quadTo(0.04, 0.4, 0.16, 0.5);
      s.lineTo(-0.16, 0.5);
      s.quadTo(-0.04, 0.4, -0.05, 0.24);
      s.cubicTo(-0.2, 0.42, -0.5, 0.36, -0.5, 0.13);
      s.cubicTo(-0.5, -0.1, -0.12, -0.3, 0, -0.5);
      break;
    default:
      break;
  }
  return s;
}

void faccia(QPainter& p, const QRectF& r, int n) {
  if (n < 1 || n > 52) return;
  const int seme = (n - 1) / 13 + 1;
  const int valore = (n - 1) % 13 + 1;
  const double w = r.width(), h = r.height();
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  carta_bianca(p, r);
  p.setPen(Qt::NoPen);

  for (int lato = 0; lato < 2; ++lato) {
    p.save();
    if (lato == 1) {
      p.translate(r.center());
      p.rotate(180);
      p.translate(-r.center());
    }
    indice_angolo(p, r, valore, seme);
    p.restore();
  }

  if (valore == 1) {
    simbolo_in(p, seme, r.center(), std::min(0.5 * w, 0.32 * h));
  } else if (valore <= 10) {
    const double lato = std::min(0.21 * w, 0.125 * h);
    const double x0 = r.left() + 0.31 * w, dx = 0.19 * w;
    const double y0 = r.top() + 0.2 * h, dy = 0.6 * h;
    for (const Punto& pt : disposizione(valore)) {
      // Pips below the middle face the other way, as on a printed card.
      simbolo_in(p, seme, QPointF(x0 + pt.x * dx, y0 + pt.y * dy), lato, pt.y > 0.5);
    }
  } else {
    figura(p, r, valore, seme);
  }
  p.restore();
}

void dorso(QPainter& p, const QRectF& r, int indice) {
  const bool rosso = indice == 1;
  const QColor fondo = rosso ? QColor(172, 24, 36) : QColor(22, 62, 156);
  const QColor trama = rosso ? QColor(232, 112, 118) : QColor(112, 150, 226);
  const double w = r.width(), h = r.height();
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  carta_bianca(p, r);

  const double margine = 0.08 * std::min(w, h);
  const QRectF campo = r.adjusted(margine, margine, -margine, -margine);
  const QPainterPath forma = sagoma(campo);
  p.setPen(Qt::NoPen);
  p.fillPath(forma, fondo);

  // The diamond lattice: two families of parallel lines whose step follows the
  // card's own proportions, so the pattern fills a stretched card evenly.
  p.setClipPath(forma, Qt::IntersectClip);
  const double passo_x = campo.width() / 6.0;
  const double passo_y = campo.height() / 9.0;
  p.setPen(QPen(trama, std::max(0.8, w / 110.0)));
  for (int i = -10; i <= 16; ++i) {
    const double x = campo.left() + i * passo_x;
    p.drawLine(QPointF(x, campo.top()), QPointF(x + 10 * passo_x, campo.top() + 10 * passo_y));
    p.drawLine(QPointF(x, campo.top()), QPointF(x - 10 * passo_x, campo.top() + 10 * passo_y));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(trama);
  const double punto = std::max(0.7, std::min(w, h) / 70.0);
  for (int i = 0; i <= 6; ++i) {
    for (int j = 0; j <= 9; ++j) {
      if ((i + j) % 2 == 0) continue;
      p.drawEllipse(QPointF(campo.left() + i * passo_x, campo.top() + j * passo_y), punto, punto);
    }
  }

  // A medallion in the middle: two nested lozenges on the ground colour.
  auto losanga = [&](double fx, double fy) {
    QPainterPath l;
    const QPointF c = campo.center();
    l.moveTo(c.x(), c.y() - fy * campo.height());
    l.lineTo(c.x() + fx * campo.width(), c.y());
    l.lineTo(c.x(), c.y() + fy * campo.height());
    l.lineTo(c.x() - fx * campo.width(), c.y());
    l.closeSubpath();
    return l;
  };
  const double tratto = std::max(1.0, w / 64.0);
  p.setPen(QPen(Qt::white, tratto));
  p.setBrush(fondo);
  p.drawPath(losanga(0.3, 0.2));
  p.setBrush(Qt::white);
  p.setPen(Qt::NoPen);
  p.drawPath(losanga(0.12, 0.08));
  p.setClipping(false);

  // A thin white frame inside the coloured field.
  const double rientro = 0.035 * std::min(w, h);
  p.setPen(QPen(Qt::white, tratto));
  p.setBrush(Qt::NoBrush);
  p.drawPath(sagoma(campo.adjusted(rientro, rientro, -rientro, -rientro)));
  p.restore();
}

namespace {

constexpr int L_QUADRO = 640, A_QUADRO = 480;

// The title is drawn in 640 x 480 units, scaled to fit and centred: the picture
// stays crisp and keeps its shape in a box of any size, the felt filling the rest.
QTransform base_quadro(QSize pixel, double& k) {
  k = std::min(pixel.width() / static_cast<double>(L_QUADRO), pixel.height() / static_cast<double>(A_QUADRO));
  QTransform base;
  base.translate((pixel.width() - L_QUADRO * k) / 2, (pixel.height() - A_QUADRO * k) / 2);
  base.scale(k, k);
  return base;
}

}  // namespace

QImage quadro(const PittoreFaccia& pittore, QSize pixel) {
  QImage im = quadro_sfondo(pixel);
  quadro_carte(im, pittore);
  return im;
}

QImage quadro_sfondo(QSize pixel) {
  constexpr int L = L_QUADRO, A = A_QUADRO;
  if (pixel.isEmpty()) pixel = QSize(L, A);
  // Opaque: the window shows it as it is, with no conversion.
  QImage im(pixel, QImage::Format_RGB32);
  im.fill(VERDE_TAVOLO_Q);
  QPainter p(&im);
  p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
  double k = 1;
  const QTransform base = base_quadro(pixel, k);
  p.setTransform(base);

  // Felt: the table green, a little lighter under an imagined lamp.
  QRadialGradient luce(QPointF(L / 2.0, A * 0.42), L * 0.62);
  luce.setColorAt(0, QColor(18, 140, 30));
  luce.setColorAt(0.55, VERDE_TAVOLO_Q);
  luce.setColorAt(1, QColor(0, 72, 8));
  p.fillRect(base.inverted().mapRect(QRectF(im.rect())), luce);

  // A gilt double frame.
  const QColor oro(214, 178, 84);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(oro, 2.5));
  p.drawRoundedRect(QRectF(12, 12, L - 24, A - 24), 14, 14);
  p.setPen(QPen(QColor(214, 178, 84, 150), 1));
  p.drawRoundedRect(QRectF(19, 19, L - 38, A - 38), 10, 10);
  // The four suits in gold, one in each corner.
  const std::array<QPointF, 4> angoli{{{38, 38}, {L - 38.0, 38}, {L - 38.0, A - 38.0}, {38, A - 38.0}}};
  for (int seme = 1; seme <= 4; ++seme) {
    QTransform t;
    t.translate(angoli.at(static_cast<std::size_t>(seme - 1)).x(), angoli.at(static_cast<std::size_t>(seme - 1)).y());
    t.scale(15, 15);
    p.fillPath(t.map(simbolo_seme(seme)), oro);
  }

  // The name: gold lettering with a soft shadow.
  const QStringList famiglie_titolo{QStringLiteral("C059"), QStringLiteral("P052"), QStringLiteral("Nimbus Roman"),
                                    QStringLiteral("DejaVu Serif"), QStringLiteral("serif")};
  const QRectF box_titolo(80, 40, L - 160, 104);
  // The shadow is drawn apart, only as large as the name and its blur.
  const QRect area_ombra = base.mapRect(box_titolo.adjusted(-2, -2, 8, 10)).toAlignedRect().intersected(im.rect());
  QImage ombra(area_ombra.size(), QImage::Format_ARGB32_Premultiplied);
  ombra.fill(Qt::transparent);
  {
    QPainter po(&ombra);
    po.setRenderHint(QPainter::Antialiasing);
    po.translate(-area_ombra.topLeft());
    po.setTransform(base, true);
    testo_in(po, QStringLiteral("Gavorello"), box_titolo.translated(3, 5), QColor(0, 0, 0, 110), famiglie_titolo,
             true);
  }
  // A cheap blur: the shadow drawn a few times, slightly offset.
  p.save();
  p.resetTransform();
  for (const auto& d : std::array<QPointF, 5>{{{0, 0}, {1.5, 0}, {-1.5, 0}, {0, 1.5}, {0, -1.5}}}) {
    p.setOpacity(0.3);
    p.drawImage(QPointF(area_ombra.topLeft()) + d * k, ombra);
  }
  p.restore();
  p.setOpacity(1);
  QLinearGradient dorato(box_titolo.topLeft(), box_titolo.bottomLeft());
  dorato.setColorAt(0, QColor(255, 244, 190));
  dorato.setColorAt(0.45, QColor(236, 196, 86));
  dorato.setColorAt(0.55, QColor(214, 160, 40));
  dorato.setColorAt(1, QColor(156, 104, 18));
  {
    QFont font;
    font.setFamilies(famiglie_titolo);
    font.setStyleHint(QFont::Serif);
    font.setBold(true);
    font.setItalic(true);
    font.setPixelSize(100);
    QPainterPath percorso;
    percorso.addText(0, 0, font, QStringLiteral("Gavorello"));
    const QRectF b = percorso.boundingRect();
    const double scala = std::min(box_titolo.width() / b.width(), box_titolo.height() / b.height());
    QTransform t;
    t.translate(box_titolo.center().x(), box_titolo.center().y());
    t.scale(scala, scala);
    t.translate(-b.center().x(), -b.center().y());
    const QPainterPath titolo = t.map(percorso);
    p.setPen(QPen(QColor(92, 58, 6), 1.6));
    p.setBrush(dorato);
    p.drawPath(titolo);
  }

  // Subtitle between two short gilt rules.
  const QRectF box_sotto(170, 156, L - 340, 22);
  testo_in(p, QStringLiteral("gioco di carte a quattro \u00b7 due mazzi"), box_sotto, QColor(240, 228, 190),
           famiglie_titolo, true);
  p.setPen(QPen(oro, 1.2));
  p.drawLine(QPointF(70, box_sotto.center().y()), QPointF(box_sotto.left() - 14, box_sotto.center().y()));
  p.drawLine(QPointF(box_sotto.right() + 14, box_sotto.center().y()), QPointF(L - 70, box_sotto.center().y()));

  testo_in(p, QStringLiteral("fai clic per cominciare"), QRectF(240, 446, L - 480, 14), QColor(240, 228, 190, 200),
           famiglie_titolo, true);
  p.end();
  return im;
}

void quadro_carte(QImage& im, const PittoreFaccia& pittore) {
  constexpr int L = L_QUADRO;
  if (im.isNull()) return;
  QPainter p(&im);
  p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
  double k = 1;
  p.setTransform(base_quadro(im.size(), k));
  // A fan of five cards turning about a point below them, as held in a hand.
  const std::array<int, 5>& carte = CARTE_QUADRO;
  const double cw = 120, ch = cw * 1.557;
  const QPointF perno(L / 2.0, 455 + ch * 0.55);
  for (std::size_t i = 0; i < carte.size(); ++i) {
    const double angolo = (static_cast<double>(i) - 2.0) * 12.5;
    p.save();
    p.translate(perno);
    p.rotate(angolo);
    const QRectF rc(-cw / 2, -ch - 150, cw, ch);
    p.setPen(Qt::NoPen);
    for (int s = 3; s >= 1; --s) {
      p.setBrush(QColor(0, 0, 0, 28));
      p.drawPath(sagoma(rc.translated(2 + s, 2 + s)));
    }
    pittore(p, rc, carte[i]);
    p.restore();
  }

}

QImage icona() {
  QImage im(32, 32, QImage::Format_ARGB32_Premultiplied);
  im.fill(Qt::transparent);
  QPainter p(&im);
  p.setRenderHint(QPainter::Antialiasing);

  // Behind: a blue back, tilted left.
  p.save();
  p.translate(11.5, 15.5);
  p.rotate(-14);
  const QRectF dietro(-7.5, -11.5, 15, 23);
  p.setPen(QPen(QColor(70, 70, 70), 1));
  p.setBrush(Qt::white);
  p.drawRoundedRect(dietro, 2, 2);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(22, 62, 156));
  p.drawRoundedRect(dietro.adjusted(2, 2, -2, -2), 1, 1);
  p.restore();

  // In front: a white card with a red heart, tilted right.
  p.save();
  p.translate(20, 16.5);
  p.rotate(10);
  const QRectF davanti(-8.5, -12.5, 17, 25);
  p.setPen(QPen(QColor(70, 70, 70), 1));
  p.setBrush(Qt::white);
  p.drawRoundedRect(davanti, 2, 2);
  p.setPen(Qt::NoPen);
  QTransform t;
  t.scale(12, 12);
  p.fillPath(t.map(simbolo_seme(1)), ROSSO_SEME);
  p.restore();
  p.end();
  return im;
}

}  // namespace gavorello::disegni
