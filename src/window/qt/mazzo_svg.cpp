/*
 * Chooses the SVG deck and paints faces from it. scegli_mazzo tries the decks of MAZZI in order
 * and keeps the first file that opens with all 52 face ids. faccia renders a face by its id, or
 * draws it with disegni::faccia when there is no renderer.
 */
#include "window/qt/mazzo_svg.h"

#include <QPainter>
#include <QSvgRenderer>
#include <system_error>

#include "window/qt/immagini_disegni.h"

namespace gavorello::immagini {

// Faces 1..13 are hearts, 14..26 diamonds, 27..39 clubs and 40..52 spades. For example, 24 gives
// suit 1 and value 11, so "jack_diamond".
QString id_faccia(int faccia) {
  static const std::array<const char*, 4> semi{"heart", "diamond", "club", "spade"};
  static const std::array<const char*, 3> figure{"jack", "queen", "king"};
  const int seme = (faccia - 1) / 13;
  const int valore = (faccia - 1) % 13 + 1;
  const QString v = valore <= 10 ? QString::number(valore) : QString::fromLatin1(figure.at(valore - 11));
  return v + QLatin1Char('_') + QString::fromLatin1(semi.at(static_cast<std::size_t>(seme)));
}

std::unique_ptr<QSvgRenderer> apri(const QString& file) {
  auto r = std::make_unique<QSvgRenderer>(file);
  if (!r->isValid()) return nullptr;
  for (int f = 1; f <= 52; ++f) {
    if (!r->elementExists(id_faccia(f))) return nullptr;
  }
  return r;
}

MazzoScelto scegli_mazzo(const std::filesystem::path& cartella_mazzi) {
  MazzoScelto scelto;
  for (const MazzoNoto& m : MAZZI) {
    const std::filesystem::path file = cartella_mazzi / m.cartella / m.file;
    std::error_code errore;
    // The error_code form keeps a missing folder from throwing; that deck is simply skipped.
    if (!std::filesystem::is_regular_file(file, errore)) continue;
    const QString nome_file = QString::fromStdString(file.string());
    auto r = apri(nome_file);
    if (!r) continue;
    scelto.nome = QString::fromLatin1(m.cartella);
    scelto.file = nome_file;
    scelto.lettura = std::move(r);
    break;
  }
  return scelto;
}

QImage nuova(QSize pixel) { return {pixel, QImage::Format_ARGB32_Premultiplied}; }

QImage faccia(int indice, QSize pixel, QSvgRenderer* r) {
  QImage im = nuova(pixel);
  if (im.isNull()) return im;
  // The green goes down first, so the corners outside the card's rounded outline show the table.
  im.fill(disegni::VERDE_TAVOLO_Q);
  QPainter p(&im);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF tutto(0, 0, pixel.width(), pixel.height());
  if (r != nullptr) {
    r->render(&p, id_faccia(indice), tutto);
  } else {
    disegni::faccia(p, tutto, indice);
  }
  return im;
}

}  // namespace gavorello::immagini
