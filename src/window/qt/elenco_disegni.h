// What has been painted on the table since it was last cleared, as a list of
// painting operations in drawing units. The window replays it into a new table
// picture when its size changes, so the drawing stays whole and sharp, and uses
// it to reprint a text in place without painting it over itself.
#pragma once

#include <QRectF>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "window/toolkit.h"

namespace gavorello {

struct OperazioneTavolo {
  enum class Tipo { riquadro, cornice, linea, immagine, testo };
  Tipo tipo = Tipo::riquadro;
  // Boxes, frames and lines: the two corners or ends. Pictures: x, y, width,
  // height (negative for a turned picture). Text: the top-left corner in x1, y1.
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Colore colore{0, 0, 0};
  Archivio archivio = Archivio::carta;
  int indice = 0;
  std::string testo;
  std::string font;
  float punti = 0;
  // The drawing space's width and height when it was painted: the picture's
  // whole width spans `campo_l` units, its whole height `campo_a`.
  float campo_l = 1, campo_a = 1;
  // What it may change, as fractions of the whole drawing (0..1 across).
  QRectF area;
  // Every pixel of `area` is set, whatever lay under it.
  bool opaca = false;
};

class ElencoDisegni {
 public:
  // Beyond this many operations the list gives up: the drawing can no longer
  // be replayed, only stretched, until the next clearing.
  static constexpr std::size_t MASSIMO = 20000;

  // The whole drawing cleared to `sfondo`: the list starts again.
  void svuota(Colore sfondo);
  Colore sfondo() const { return sfondo_; }
  const std::vector<OperazioneTavolo>& operazioni() const { return operazioni_; }
  bool completo() const { return completo_; }
  bool vuoto() const { return operazioni_.empty(); }

  // Appends an operation. An opaque one drops every earlier operation whose
  // area it covers whole: those can no longer show.
  void aggiungi(OperazioneTavolo op);

  // The earlier print that `stampa` would print over exactly: same text, font,
  // size and place. Taking it away before printing again leaves what a single
  // print leaves, whatever was painted over it meanwhile (that stays on top of
  // the place, and the new print on top of everything).
  std::optional<std::size_t> stampa_uguale(const OperazioneTavolo& stampa) const;
  void togli(std::size_t i);

 private:
  std::vector<OperazioneTavolo> operazioni_;
  Colore sfondo_{192, 192, 192};
  bool completo_ = true;
};

}  // namespace gavorello
