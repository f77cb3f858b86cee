#include "window/qt/immagini_carte.h"

#include <QColor>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QTransform>
#include <algorithm>
#include <array>
#include <chrono>
#include <cctype>
#include <cmath>
#include <compare>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "window/qt/immagini_disegni.h"

#include <zlib.h>

namespace gavorello {

namespace {

// The decks we can read, best first: the folder inside the deck folder and the
// file in it.
struct MazzoNoto {
  const char* cartella;
  const char* file;
};
constexpr std::array<MazzoNoto, 2> MAZZI{{
    {"svg-gm-paris", "paris.svgz"},
    {"svg-tigullio-international", "tigullio-international.svgz"},
}};

const QString DISEGNATE = QStringLiteral("disegnate");

// The cache keeps the pictures of a few card sizes: in play, those of the
// upright and the lying cards at the scale shown (every card at a scale has
// one pixel size). A size group holds every picture of one upright size, lying
// pictures included; the least recently used groups go first once either
// bound is passed, and all but those shown once a preparation is done. A full
// deck at 96 x 157 with its lying copies packs to some 1.5 MB.
constexpr std::size_t MAX_GRUPPI = 12;
constexpr qsizetype MAX_BYTE = qsizetype{32} * 1024 * 1024;
// How many of the last sizes prepared keep their pictures.
constexpr std::size_t SCALE_TENUTE = 3;
// The pictures kept unpacked: the last few painted, handed out again as the
// very same images.
constexpr qsizetype MAX_BYTE_CALDE = qsizetype{512} * 1024;

// How long the worker waits for more work before it lets the deck go and ends:
// long enough for the pictures asked for one after another.
constexpr std::chrono::milliseconds RIPOSO{1000};

QString id_faccia(int faccia) {
  static const std::array<const char*, 4> semi{"heart", "diamond", "club", "spade"};
  static const std::array<const char*, 3> figure{"jack", "queen", "king"};
  const int seme = (faccia - 1) / 13;
  const int valore = (faccia - 1) % 13 + 1;
  const QString v = valore <= 10 ? QString::number(valore) : QString::fromLatin1(figure.at(valore - 11));
  return v + QLatin1Char('_') + QString::fromLatin1(semi.at(static_cast<std::size_t>(seme)));
}

const QString ID_DORSO = QStringLiteral("back");

// How the deck's own back serves our two: for the colour it reads as, and with
// its hue turned for the other. Not at all when it reads neither blue nor red:
// then our drawn backs serve.
enum class UsoDorso { disegnato, blu, rosso };

std::unique_ptr<QSvgRenderer> apri(const QString& file) {
  auto r = std::make_unique<QSvgRenderer>(file);
  if (!r->isValid()) return nullptr;
  for (int f = 1; f <= 52; ++f) {
    if (!r->elementExists(id_faccia(f))) return nullptr;
  }
  return r;
}

// The fastest format for QPainter to draw into and for the window to copy from.
QImage nuova(QSize pixel) { return {pixel, QImage::Format_ARGB32_Premultiplied}; }

// The deck's back made to read clearly as blue or red even when small: coloured
// parts a little brighter and stronger (a dark navy becomes a clear blue) and,
// for the other colour, the hue turned by a third of the circle (blue to red,
// or back). White, black and greys have no saturation and stay as they are.
void ravviva(QImage& im, int giro_gradi) {
  for (int y = 0; y < im.height(); ++y) {
    auto* riga = reinterpret_cast<QRgb*>(im.scanLine(y));
    for (int x = 0; x < im.width(); ++x) {
      const QRgb c = qUnpremultiply(riga[x]);
      if (qAlpha(c) == 0) continue;
      float h = 0, s = 0, v = 0;
      QColor(c).getHsvF(&h, &s, &v);
      if (h < 0) continue;  // achromatic
      const float s2 = std::min(1.0F, s * 1.3F);
      const float v2 = v + (1.0F - v) * 0.55F * s;
      const float h2 = std::fmod(h + static_cast<float>(giro_gradi) / 360.0F, 1.0F);
      const QRgb nuovo = QColor::fromHsvF(h2, s2, v2).rgb();
      riga[x] = qPremultiply(qRgba(qRed(nuovo), qGreen(nuovo), qBlue(nuovo), qAlpha(c)));
    }
  }
}

// Which colour the deck's back reads as: by the hue of its clearly coloured
// pixels, when they are a fair share of the card.
UsoDorso classifica_dorso(QSvgRenderer& r) {
  if (!r.elementExists(ID_DORSO)) return UsoDorso::disegnato;
  QImage im = nuova(QSize(40, 62));
  im.fill(Qt::transparent);
  {
    QPainter p(&im);
    r.render(&p, ID_DORSO, QRectF(0, 0, im.width(), im.height()));
  }
  int opachi = 0, blu = 0, rossi = 0;
  for (int y = 0; y < im.height(); ++y) {
    for (int x = 0; x < im.width(); ++x) {
      const QRgb c = qUnpremultiply(im.pixel(x, y));
      if (qAlpha(c) < 128) continue;
      ++opachi;
      const QColor colore(c);
      if (colore.hsvSaturationF() < 0.3F || colore.valueF() < 0.15F) continue;
      const int tinta = colore.hsvHue();
      if (tinta >= 200 && tinta <= 260) ++blu;
      if (tinta <= 20 || tinta >= 340) ++rossi;
    }
  }
  if (5 * blu >= opachi && blu > 4 * rossi) return UsoDorso::blu;
  if (5 * rossi >= opachi && rossi > 4 * blu) return UsoDorso::rosso;
  return UsoDorso::disegnato;
}

struct Chiave {
  int archivio;
  int indice;
  int larghezza;
  int altezza;
  friend auto operator<=>(const Chiave&, const Chiave&) = default;
};

// A picture kept packed: its pixels as runs, each of one colour, or as the
// pixels just above, or as they are. Cards are mostly flat colour repeated
// from row to row: a card packs to some 13 KB instead of 60, and unpacks in
// a few microseconds, so that a packed picture is as good as a ready one.
// Nothing is lost. Once a size is all ready, its packed pictures are moved
// into one block, so that they do not stay scattered among what was freed.
struct Impaccata {
  std::shared_ptr<const QByteArray> blocco;
  qsizetype inizio = 0;
  qsizetype lunghezza = 0;
  QSize pixel;
  bool vuota() const { return lunghezza == 0; }
};

// A run's header: two bits for its kind, fourteen for its length.
constexpr std::uint16_t LETTERALI = 0, TINTA = 1, COME_SOPRA = 2;
constexpr int MAX_CORSA = 0x3FFF;

void metti_intestazione(QByteArray& o, std::uint16_t tipo, int n) {
  const auto v = static_cast<std::uint16_t>((tipo << 14U) | static_cast<std::uint16_t>(n));
  o.append(static_cast<char>(v & 0xFFU));
  o.append(static_cast<char>(v >> 8U));
}

Impaccata impacchetta(const QImage& im) {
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
      if (i - letterali == MAX_CORSA) chiudi_letterali(i);
    }
  }
  chiudi_letterali(n);
  const qsizetype lunghezza = o.size();
  return {std::make_shared<const QByteArray>(o.constData(), lunghezza), 0, lunghezza, im.size()};
}

