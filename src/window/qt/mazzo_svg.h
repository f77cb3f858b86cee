// Which deck the faces come from: the SVG decks we can read, best first, how
// their cards are named, and a face painted from one (or drawn by our code
// when there is none).
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <array>
#include <filesystem>
#include <memory>

class QSvgRenderer;

namespace gavorello::immagini {

// The decks we can read, best first: the folder inside the deck folder and the
// file in it.
struct MazzoNoto {
  const char* cartella;
  const char* file;
};
inline constexpr std::array<MazzoNoto, 2> MAZZI{{
    {"svg-gm-paris", "paris.svgz"},
    {"svg-tigullio-international", "tigullio-international.svgz"},
}};

// The name given to the plain faces drawn by our code.
inline const QString DISEGNATE = QStringLiteral("disegnate");

// The id of face `faccia` (1..52) in a deck, and of its back.
QString id_faccia(int faccia);
inline const QString ID_DORSO = QStringLiteral("back");

// A reading of the deck file, when it holds every face (null otherwise).
std::unique_ptr<QSvgRenderer> apri(const QString& file);

// The first deck of MAZZI found readable in `cartella_mazzi`: its name, its
// file and its reading; the name DISEGNATE, no file and no reading when none is.
struct MazzoScelto {
  QString nome = DISEGNATE;
  QString file;
  std::unique_ptr<QSvgRenderer> lettura;
};
MazzoScelto scegli_mazzo(const std::filesystem::path& cartella_mazzi);

// The fastest format for QPainter to draw into and for the window to copy from.
QImage nuova(QSize pixel);

// Face `indice` at `pixel`, on the table's green: from the deck's reading `r`,
// or drawn by our code when `r` is null.
QImage faccia(int indice, QSize pixel, QSvgRenderer* r);

}  // namespace gavorello::immagini
