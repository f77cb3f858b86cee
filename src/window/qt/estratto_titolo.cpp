#include "window/qt/estratto_titolo.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QSvgRenderer>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <system_error>
#include <utility>

#include <zlib.h>

#include "window/qt/immagini_disegni.h"
#include "window/qt/mazzo_svg.h"

namespace gavorello::immagini {

namespace {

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

std::unique_ptr<QSvgRenderer> leggi_carte_titolo(const std::filesystem::path& cartella_mazzi) {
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
  return r;
}

}  // namespace gavorello::immagini