// A null image for anything that does not fill the picture exactly.
QImage spacchetta(const Impaccata& c) {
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
        if (i < w) return {};
        // A run longer than a row repeats what it has just written.
        for (int fatti = 0; fatti < k;) {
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
  return s == fine && i == n ? im : QImage();
}

bool distesa(int archivio) {
  return archivio == static_cast<int>(Archivio::cartao) || archivio == static_cast<int>(Archivio::dorsoo);
}

// The group of a picture: its upright size.
std::pair<int, int> gruppo_di(const Chiave& k) {
  return distesa(k.archivio) ? std::pair{k.altezza, k.larghezza} : std::pair{k.larghezza, k.altezza};
}

// Whether the tag whose name starts at `n` in `t` is named `nome`.
bool nome_tag(const QByteArray& t, qsizetype n, const QByteArray& nome) {
  const qsizetype dopo = n + nome.size();
  if (dopo >= t.size() || std::memcmp(t.constData() + n, nome.constData(), static_cast<std::size_t>(nome.size())) != 0)
    return false;
  const char c = t[dopo];
  return c == '>' || c == '/' || std::isspace(static_cast<unsigned char>(c));
}

// Where the element whose start tag begins at `inizio` ends (just past its end
// tag), counting nested elements of the same name; -1 when it does not end.
// Each tag is looked at once.
qsizetype fine_elemento(const QByteArray& t, qsizetype inizio, const QByteArray& nome) {
  int profondita = 0;
  for (qsizetype i = inizio; (i = t.indexOf('<', i)) >= 0;) {
    const qsizetype fine_tag = t.indexOf('>', i);
    if (fine_tag < 0) return -1;
    const bool chiusura = i + 1 < t.size() && t[i + 1] == '/';
    if (nome_tag(t, i + (chiusura ? 2 : 1), nome)) {
      if (chiusura) {
        if (--profondita <= 0) return fine_tag + 1;
      } else if (t[fine_tag - 1] != '/') {
        ++profondita;
      } else if (profondita == 0) {
        return fine_tag + 1;  // an empty element, <name ... />
      }
    }
    i = fine_tag + 1;
  }
  return -1;
}

// The value of attribute `id` in a start tag, empty when it has none.
QByteArray id_di(const QByteArray& tag) {
  for (qsizetype i = tag.indexOf("id=\""); i > 0; i = tag.indexOf("id=\"", i + 1)) {
    if (!std::isspace(static_cast<unsigned char>(tag[i - 1]))) continue;  // not inkscape:id and the like
    const qsizetype fine = tag.indexOf('"', i + 4);
    return fine < 0 ? QByteArray() : tag.mid(i + 4, fine - i - 4);
  }
  return {};
}

// A small document with only what the title shows: the deck's root element,
// its definitions and the groups of the title's cards, found in one pass over
// the root's children as the deck's text comes in. Only the parts kept are
// ever held whole, and reading them takes a fraction of the whole deck's time.
class EstrattoTitolo {
 public:
  enum class Esito { non_mazzo, pronto };

  EstrattoTitolo() {
    for (const int f : disegni::CARTE_QUADRO) carte_[id_faccia(f).toLatin1()];
  }

  // More of the deck's text. False once nothing more is needed.
  bool aggiungi(const char* dati, qsizetype n) {
    if (finito_) return false;
    pendente_.append(dati, n);
    esamina(false);
    return !finito_;
  }

  // The text is all in: what the title reads, or why there is nothing. Cards
  // defined among the definitions come with them; whether every card of the
  // title is there is for the reading to tell.
  Esito concludi(QByteArray& estratto) {
    esamina(true);
    if (!radice_) return Esito::non_mazzo;
    estratto = std::move(estratto_);
    for (const auto& [id, gruppo] : carte_) estratto += gruppo;
    estratto += "</svg>";
    return Esito::pronto;
  }

 private:
  // Takes every whole element at the front of what has come in; `tutto` says
  // no more text will come.
  void esamina(bool tutto) {
    QByteArray& t = pendente_;
    qsizetype i = 0;
    if (!radice_) {
      const qsizetype r = t.indexOf("<svg");
      const qsizetype fine = r < 0 ? -1 : t.indexOf('>', r);
      if (fine < 0) {
        if (t.size() > qsizetype{1} << 20) finito_ = true;  // a megabyte and no root: not a deck
        return;
      }
      radice_ = true;
      estratto_ = t.left(fine + 1);
      i = fine + 1;
    }
    while (!finito_ && (i = t.indexOf('<', i)) >= 0) {
      if (t.mid(i, 4) == "<!--") {
        const qsizetype f = t.indexOf("-->", i);
        if (f < 0) break;
        i = f + 3;
        continue;
      }
      if (t.mid(i, 2) == "</" || t.mid(i, 2) == "<?" || t.mid(i, 2) == "<!") {
        finito_ = true;  // the root's end
        break;
      }
      qsizetype n = i + 1;
      while (n < t.size() && t[n] != '>' && t[n] != '/' && !std::isspace(static_cast<unsigned char>(t[n]))) ++n;
      const QByteArray nome = t.mid(i + 1, n - i - 1);
      const qsizetype fine = n < t.size() ? fine_elemento(t, i, nome) : -1;
      if (fine < 0) break;  // not all in yet
      if (nome == "defs") estratto_ += t.mid(i, fine - i);
      if (nome == "g") {
        const auto c = carte_.find(id_di(t.mid(i, t.indexOf('>', i) - i + 1)));
        if (c != carte_.end() && c->second.isEmpty()) c->second = t.mid(i, fine - i);
      }
      i = fine;
    }
    if (tutto) finito_ = true;
    t.remove(0, i < 0 ? t.size() : i);
  }

  QByteArray pendente_;  // text come in and not yet taken
  QByteArray estratto_;
  std::map<QByteArray, QByteArray> carte_;
  bool radice_ = false;
  bool finito_ = false;
};

// Reads a deck file (an .svgz is gzip-compressed SVG) a piece at a time into
// the title's extract.
EstrattoTitolo::Esito estrai_titolo(const QString& file, QByteArray& estratto) {
  EstrattoTitolo e;
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return EstrattoTitolo::Esito::non_mazzo;
  constexpr qint64 PEZZO = qint64{256} * 1024;
  QByteArray ingresso = f.read(PEZZO);
  const bool gzip = ingresso.size() >= 2 && static_cast<unsigned char>(ingresso[0]) == 0x1f &&
                    static_cast<unsigned char>(ingresso[1]) == 0x8b;
  if (!gzip) {
    while (!ingresso.isEmpty() && e.aggiungi(ingresso.constData(), ingresso.size())) ingresso = f.read(PEZZO);
    return e.concludi(estratto);
  }
  z_stream z{};
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return EstrattoTitolo::Esito::non_mazzo;
  QByteArray uscita(PEZZO, Qt::Uninitialized);
  int esito = Z_OK;
  bool ancora = true;
  while (ancora && esito == Z_OK && !ingresso.isEmpty()) {
    z.next_in = reinterpret_cast<Bytef*>(ingresso.data());
    z.avail_in = static_cast<uInt>(ingresso.size());
    do {
      z.next_out = reinterpret_cast<Bytef*>(uscita.data());
      z.avail_out = static_cast<uInt>(uscita.size());
      esito = inflate(&z, Z_NO_FLUSH);
      const qsizetype prodotti = uscita.size() - static_cast<qsizetype>(z.avail_out);
      if (prodotti > 0) ancora = e.aggiungi(uscita.constData(), prodotti);
    } while (ancora && esito == Z_OK && z.avail_out == 0);
    if (ancora && esito == Z_OK) ingresso = f.read(PEZZO);
  }
  inflateEnd(&z);
  if (esito != Z_OK && esito != Z_STREAM_END) return EstrattoTitolo::Esito::non_mazzo;
  return e.concludi(estratto);
}

}  // namespace

