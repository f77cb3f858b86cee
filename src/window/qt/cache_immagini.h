// The cache of card pictures: kept packed, by size group, with the few painted
// last also unpacked. It keeps the pictures of a few card sizes: in play, those
// of the upright and the lying cards at the scale shown (every card at a scale
// has one pixel size). Not for two threads at once: its owner guards it.
#pragma once

#include <QImage>
#include <compare>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <utility>

#include "window/qt/impacchettamento.h"

namespace gavorello::immagini {

// One picture: its store (an Archivio), its index and its size in pixels.
struct Chiave {
  int archivio;
  int indice;
  int larghezza;
  int altezza;
  friend auto operator<=>(const Chiave&, const Chiave&) = default;
};

// Whether the pictures of `archivio` lie (a quarter turn from upright).
bool distesa(int archivio);

// What names a size group: an upright size in pixels, width and height. A
// group holds every picture of that upright size, the lying ones included.
using Misura = std::pair<int, int>;

// The group of a picture: its upright size.
Misura gruppo_di(const Chiave& k);

class CacheImmagini {
 public:
  // The packed picture, null when it is not kept; `tocca` marks its size as in use.
  const Impaccata* cerca(const Chiave& k, bool tocca);

  // The picture unpacked, when it is among those painted last (null
  // otherwise); `tocca` marks it as used once more.
  QImage calda(const Chiave& k, bool tocca);

  // A picture just made, packed as `c`. `da_chiamata` tells a picture asked
  // for by a painting (its size marked as in use, the image kept unpacked too)
  // from one the worker prepared (kept only while its size is wanted).
  void inserisci(const Chiave& k, const QImage& im, Impaccata c, bool da_chiamata);

  // A picture just unpacked for painting: kept unpacked too, while it is kept.
  void scalda_se_tenuta(const Chiave& k, const QImage& im);

  // The same picture at the size nearest to `k`'s among those kept (empty when
  // there is none).
  Impaccata vicina(const Chiave& k) const;

  // A preparation of the sizes `su` (upright) and `giu` (lying) begins: their
  // groups are kept until it is done, and beyond while they are among the last
  // few shown.
  void inizia_preparazione(Misura su, Misura giu);
  // The preparation under way is given up: its sizes are kept no longer than others.
  void lascia_preparazione() { in_preparazione_.clear(); }
  // Whether any size has been prepared.
  bool ha_preparazione() const { return preparata_; }

  // Once either bound is passed, the least recently used groups go, but
  // never `da_tenere` nor those being prepared or last shown.
  void sfoltisci(Misura da_tenere);

  // The preparation under way is done: it is the size shown last, and the
  // groups of sizes neither prepared nor shown lately go.
  void tieni_solo_mostrati();

  // Each group's packed pictures are moved into one block, so that they do not
  // stay scattered among what was freed.
  void compatta();

 private:
  struct Gruppo {
    std::map<std::pair<int, int>, Impaccata> immagini;  // (store, index) -> picture
    qsizetype byte = 0;
    std::uint64_t uso = 0;
    bool compatto = true;  // its pictures lie in one block
  };
  struct Calda {
    QImage im;
    std::uint64_t uso = 0;
  };

  void scalda(const Chiave& k, const QImage& im);
  void togli_gruppo(std::map<Misura, Gruppo>::iterator g);
  bool tenuto(Misura gruppo) const;
  static void compatta(Gruppo& g);

  std::map<Misura, Gruppo> gruppi_;
  qsizetype byte_totali_ = 0;
  std::map<Chiave, Calda> calde_;
  qsizetype byte_calde_ = 0;
  std::uint64_t orologio_ = 0;
  // The size groups of the preparation under way, and of the last few done,
  // the last first. Once a preparation is done, the others go (those of sizes
  // passed through, as while the window is dragged, were never done). Those
  // of the sizes shown just before stay, packed, so that going back to one (a
  // window restored after maximizing) is sharp at once.
  std::set<Misura> in_preparazione_;
  std::deque<std::set<Misura>> mostrati_;
  bool preparata_ = false;
};

}  // namespace gavorello::immagini
