// The card pictures, the title picture and the icon. Faces come from an SVG deck
// of the system's card-deck data and are rendered at the pixel size they are
// shown at, so cards stay crisp at any window size.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "window/toolkit.h"

namespace gavorello {

class ImmaginiCarte {
 public:
  // `cartella_mazzi` holds the decks (one folder each); tests point it elsewhere.
  // The deck is read on a thread of its own; every call below waits for that
  // reading, so the constructor returns at once. Pictures are rendered from
  // the deck by one worker thread, which holds the deck's reading only while
  // it has pictures to render.
  explicit ImmaginiCarte(std::filesystem::path cartella_mazzi = "/usr/share/carddecks");
  ~ImmaginiCarte();
  ImmaginiCarte(const ImmaginiCarte&) = delete;
  ImmaginiCarte& operator=(const ImmaginiCarte&) = delete;

  // The picture of store `archivio`, item `indice` (faces 1..52, backs 0..1),
  // exactly `pixel` in size (never empty for a valid store and index; a null
  // image otherwise). Cached by size, packed; the last few painted come back
  // as the very same images.
  QImage immagine(Archivio archivio, int indice, QSize pixel);

  // Without rendering anything: the picture if it is ready at exactly `pixel`
  // (`esatta` true), else the same picture at the nearest size ready (`esatta`
  // false), else a null image.
  QImage immagine_pronta(Archivio archivio, int indice, QSize pixel, bool& esatta);

  // Whether `indice` names a picture of `archivio`; such a picture is opaque
  // and fills its whole box.
  static bool immagine_valida(Archivio archivio, int indice);

  // Starts rendering every picture of the table off the GUI thread, so that
  // the first painting of a hand does not stall: the upright ones at
  // `in_piedi` pixels, the lying ones at `distesa` (by default `in_piedi`
  // turned); those in `primi` (store and index: the pictures shown) first, in
  // their order. Unless `resto_subito`, only those: the rest waits until a
  // picture of these sizes is first asked for and found missing. Once they
  // are all ready, pictures at other sizes are let go.
  void prepara(QSize in_piedi, QSize distesa = QSize(), const std::vector<std::pair<Archivio, int>>& primi = {},
               bool resto_subito = true);

  // The rest of the sizes prepared last, when it was left for later, is made now.
  void prepara_resto();
  // The pictures of the sizes prepared last not made yet are no longer wanted.
  void lascia_preparazione();

  // The deck will soon be needed (the window is changing size): the worker
  // reads it now unless it holds it, and holds it while these calls keep
  // coming, so that the pictures of the size settled on wait for no reading.
  void tieni_lettura();

  // How many pictures have been made so far (rendered or drawn, not those
  // unpacked or stretched): for tests and tools.
  std::uint64_t immagini_fatte() const;

  // Which deck the faces come from ("svg-gm-paris", "svg-tigullio-international"
  // or "disegnate" for the plain drawn faces).
  QString mazzo_usato() const;

  // The title picture (640 x 480 unless another size is asked: it keeps its
  // shape, centred on the felt), with faces of the deck already read, and the
  // 32 x 32 icon, both drawn by our code.
  QImage quadro(QSize pixel = QSize(640, 480));
  static QImage icona();

  // The title holds the one reading of the deck the program needs until the
  // first card: once the title is drawn it is let go (a good 9 MB), and the
  // whole deck is read when the title is about to be dismissed, so that it is
  // there by the time the first card is painted (later calls, once cards have
  // been shown, read nothing). A picture asked for meanwhile waits for that
  // reading.
  void libera_lettura();
  void rileggi();

 private:
  struct Dati;
  std::unique_ptr<Dati> d_;
};

}  // namespace gavorello