struct ImmaginiCarte::Dati {
  QString nome_mazzo = DISEGNATE;
  QString file_mazzo;  // empty for the drawn faces
  UsoDorso uso_dorso = UsoDorso::disegnato;

  // A reading of the whole deck holds some 16 MB, and a renderer is not for
  // two threads at once. So there is one, and only the worker renders from
  // it: a caller that needs a picture rendered from the deck asks the worker
  // and waits. The worker reads the deck when it first needs it, and once no
  // work has come for a moment it lets the reading go and ends, so that in
  // play, with every picture at the size shown ready, no reading is held.
  struct Lettura;
  struct Richiesta {
    Chiave k;
    QImage risultato;
    bool fatta = false;
  };

  // Pictures are kept packed, and the few painted last also unpacked.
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

  // Guards everything below.
  std::mutex mutex;
  std::condition_variable pronta;  // a picture or a reading is finished
  std::condition_variable lavoro;  // the worker has something to do, or we stop
  std::map<std::pair<int, int>, Gruppo> gruppi;
  qsizetype byte_totali = 0;
  std::map<Chiave, Calda> calde;
  qsizetype byte_calde = 0;
  std::uint64_t orologio = 0;
  std::set<Chiave> in_corso;
  std::deque<Chiave> coda;                            // pictures to prepare
  std::deque<std::shared_ptr<Richiesta>> richieste;  // pictures callers wait for, served first
  // The size groups of the preparation under way, and of the last few done,
  // the last first. Once a preparation is done, the others go (those of sizes
  // passed through, as while the window is dragged, were never done). Those
  // of the sizes shown just before stay, packed, so that going back to one (a
  // window restored after maximizing) is sharp at once.
  std::set<std::pair<int, int>> in_preparazione;
  std::deque<std::set<std::pair<int, int>>> mostrati;
  bool tenuto(std::pair<int, int> gruppo) const;
  bool fine = false;
  std::thread lavoratore;
  bool lavoratore_attivo = false;
  bool leggi_subito = false;  // the next worker reads the deck before any work comes
  // The reading made when the deck was chosen, for the worker to take on.
  std::unique_ptr<QSvgRenderer> lettura_pronta;
  // The title's own reading, used once, waiting to be let go.
  std::vector<std::unique_ptr<QSvgRenderer>> letture_finite;

