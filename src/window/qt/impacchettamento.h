// A picture kept packed: its pixels as runs, each of one colour, or as the
// pixels just above, or as they are. Cards are mostly flat colour repeated
// from row to row: a card packs to some 13 KB instead of 60, and unpacks in
// a few microseconds, so that a packed picture is as good as a ready one.
// Nothing is lost.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <memory>

namespace gavorello::immagini {

// The packed pixels lie in `blocco` from `inizio`, `lunghezza` bytes: several
// pictures may share one block.
struct Impaccata {
  std::shared_ptr<const QByteArray> blocco;
  qsizetype inizio = 0;
  qsizetype lunghezza = 0;
  QSize pixel;
  bool vuota() const { return lunghezza == 0; }
};

// An empty packing for a null picture or one whose rows are not plain
// 32-bit pixels end to end.
Impaccata impacchetta(const QImage& im);

// The picture again, premultiplied ARGB32; a null image for anything that
// does not fill the picture exactly.
QImage spacchetta(const Impaccata& c);

}  // namespace gavorello::immagini
