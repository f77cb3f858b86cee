// Card pictures drawn by our own code: the plain faces used when no SVG deck is
// installed, the two back designs, the title picture and the icon. Everything is
// drawn with QPainter, so it is safe on any thread painting into a QImage.
#pragma once

#include <QColor>
#include <array>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <functional>

class QPainter;

namespace gavorello::disegni {

// The table green that fills every picture outside the card outline.
inline const QColor VERDE_TAVOLO_Q{0, 112, 0};

// The outline of a card filling `r`, with rounded corners.
QPainterPath sagoma(const QRectF& r);

// A suit symbol (1 hearts, 2 diamonds, 3 clubs, 4 spades) in a unit box centred
// on the origin.
QPainterPath simbolo_seme(int seme);

// A plain face (1..52) filling `r`: white card, value and suit in the corners,
// pips or a framed letter in the middle. Leaves the corners outside the outline
// untouched, so the caller chooses what shows there.
void faccia(QPainter& p, const QRectF& r, int faccia);

// Our back design filling `r`: 0 blue, 1 red. Corners as for `faccia`.
void dorso(QPainter& p, const QRectF& r, int indice);

// Paints face `faccia` into `r` (the painter may be rotated); the title uses it
// to show the deck's own faces when there is one.
using PittoreFaccia = std::function<void(QPainter& p, const QRectF& r, int faccia)>;

// The faces of the title's fan: 10 of diamonds, jack of clubs, queen of
// hearts, king of spades, ace of hearts.
inline constexpr std::array<int, 5> CARTE_QUADRO{23, 37, 12, 52, 1};

// The 640 x 480 title picture (or at another size, keeping its shape).
QImage quadro(const PittoreFaccia& pittore, QSize pixel);
// The same in two steps: everything but the fan of cards, then the fan over it
// (they do not overlap), so the first can be drawn before the deck is read.
QImage quadro_sfondo(QSize pixel);
void quadro_carte(QImage& im, const PittoreFaccia& pittore);

// The 32 x 32 icon on a transparent background.
QImage icona();

}  // namespace gavorello::disegni
