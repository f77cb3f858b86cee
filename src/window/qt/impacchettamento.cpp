/*
 * Packs a 32-bit picture into runs without loss, and unpacks it again. impacchetta scans the
 * pixels in row order and, at each point, chooses a copy of the row above, a run of one colour, or
 * pixels taken as they are. spacchetta replays those runs into a new premultiplied ARGB32 image of
 * the stored size. Each run starts with a two-byte header, low byte first; any pixels after it are
 * stored in memory order.
 */
#include "window/qt/impacchettamento.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace gavorello::immagini {

namespace {

// A run's header: two bits for its kind, fourteen for its length.
constexpr std::uint16_t LETTERALI = 0, TINTA = 1, COME_SOPRA = 2;
// The largest length that fourteen bits can hold, 16383; spacchetta also uses it as the mask that
// reads a length out of a header.
constexpr int MAX_CORSA = 0x3FFF;

void metti_intestazione(QByteArray& o, std::uint16_t tipo, int n) {
  const auto v = static_cast<std::uint16_t>((tipo << 14U) | static_cast<std::uint16_t>(n));
  o.append(static_cast<char>(v & 0xFFU));
  o.append(static_cast<char>(v >> 8U));
}

}  // namespace

Impaccata impacchetta(const QImage& im) {
  // Rows must lie end to end with no padding, so the pixels can be read as one array of width ×
  // height values.
  if (im.isNull() || im.depth() != 32 || im.bytesPerLine() != im.width() * 4) return {};
  const auto* p = reinterpret_cast<const QRgb*>(im.constBits());
  const int w = im.width();
  const int n = w * im.height();
  QByteArray o;
  o.reserve(im.sizeInBytes() / 3);
  int letterali = -1;  // where the pixels taken as they are begin
  const auto chiudi_letterali = [&](int fine) {
    if (letterali < 0) return;
    metti_intestazione(o, LETTERALI, fine - letterali);
    o.append(reinterpret_cast<const char*>(p + letterali), static_cast<qsizetype>(fine - letterali) * 4);
    letterali = -1;
  };
  for (int i = 0; i < n;) {
    int tinta = 1;
    while (i + tinta < n && tinta < MAX_CORSA && p[i + tinta] == p[i]) ++tinta;
    int sopra = 0;
    if (i >= w) {
      while (i + sopra < n && sopra < MAX_CORSA && p[i + sopra] == p[i + sopra - w]) ++sopra;
    }
    // A copy from above wins a tie. A colour run needs three pixels, because its six bytes beat
    // the twelve of three literals, while a copy costs two bytes whatever its length. For example,
    // a row of ten pixels that matches the row above packs into a single header.
    if (sopra >= 2 && sopra >= tinta) {
      chiudi_letterali(i);
      metti_intestazione(o, COME_SOPRA, sopra);
      i += sopra;
    } else if (tinta >= 3) {
      chiudi_letterali(i);
      metti_intestazione(o, TINTA, tinta);
      o.append(reinterpret_cast<const char*>(p + i), 4);
      i += tinta;
    } else {
      if (letterali < 0) letterali = i;
      ++i;
      // A literal run is closed at MAX_CORSA pixels so that its length fits in the header.
      if (i - letterali == MAX_CORSA) chiudi_letterali(i);
    }
  }
  chiudi_letterali(n);
  const qsizetype lunghezza = o.size();
  // The block holds only the packed bytes, starting at offset 0.
  return {std::make_shared<const QByteArray>(o.constData(), lunghezza), 0, lunghezza, im.size()};
}

QImage spacchetta(const Impaccata& c) {
  // A slice that lies outside its block is rejected.
  if (!c.blocco || c.inizio < 0 || c.lunghezza <= 0 || c.inizio + c.lunghezza > c.blocco->size()) return {};
  QImage im(c.pixel, QImage::Format_ARGB32_Premultiplied);
  if (im.isNull() || im.bytesPerLine() != im.width() * 4) return {};
  auto* p = reinterpret_cast<QRgb*>(im.bits());
  const int w = im.width();
  const int n = w * im.height();
  const auto* s = reinterpret_cast<const unsigned char*>(c.blocco->constData() + c.inizio);
  const unsigned char* const fine = s + c.lunghezza;
  int i = 0;
  while (s + 2 <= fine) {
    const auto v = static_cast<std::uint16_t>(s[0] | (s[1] << 8U));
    s += 2;
    const int k = v & MAX_CORSA;
    // A zero length, or a length that runs past the last pixel, makes the whole result null.
    if (k == 0 || k > n - i) return {};
    switch (v >> 14U) {
      case LETTERALI:
        if (fine - s < static_cast<std::ptrdiff_t>(k) * 4) return {};
        std::memcpy(p + i, s, static_cast<std::size_t>(k) * 4);
        s += static_cast<std::ptrdiff_t>(k) * 4;
        break;
      case TINTA: {
        if (fine - s < 4) return {};
        QRgb tinta = 0;
        std::memcpy(&tinta, s, 4);
        s += 4;
        std::fill_n(p + i, k, tinta);
        break;
      }
      case COME_SOPRA:
        // A copy from above in the first row has nothing to copy.
        if (i < w) return {};
        // A run longer than a row repeats what it has just written.
        for (int fatti = 0; fatti < k;) {
          // Chunks of at most one row keep each memcpy's source, one row back, from overlapping
          // its destination. For example, with w = 4 a run of 10 copies 4, then 4, then 2.
          const int parte = std::min(k - fatti, w);
          std::memcpy(p + i + fatti, p + i + fatti - w, static_cast<std::size_t>(parte) * 4);
          fatti += parte;
        }
        break;
      default:
        return {};
    }
    i += k;
  }
  // Bytes left over, or pixels left unwritten, also give a null image.
  return s == fine && i == n ? im : QImage();
}

}  // namespace gavorello::immagini
