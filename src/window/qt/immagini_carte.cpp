// Plain drawn pictures that let the window be built and tried before the real
// card deck is wired in: white faces with their number, blue and red backs, a
// green title picture. Replaced by the SVG deck at merge.
#include "window/qt/immagini_carte.h"

#include <QColor>
#include <QFont>
#include <QPainter>

namespace gavorello {

struct ImmaginiCarte::Dati {};

ImmaginiCarte::ImmaginiCarte(std::filesystem::path) : d_(std::make_unique<Dati>()) {}
ImmaginiCarte::~ImmaginiCarte() = default;

QImage ImmaginiCarte::immagine(Archivio archivio, int indice, QSize pixel) {
  const bool faccia = archivio == Archivio::carta || archivio == Archivio::cartao;
  if (faccia ? (indice < 1 || indice > 52) : (indice < 0 || indice > 1)) return {};
  if (pixel.width() <= 0 || pixel.height() <= 0) return {};
  QImage img(pixel, QImage::Format_RGB32);
  img.fill(faccia ? QColor(255, 255, 255) : (indice == 0 ? QColor(0, 0, 160) : QColor(170, 0, 0)));
  QPainter p(&img);
  p.setPen(QColor(0, 0, 0));
  p.drawRect(img.rect().adjusted(0, 0, -1, -1));
  if (faccia) {
    QFont f("DejaVu Sans");
    f.setBold(true);
    f.setPixelSize(std::max(6, pixel.height() / 6));
    p.setFont(f);
    p.setPen(indice <= 26 ? QColor(200, 0, 0) : QColor(0, 0, 0));
    p.drawText(img.rect().adjusted(3, 2, -3, -2), Qt::AlignLeft | Qt::AlignTop, QString::number(indice));
  }
  return img;
}

void ImmaginiCarte::prepara(QSize) {}

QString ImmaginiCarte::mazzo_usato() const { return QStringLiteral("disegnate"); }

QImage ImmaginiCarte::quadro() {
  QImage img(640, 480, QImage::Format_RGB32);
  img.fill(QColor(0, 112, 0));
  QPainter p(&img);
  QFont f("DejaVu Serif");
  f.setBold(true);
  f.setPixelSize(72);
  p.setFont(f);
  p.setPen(QColor(255, 255, 0));
  p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("Gavorello"));
  return img;
}

QImage ImmaginiCarte::icona() {
  QImage img(32, 32, QImage::Format_RGB32);
  img.fill(QColor(0, 112, 0));
  QPainter p(&img);
  p.fillRect(6, 4, 20, 24, QColor(255, 255, 255));
  p.fillRect(12, 10, 8, 12, QColor(200, 0, 0));
  return img;
}

}  // namespace gavorello
