/*
 * Keeps packed card pictures in groups by upright pixel size, and a small set of unpacked images
 * painted last, both aged by one shared counter. `inserisci` adds a picture to its group, keeps it
 * unpacked when a painting asked for it, then `sfoltisci` drops the least recently used groups
 * once a bound is passed. `inizia_preparazione` pins the sizes being prepared, and
 * `tieni_solo_mostrati` moves them into the history of sizes shown and drops every group that is
 * not pinned. Dropping a group also drops its unpacked images, and `compatta` joins each changed
 * group's pictures into one block.
 */
#include "window/qt/cache_immagini.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "window/toolkit.h"

namespace gavorello::immagini {

namespace {

// A size group holds every picture of one upright size; the least recently
// used groups go first once either bound is passed, and all but those shown
// once a preparation is done. A full deck at 96 x 157 with its lying copies
// packs to some 1.5 MB.
constexpr std::size_t MAX_GRUPPI = 12;
constexpr qsizetype MAX_BYTE = qsizetype{32} * 1024 * 1024;
// How many of the last sizes prepared keep their pictures.
constexpr std::size_t SCALE_TENUTE = 3;
// The pictures kept unpacked: the last few painted, handed out again as the
// very same images.
constexpr qsizetype MAX_BYTE_CALDE = qsizetype{512} * 1024;

}  // namespace

bool distesa(int archivio) {
  return archivio == static_cast<int>(Archivio::cartao) || archivio == static_cast<int>(Archivio::dorsoo);
}

Misura gruppo_di(const Chiave& k) {
  // A lying picture swaps width and height, so a lying card at 157 x 96 and an upright one at 96 x
  // 157 share group (96, 157).
  return distesa(k.archivio) ? Misura{k.altezza, k.larghezza} : Misura{k.larghezza, k.altezza};
}

const Impaccata* CacheImmagini::cerca(const Chiave& k, bool tocca) {
  const auto g = gruppi_.find(gruppo_di(k));
  if (g == gruppi_.end()) return nullptr;
  const auto i = g->second.immagini.find({k.archivio, k.indice});
  if (i == g->second.immagini.end()) return nullptr;
  // Marking use ages the whole group, not the single picture.
  if (tocca) g->second.uso = ++orologio_;
  return &i->second;
}

QImage CacheImmagini::calda(const Chiave& k, bool tocca) {
  const auto i = calde_.find(k);
  if (i == calde_.end()) return {};
  if (tocca) i->second.uso = ++orologio_;
  return i->second.im;
}

void CacheImmagini::inserisci(const Chiave& k, const QImage& im, Impaccata c, bool da_chiamata) {
  if (c.vuota()) return;
  const Misura chiave_gruppo = gruppo_di(k);
  auto g = gruppi_.find(chiave_gruppo);
  if (g == gruppi_.end()) {
    // A worker finishing a size that has been dropped meanwhile keeps nothing.
    if (!da_chiamata) return;
    g = gruppi_.emplace(chiave_gruppo, Gruppo{}).first;
  }
  // Only a painting's request makes the group newer; a worker's insert leaves its age alone.
  if (da_chiamata) g->second.uso = ++orologio_;
  const qsizetype byte = c.lunghezza;
  const auto [i, nuovo] = g->second.immagini.emplace(std::pair{k.archivio, k.indice}, std::move(c));
  // On a duplicate key the first packed copy stays and the new one is dropped, so its bytes are
  // not counted twice.
  if (!nuovo) return;
  g->second.byte += byte;
  // The new picture lies in a block of its own, so the group needs compacting again.
  g->second.compatto = false;
  byte_totali_ += byte;
  if (da_chiamata) scalda(k, im);
  sfoltisci(chiave_gruppo);
}

void CacheImmagini::scalda_se_tenuta(const Chiave& k, const QImage& im) {
  if (cerca(k, false) != nullptr && !calde_.contains(k)) scalda(k, im);
}

void CacheImmagini::scalda(const Chiave& k, const QImage& im) {
  auto& c = calde_[k];
  // Counts by difference: a fresh entry holds a null image of 0 bytes, so replacing 100 KB with
  // 120 KB adds 20 KB.
  byte_calde_ += im.sizeInBytes() - c.im.sizeInBytes();
  c.im = im;
  c.uso = ++orologio_;
  // `k` itself is never dropped, even when it alone passes the bound; the size check means another
  // entry always exists to drop.
  while (calde_.size() > 1 && byte_calde_ > MAX_BYTE_CALDE) {
    auto vecchia = calde_.end();
    for (auto i = calde_.begin(); i != calde_.end(); ++i) {
      if (i->first != k && (vecchia == calde_.end() || i->second.uso < vecchia->second.uso)) vecchia = i;
    }
    byte_calde_ -= vecchia->second.im.sizeInBytes();
    calde_.erase(vecchia);
  }
}

Impaccata CacheImmagini::vicina(const Chiave& k) const {
  Impaccata vicina;
  int distanza = 0;
  for (const auto& [misura, gruppo] : gruppi_) {
    const auto i = gruppo.immagini.find({k.archivio, k.indice});
    if (i == gruppo.immagini.end()) continue;
    const QSize s = i->second.pixel;
    // Distance sums the width and height gaps: asking 100 x 160 against a kept 96 x 157 gives 4 +
    // 3 = 7. On a tie the group first in map order wins.
    const int d = std::abs(s.width() - k.larghezza) + std::abs(s.height() - k.altezza);
    if (vicina.vuota() || d < distanza) {
      vicina = i->second;
      distanza = d;
    }
  }
  return vicina;
}

void CacheImmagini::inizia_preparazione(Misura su, Misura giu) {
  in_preparazione_ = {su, giu};
  preparata_ = true;
  // `operator[]` creates empty groups for new sizes, so a worker's inserts for them are kept
  // rather than dropped.
  for (const auto& g : in_preparazione_) gruppi_[g].uso = ++orologio_;
}

void CacheImmagini::togli_gruppo(std::map<Misura, Gruppo>::iterator g) {
  for (auto i = calde_.begin(); i != calde_.end();) {
    if (gruppo_di(i->first) == g->first) {
      byte_calde_ -= i->second.im.sizeInBytes();
      i = calde_.erase(i);
    } else {
      ++i;
    }
  }
  // `g` is invalid after this; callers that go on iterating take the next iterator first.
  byte_totali_ -= g->second.byte;
  gruppi_.erase(g);
}

bool CacheImmagini::tenuto(Misura gruppo) const {
  return in_preparazione_.contains(gruppo) ||
         std::any_of(mostrati_.begin(), mostrati_.end(), [gruppo](const auto& m) { return m.contains(gruppo); });
}

void CacheImmagini::sfoltisci(Misura da_tenere) {
  // Stops at one group left, or when every group left is spared.
  while (gruppi_.size() > 1 && (gruppi_.size() > MAX_GRUPPI || byte_totali_ > MAX_BYTE)) {
    auto vecchio = gruppi_.end();
    for (auto g = gruppi_.begin(); g != gruppi_.end(); ++g) {
      if (g->first == da_tenere || tenuto(g->first)) continue;
      if (vecchio == gruppi_.end() || g->second.uso < vecchio->second.uso) vecchio = g;
    }
    if (vecchio == gruppi_.end()) return;
    togli_gruppo(vecchio);
  }
}

void CacheImmagini::tieni_solo_mostrati() {
  // With nothing being prepared, the history and the groups stay as they are.
  if (in_preparazione_.empty()) return;
  // An earlier equal set is removed first, so each set appears once, the newest first.
  std::erase(mostrati_, in_preparazione_);
  mostrati_.push_front(in_preparazione_);
  if (mostrati_.size() > SCALE_TENUTE) mostrati_.pop_back();
  for (auto g = gruppi_.begin(); g != gruppi_.end();) {
    const auto dopo = std::next(g);
    if (!tenuto(g->first)) togli_gruppo(g);
    g = dopo;
  }
}

void CacheImmagini::compatta() {
  for (auto& [misura, g] : gruppi_) compatta(g);
}

void CacheImmagini::compatta(Gruppo& g) {
  if (g.compatto) return;
  g.compatto = true;
  // `g.byte` always equals the sum of its pictures' lengths. All of them are copied before any is
  // repointed, because copying still reads the old blocks, and the shared pointers keep those
  // blocks alive until then.
  auto blocco = std::make_shared<QByteArray>(g.byte, Qt::Uninitialized);
  qsizetype dove = 0;
  for (const auto& [chiave, c] : g.immagini) {
    std::memcpy(blocco->data() + dove, c.blocco->constData() + c.inizio, static_cast<std::size_t>(c.lunghezza));
    dove += c.lunghezza;
  }
  dove = 0;
  for (auto& [chiave, c] : g.immagini) {
    c.blocco = blocco;
    c.inizio = dove;
    dove += c.lunghezza;
  }
}

}  // namespace gavorello::immagini