  // Off the GUI thread, while the window is built, the reader reads only what
  // the title shows (`titolo`, null when the deck cannot be read that way);
  // the whole deck is read when something first needs it (`serve_mazzo`).
  // Every entry point that touches the deck waits for that reading.
  std::thread lettore;
  std::unique_ptr<QSvgRenderer> titolo;
  bool titolo_pronto = false;
  bool serve_mazzo = false;
  bool letto = false;
  void leggi_titolo(const std::filesystem::path& cartella_mazzi);
  void leggi(const std::filesystem::path& cartella_mazzi);
  void attendi_lettura();

  // Finds or renders one picture. `lettura` is the worker's reading (null on
  // any other thread); `da_chiamata` tells a request through immagine(), which
  // marks its size as in use, from the worker's, which does not.
  QImage ottieni(const Chiave& k, Lettura* lettura, bool da_chiamata);
  QImage crea(const Chiave& k, Lettura* lettura);
  QImage in_piedi(const Chiave& k, Lettura* lettura);
  QImage chiedi_al_lavoratore(const Chiave& k);
  QImage faccia(int indice, QSize pixel, QSvgRenderer* r) const;
  QImage dorso(int indice, QSize pixel, QSvgRenderer* r) const;

  // The picture if it is kept, unpacked when needed (null otherwise);
  // `tocca` marks its size as in use and keeps the image among those ready.
  // Takes the mutex.
  QImage in_cache(const Chiave& k, bool tocca);

  // Cache bookkeeping; the mutex is held.
  const Impaccata* cerca(const Chiave& k, bool tocca);
  void inserisci(const Chiave& k, const QImage& im, Impaccata c, bool da_chiamata);
  void scalda(const Chiave& k, const QImage& im);
  void togli_gruppo(std::map<std::pair<int, int>, Gruppo>::iterator g);
  void sfoltisci(std::pair<int, int> da_tenere);
  void tieni_solo_mostrati();  // the preparation under way is done
  void compatta(Gruppo& g);
  void concludi(const Chiave& k, const QImage& im, Impaccata c, bool da_chiamata);  // takes the mutex

  void avvia_lavoratore();  // the mutex is held
  void lavora();
};

// The worker's reading of the deck: made when first needed, or taken over
// from the choice of the deck.
struct ImmaginiCarte::Dati::Lettura {
  explicit Lettura(Dati& dati) : d(&dati) {}
  Dati* d;
  std::unique_ptr<QSvgRenderer> r;
  bool provata = false;

  QSvgRenderer* renderer() {
    if (!provata) {
      provata = true;
      {
        std::lock_guard l(d->mutex);
        r = std::move(d->lettura_pronta);
      }
      if (!r) r = std::make_unique<QSvgRenderer>(d->file_mazzo);
      if (!r->isValid()) r.reset();
    }
    return r.get();
  }
};

QImage ImmaginiCarte::Dati::faccia(int indice, QSize pixel, QSvgRenderer* r) const {
  QImage im = nuova(pixel);
  if (im.isNull()) return im;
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

QImage ImmaginiCarte::Dati::dorso(int indice, QSize pixel, QSvgRenderer* r) const {
  QImage im = nuova(pixel);
  if (im.isNull()) return im;
  im.fill(disegni::VERDE_TAVOLO_Q);
  const QRectF tutto(0, 0, pixel.width(), pixel.height());
  if (r == nullptr || uso_dorso == UsoDorso::disegnato) {
    QPainter p(&im);
    disegni::dorso(p, tutto, indice);
    return im;
  }
  // The deck's back, turned to the other colour when needed; the colours are
  // worked before the green goes under it, so the table stays green.
  QImage carta = nuova(pixel);
  carta.fill(Qt::transparent);
  {
    QPainter p(&carta);
    p.setRenderHint(QPainter::Antialiasing);
    r->render(&p, ID_DORSO, tutto);
  }
  const bool vuole_rosso = indice == 1;
  const bool e_rosso = uso_dorso == UsoDorso::rosso;
  ravviva(carta, vuole_rosso == e_rosso ? 0 : (vuole_rosso ? 120 : 240));
  QPainter p(&im);
  p.drawImage(0, 0, carta);
  return im;
}

// An upright picture, rendered here; from the deck only on the worker.
QImage ImmaginiCarte::Dati::in_piedi(const Chiave& k, Lettura* lettura) {
  const QSize pixel(k.larghezza, k.altezza);
  QSvgRenderer* r = nullptr;
  if (!file_mazzo.isEmpty()) {
    if (lettura == nullptr) return chiedi_al_lavoratore(k);
    r = lettura->renderer();
  }
  const QImage dipinta =
      k.archivio == static_cast<int>(Archivio::carta) ? faccia(k.indice, pixel, r) : dorso(k.indice, pixel, r);
  // An image once painted on keeps its paint engine, whose buffers grow with
  // the paths drawn (some 50 KB for a card), for as long as it lives: the
  // picture kept is a plain copy.
  return dipinta.copy();
}

QImage ImmaginiCarte::Dati::chiedi_al_lavoratore(const Chiave& k) {
  auto r = std::make_shared<Richiesta>();
  r->k = k;
  std::unique_lock l(mutex);
  if (fine) return {};
  richieste.push_back(r);
  avvia_lavoratore();
  lavoro.notify_all();
  pronta.wait(l, [&r] { return r->fatta; });
  return r->risultato;
}

QImage ImmaginiCarte::Dati::crea(const Chiave& k, Lettura* lettura) {
  if (!distesa(k.archivio)) return in_piedi(k, lettura);
  // Lying pictures are the upright ones turned a quarter turn counter-clockwise:
  // the card's top points left. The upright one is kept only when it is shown.
  const Archivio su = static_cast<Archivio>(k.archivio) == Archivio::cartao ? Archivio::carta : Archivio::dorsov;
  const Chiave k_su{static_cast<int>(su), k.indice, k.altezza, k.larghezza};
  const QImage tenuta = in_cache(k_su, false);
  const QImage diritta = tenuta.isNull() ? in_piedi(k_su, lettura) : tenuta;
  return diritta.isNull() ? QImage() : diritta.transformed(QTransform().rotate(-90));
}

const Impaccata* ImmaginiCarte::Dati::cerca(const Chiave& k, bool tocca) {
  const auto g = gruppi.find(gruppo_di(k));
  if (g == gruppi.end()) return nullptr;
  const auto i = g->second.immagini.find({k.archivio, k.indice});
  if (i == g->second.immagini.end()) return nullptr;
  if (tocca) g->second.uso = ++orologio;
  return &i->second;
}

QImage ImmaginiCarte::Dati::in_cache(const Chiave& k, bool tocca) {
  Impaccata c;
  {
    std::lock_guard l(mutex);
    const Impaccata* trovata = cerca(k, tocca);
    if (trovata == nullptr) return {};
    if (const auto i = calde.find(k); i != calde.end()) {
      if (tocca) i->second.uso = ++orologio;
      return i->second.im;
    }
    c = *trovata;  // shared, not copied: unpacked without the mutex
  }
  QImage im = spacchetta(c);
  if (tocca && !im.isNull()) {
    std::lock_guard l(mutex);
    if (cerca(k, false) != nullptr && !calde.contains(k)) scalda(k, im);
    // What painting frees (pictures unpacked and let go) is given back to the
    // system by the worker once painting pauses: it ends after a moment with
    // nothing to do, and trims as it ends.
    avvia_lavoratore();
  }
  return im;
}

void ImmaginiCarte::Dati::inserisci(const Chiave& k, const QImage& im, Impaccata c, bool da_chiamata) {
  if (c.vuota()) return;
  const auto chiave_gruppo = gruppo_di(k);
  auto g = gruppi.find(chiave_gruppo);
  if (g == gruppi.end()) {
    // A worker finishing a size that has been dropped meanwhile keeps nothing.
    if (!da_chiamata) return;
    g = gruppi.emplace(chiave_gruppo, Gruppo{}).first;
  }
  if (da_chiamata) g->second.uso = ++orologio;
  const qsizetype byte = c.lunghezza;
  const auto [i, nuovo] = g->second.immagini.emplace(std::pair{k.archivio, k.indice}, std::move(c));
  if (!nuovo) return;
  g->second.byte += byte;
  g->second.compatto = false;
  byte_totali += byte;
  if (da_chiamata) scalda(k, im);
  sfoltisci(chiave_gruppo);
}

void ImmaginiCarte::Dati::scalda(const Chiave& k, const QImage& im) {
  auto& c = calde[k];
  byte_calde += im.sizeInBytes() - c.im.sizeInBytes();
  c.im = im;
  c.uso = ++orologio;
  while (calde.size() > 1 && byte_calde > MAX_BYTE_CALDE) {
    auto vecchia = calde.end();
    for (auto i = calde.begin(); i != calde.end(); ++i) {
      if (i->first != k && (vecchia == calde.end() || i->second.uso < vecchia->second.uso)) vecchia = i;
    }
    byte_calde -= vecchia->second.im.sizeInBytes();
    calde.erase(vecchia);
  }
}

void ImmaginiCarte::Dati::togli_gruppo(std::map<std::pair<int, int>, Gruppo>::iterator g) {
  for (auto i = calde.begin(); i != calde.end();) {
    if (gruppo_di(i->first) == g->first) {
      byte_calde -= i->second.im.sizeInBytes();
      i = calde.erase(i);
    } else {
      ++i;
    }
  }
  byte_totali -= g->second.byte;
  gruppi.erase(g);
}

bool ImmaginiCarte::Dati::tenuto(std::pair<int, int> gruppo) const {
  return in_preparazione.contains(gruppo) ||
         std::any_of(mostrati.begin(), mostrati.end(), [gruppo](const auto& m) { return m.contains(gruppo); });
}

void ImmaginiCarte::Dati::sfoltisci(std::pair<int, int> da_tenere) {
  while (gruppi.size() > 1 && (gruppi.size() > MAX_GRUPPI || byte_totali > MAX_BYTE)) {
    auto vecchio = gruppi.end();
    for (auto g = gruppi.begin(); g != gruppi.end(); ++g) {
      if (g->first == da_tenere || tenuto(g->first)) continue;
      if (vecchio == gruppi.end() || g->second.uso < vecchio->second.uso) vecchio = g;
    }
    if (vecchio == gruppi.end()) return;
    togli_gruppo(vecchio);
  }
}

void ImmaginiCarte::Dati::tieni_solo_mostrati() {
  if (in_preparazione.empty()) return;
  std::erase(mostrati, in_preparazione);
  mostrati.push_front(in_preparazione);
  if (mostrati.size() > SCALE_TENUTE) mostrati.pop_back();
  for (auto g = gruppi.begin(); g != gruppi.end();) {
    const auto dopo = std::next(g);
    if (!tenuto(g->first)) togli_gruppo(g);
    g = dopo;
  }
}

void ImmaginiCarte::Dati::compatta(Gruppo& g) {
  if (g.compatto) return;
  g.compatto = true;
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

QImage ImmaginiCarte::Dati::ottieni(const Chiave& k, Lettura* lettura, bool da_chiamata) {
  for (;;) {
    if (da_chiamata) {
      QImage im = in_cache(k, true);
      if (!im.isNull()) return im;
    }
    std::unique_lock l(mutex);
    if (cerca(k, false) != nullptr) {
      if (!da_chiamata) return {};  // the worker has nothing to do here
      continue;                     // it came in meanwhile
    }
    if (!in_corso.contains(k)) {
      in_corso.insert(k);
      break;
    }
    // Another thread is on this very picture. A caller waits for it; the
    // worker goes on with its work (the caller may be waiting for it).
    if (lettura != nullptr) return {};
    pronta.wait(l);
  }
  // Whatever happens, the picture stops being in progress, or its waiters would
  // wait for ever.
  QImage im;
  Impaccata c;
  try {
    im = crea(k, lettura);
    c = impacchetta(im);
  } catch (...) {
    concludi(k, QImage(), Impaccata{}, false);
    throw;
  }
  concludi(k, im, std::move(c), da_chiamata);
  return im;
}

void ImmaginiCarte::Dati::concludi(const Chiave& k, const QImage& im, Impaccata c, bool da_chiamata) {
  {
    std::lock_guard l(mutex);
    in_corso.erase(k);
    inserisci(k, im, std::move(c), da_chiamata);
  }
  pronta.notify_all();
}

void ImmaginiCarte::Dati::avvia_lavoratore() {
  if (lavoratore_attivo || fine) return;
  // The last worker has ended (it said so under the mutex): what it still does
  // touches nothing guarded by it.
  if (lavoratore.joinable()) lavoratore.join();
  lavoratore_attivo = true;
  lavoratore = std::thread([this] { lavora(); });
}

void ImmaginiCarte::Dati::lavora() {
  Lettura lettura(*this);
  bool subito = false;
  {
    std::lock_guard l(mutex);
    subito = std::exchange(leggi_subito, false);
  }
  if (subito && !file_mazzo.isEmpty()) lettura.renderer();
  for (;;) {
    std::shared_ptr<Richiesta> richiesta;
    Chiave k{};
    {
      std::unique_lock l(mutex);
      const auto da_fare = [this] { return fine || !richieste.empty() || !coda.empty(); };
      if (!lavoro.wait_for(l, RIPOSO, da_fare)) {
        // Nothing asked for a while: the reading goes, and what was freed goes
        // back to the system. Then the worker ends, unless work came meanwhile;
        // whoever starts the next one waits for nothing.
        std::unique_ptr<QSvgRenderer> pronta_da_lasciare = std::move(lettura_pronta);
        l.unlock();
        pronta_da_lasciare.reset();
        lettura = Lettura(*this);
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
        l.lock();
        if (!da_fare()) {
          lavoratore_attivo = false;
          pronta_da_lasciare = std::move(lettura_pronta);  // read meanwhile: nobody needs it
          l.unlock();
          return;
        }
      }
      if (fine) {
        for (const auto& r : richieste) r->fatta = true;
        richieste.clear();
        lavoratore_attivo = false;
        break;
      }
      if (!richieste.empty()) {
        richiesta = std::move(richieste.front());
        richieste.pop_front();
      } else {
        k = coda.front();
        coda.pop_front();
      }
    }
    if (richiesta) {
      QImage im;
      try {
        im = in_piedi(richiesta->k, &lettura);
      } catch (...) {
        // An empty picture: the caller gets a null image rather than waiting for ever.
      }
      {
        std::lock_guard l(mutex);
        richiesta->risultato = std::move(im);
        richiesta->fatta = true;
      }
      pronta.notify_all();
      continue;
    }
    ottieni(k, &lettura, false);
    std::lock_guard l(mutex);
    // Every picture at the sizes shown is ready: the others are not needed.
    if (coda.empty()) {
      tieni_solo_mostrati();
      for (auto& [misura, g] : gruppi) compatta(g);
    }
  }
  // Going away.
  pronta.notify_all();
}

void ImmaginiCarte::Dati::leggi(const std::filesystem::path& cartella_mazzi) {
  QString nome = DISEGNATE;
  QString file_letto;
  UsoDorso uso = UsoDorso::disegnato;
  std::unique_ptr<QSvgRenderer> letta;
  for (const MazzoNoto& m : MAZZI) {
    const std::filesystem::path file = cartella_mazzi / m.cartella / m.file;
    std::error_code errore;
    if (!std::filesystem::is_regular_file(file, errore)) continue;
    const QString nome_file = QString::fromStdString(file.string());
    auto r = apri(nome_file);
    if (!r) continue;
    nome = QString::fromLatin1(m.cartella);
    file_letto = nome_file;
    uso = classifica_dorso(*r);
    letta = std::move(r);
    break;
  }
  if (file_letto.isEmpty()) {
    std::fprintf(stderr, "gavorello: nessun mazzo SVG leggibile in %s: uso le carte disegnate\n",
                 cartella_mazzi.string().c_str());
  }
  {
    std::lock_guard l(mutex);
    nome_mazzo = nome;
    file_mazzo = file_letto;
    uso_dorso = uso;
    letto = true;
    // The reading is the worker's to use, or to let go when nothing comes.
    if (letta) {
      lettura_pronta = std::move(letta);
      avvia_lavoratore();
    }
  }
  pronta.notify_all();
}

void ImmaginiCarte::Dati::leggi_titolo(const std::filesystem::path& cartella_mazzi) {
  std::unique_ptr<QSvgRenderer> r;
  for (const MazzoNoto& m : MAZZI) {
    const std::filesystem::path file = cartella_mazzi / m.cartella / m.file;
    std::error_code errore;
    if (!std::filesystem::is_regular_file(file, errore)) continue;
    QByteArray estratto;
    const auto esito = estrai_titolo(QString::fromStdString(file.string()), estratto);
    if (esito == EstrattoTitolo::Esito::non_mazzo) continue;  // the whole reading passes it over too
    r = std::make_unique<QSvgRenderer>(estratto);
    const bool completo = r->isValid() && std::all_of(disegni::CARTE_QUADRO.begin(), disegni::CARTE_QUADRO.end(),
                                                      [&r](int f) { return r->elementExists(id_faccia(f)); });
    // A deck laid out otherwise: the whole deck serves the title.
    if (!completo) r.reset();
    break;
  }
  {
    std::lock_guard l(mutex);
    titolo = std::move(r);
    titolo_pronto = true;
  }
  pronta.notify_all();
}

void ImmaginiCarte::Dati::attendi_lettura() {
  std::unique_lock l(mutex);
  if (!serve_mazzo) {
    serve_mazzo = true;
    pronta.notify_all();
  }
  pronta.wait(l, [this] { return letto; });
}

ImmaginiCarte::ImmaginiCarte(std::filesystem::path cartella_mazzi) : d_(std::make_unique<Dati>()) {
  // Reading a deck takes a good tenth of a second: it runs beside the building
  // of the window. The worker that renders whole decks starts only when
  // something needs the deck, so the title screen holds one reading of the
  // title's cards and nothing more.
  d_->lettore = std::thread([d = d_.get(), cartella = std::move(cartella_mazzi)] {
    d->leggi_titolo(cartella);
    {
      std::unique_lock l(d->mutex);
      d->pronta.wait(l, [d] { return d->serve_mazzo || d->fine; });
      if (!d->serve_mazzo) return;  // going away: nobody needs the deck
    }
    d->leggi(cartella);
  });
}

ImmaginiCarte::~ImmaginiCarte() {
  {
    std::lock_guard l(d_->mutex);
    d_->fine = true;
    d_->coda.clear();
  }
  d_->pronta.notify_all();
  if (d_->lettore.joinable()) d_->lettore.join();
  d_->lavoro.notify_all();
  if (d_->lavoratore.joinable()) d_->lavoratore.join();
}

bool ImmaginiCarte::immagine_valida(Archivio archivio, int indice) {
  const bool faccia = archivio == Archivio::carta || archivio == Archivio::cartao;
  const bool dorso = archivio == Archivio::dorsov || archivio == Archivio::dorsoo;
  return (faccia && indice >= 1 && indice <= 52) || (dorso && indice >= 0 && indice <= 1);
}

QImage ImmaginiCarte::immagine(Archivio archivio, int indice, QSize pixel) {
  if (!immagine_valida(archivio, indice) || pixel.width() <= 0 || pixel.height() <= 0) return {};
  d_->attendi_lettura();
  return d_->ottieni({static_cast<int>(archivio), indice, pixel.width(), pixel.height()}, nullptr, true);
}

QImage ImmaginiCarte::immagine_pronta(Archivio archivio, int indice, QSize pixel, bool& esatta) {
  esatta = false;
  if (!immagine_valida(archivio, indice) || pixel.width() <= 0 || pixel.height() <= 0) return {};
  d_->attendi_lettura();
  const Chiave k{static_cast<int>(archivio), indice, pixel.width(), pixel.height()};
  if (QImage im = d_->in_cache(k, true); !im.isNull()) {
    esatta = true;
    return im;
  }
  Impaccata vicina;
  {
    std::lock_guard l(d_->mutex);
    int distanza = 0;
    for (const auto& [misura, gruppo] : d_->gruppi) {
      const auto i = gruppo.immagini.find({k.archivio, k.indice});
      if (i == gruppo.immagini.end()) continue;
      const QSize s = i->second.pixel;
      const int d = std::abs(s.width() - pixel.width()) + std::abs(s.height() - pixel.height());
      if (vicina.vuota() || d < distanza) {
        vicina = i->second;
        distanza = d;
      }
    }
  }
  return vicina.vuota() ? QImage() : spacchetta(vicina);
}

void ImmaginiCarte::prepara(QSize in_piedi, QSize distesa) {
  if (in_piedi.width() <= 0 || in_piedi.height() <= 0) return;
  if (distesa.width() <= 0 || distesa.height() <= 0) distesa = in_piedi.transposed();
  d_->attendi_lettura();
  const int w = in_piedi.width(), h = in_piedi.height();
  const auto carta = static_cast<int>(Archivio::carta), cartao = static_cast<int>(Archivio::cartao);
  const auto dorsov = static_cast<int>(Archivio::dorsov), dorsoo = static_cast<int>(Archivio::dorsoo);
  {
    std::lock_guard l(d_->mutex);
    // Work for an earlier size is no longer wanted.
    d_->coda.clear();
    const std::pair<int, int> su{w, h}, giu{distesa.height(), distesa.width()};
    d_->in_preparazione = {su, giu};
    for (const auto& g : d_->in_preparazione) d_->gruppi[g].uso = ++d_->orologio;
    auto accoda = [&](int archivio, int indice, QSize s) {
      const Chiave k{archivio, indice, s.width(), s.height()};
      if (d_->cerca(k, false) == nullptr) d_->coda.push_back(k);
    };
    // Backs first (the stock and the opponents' hands), then the court cards,
    // the slowest to render, so that a picture still missing when it is wanted
    // is a cheap one; then the lying pictures, turns of upright ones.
    for (int i = 0; i <= 1; ++i) accoda(dorsov, i, in_piedi);
    for (int f = 1; f <= 52; ++f) {
      if ((f - 1) % 13 >= 10) accoda(carta, f, in_piedi);
    }
    for (int f = 1; f <= 52; ++f) {
      if ((f - 1) % 13 < 10) accoda(carta, f, in_piedi);
    }
    for (int i = 0; i <= 1; ++i) accoda(dorsoo, i, distesa);
    for (int f = 1; f <= 52; ++f) accoda(cartao, f, distesa);
    d_->sfoltisci(su);
    if (d_->coda.empty()) {
      d_->tieni_solo_mostrati();
    } else {
      d_->avvia_lavoratore();
    }
  }
  d_->lavoro.notify_all();
}

QString ImmaginiCarte::mazzo_usato() const {
  d_->attendi_lettura();
  return d_->nome_mazzo;
}

QImage ImmaginiCarte::quadro(QSize pixel) {
  // The felt, the frame and the lettering need no deck: they are drawn while
  // the title's cards are still being read.
  QImage im = disegni::quadro_sfondo(pixel);
  std::unique_ptr<QSvgRenderer> r;
  {
    std::unique_lock l(d_->mutex);
    d_->pronta.wait(l, [this] { return d_->titolo_pronto; });
    r = std::move(d_->titolo);  // the title's own reading: used once, then let go
  }
  if (!r) {
    // No reading of the title's cards alone: the whole deck serves, when there is one.
    d_->attendi_lettura();
    if (!d_->file_mazzo.isEmpty()) {
      {
        std::lock_guard l(d_->mutex);
        r = std::move(d_->lettura_pronta);
      }
      if (!r) r = std::make_unique<QSvgRenderer>(d_->file_mazzo);
      if (!r->isValid()) r.reset();
    }
  }
  // The fan shows the installed deck's faces when there is one.
  disegni::quadro_carte(im, [&r](QPainter& p, const QRectF& rett, int f) {
    if (r) {
      r->render(&p, id_faccia(f), rett);
    } else {
      disegni::faccia(p, rett, f);
    }
  });
  if (r) {
    // Taking a reading apart takes a while: it waits for libera_lettura(),
    // so that the title is on screen first.
    std::lock_guard l(d_->mutex);
    d_->letture_finite.push_back(std::move(r));
  }
  return im;
}

void ImmaginiCarte::libera_lettura() {
  {
    std::lock_guard l(d_->mutex);
    d_->letture_finite.clear();
  }
#if defined(__GLIBC__)
  // The reading's memory goes back to the system, not only to the allocator.
  malloc_trim(0);
#endif
}

void ImmaginiCarte::rileggi() {
  std::lock_guard l(d_->mutex);
  if (!d_->letto) {
    // The first reading of the whole deck starts now; the worker takes it on.
    d_->serve_mazzo = true;
    d_->pronta.notify_all();
    return;
  }
  // Every press on the table comes here: once cards have been shown, their
  // pictures are ready and nothing more is read.
  if (d_->file_mazzo.isEmpty() || d_->lavoratore_attivo || !d_->in_preparazione.empty()) return;
  // The worker reads the deck now, so that it is there by the first card.
  d_->leggi_subito = true;
  d_->avvia_lavoratore();
}

QImage ImmaginiCarte::icona() { return disegni::icona(); }

}  // namespace gavorello
