// The card pictures' entry points: the choice and the readings of the deck,
// and what the window asks for. The pieces each live in a file of their own:
// the deck (mazzo_svg), the backs' colour (dorso), the packing of pictures
// (impacchettamento), the title's extract (estratto_titolo), the cache
// (cache_immagini) and the worker (lavoratore).
#include "window/qt/immagini_carte.h"

#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "window/qt/estratto_titolo.h"
#include "window/qt/immagini_carte_dati.h"
#include "window/qt/immagini_disegni.h"

namespace gavorello {

void ImmaginiCarte::Dati::leggi(const std::filesystem::path& cartella_mazzi) {
  immagini::MazzoScelto scelto = immagini::scegli_mazzo(cartella_mazzi);
  const immagini::UsoDorso uso =
      scelto.lettura ? immagini::classifica_dorso(*scelto.lettura) : immagini::UsoDorso::disegnato;
  if (scelto.file.isEmpty()) {
    std::fprintf(stderr, "gavorello: nessun mazzo SVG leggibile in %s: uso le carte disegnate\n",
                 cartella_mazzi.string().c_str());
  }
  {
    std::lock_guard l(mutex);
    nome_mazzo = scelto.nome;
    file_mazzo = scelto.file;
    uso_dorso = uso;
    letto = true;
    // The reading is the worker's to use, or to let go when nothing comes.
    if (scelto.lettura) {
      lettura_pronta = std::move(scelto.lettura);
      avvia_lavoratore();
    }
  }
  pronta.notify_all();
}

void ImmaginiCarte::Dati::leggi_titolo(const std::filesystem::path& cartella_mazzi) {
  std::unique_ptr<QSvgRenderer> r = immagini::leggi_carte_titolo(cartella_mazzi);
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
    d_->resto.clear();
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
  const immagini::Chiave k{static_cast<int>(archivio), indice, pixel.width(), pixel.height()};
  {
    std::lock_guard l(d_->mutex);
    // The game goes on at the sizes prepared and needs a picture beyond those
    // shown: the rest of them follow.
    if (std::find(d_->resto.begin(), d_->resto.end(), k) != d_->resto.end()) d_->accoda_resto();
  }
  return d_->ottieni(k, nullptr, true);
}

QImage ImmaginiCarte::immagine_pronta(Archivio archivio, int indice, QSize pixel, bool& esatta) {
  esatta = false;
  if (!immagine_valida(archivio, indice) || pixel.width() <= 0 || pixel.height() <= 0) return {};
  d_->attendi_lettura();
  const immagini::Chiave k{static_cast<int>(archivio), indice, pixel.width(), pixel.height()};
  if (QImage im = d_->in_cache(k, true); !im.isNull()) {
    esatta = true;
    return im;
  }
  immagini::Impaccata vicina;
  {
    std::lock_guard l(d_->mutex);
    vicina = d_->cache.vicina(k);
  }
  return vicina.vuota() ? QImage() : immagini::spacchetta(vicina);
}

void ImmaginiCarte::prepara(QSize in_piedi, QSize distesa, const std::vector<std::pair<Archivio, int>>& primi,
                            bool resto_subito) {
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
    d_->resto.clear();
    const immagini::Misura su{w, h}, giu{distesa.height(), distesa.width()};
    d_->cache.inizia_preparazione(su, giu);
    std::set<immagini::Chiave> accodate;
    auto accoda = [&](int archivio, int indice, QSize s) {
      const immagini::Chiave k{archivio, indice, s.width(), s.height()};
      if (d_->cache.cerca(k, false) == nullptr && accodate.insert(k).second) d_->coda.push_back(k);
    };
    for (const auto& [archivio, indice] : primi) {
      if (!immagine_valida(archivio, indice)) continue;
      const auto a = static_cast<int>(archivio);
      accoda(a, indice, immagini::distesa(a) ? distesa : in_piedi);
    }
    const std::size_t mostrate = d_->coda.size();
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
    if (!resto_subito) {
      d_->resto.assign(d_->coda.begin() + static_cast<std::ptrdiff_t>(mostrate), d_->coda.end());
      d_->coda.resize(mostrate);
    }
    d_->cache.sfoltisci(su);
    if (d_->coda.empty()) {
      d_->cache.tieni_solo_mostrati();
    } else {
      d_->avvia_lavoratore();
    }
  }
  d_->lavoro.notify_all();
}

std::uint64_t ImmaginiCarte::immagini_fatte() const {
  std::lock_guard l(d_->mutex);
  return d_->fatte;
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
      r->render(&p, immagini::id_faccia(f), rett);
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

void ImmaginiCarte::prepara_resto() {
  std::lock_guard l(d_->mutex);
  d_->accoda_resto();
}

void ImmaginiCarte::lascia_preparazione() {
  std::lock_guard l(d_->mutex);
  if (d_->coda.empty() && d_->resto.empty()) return;
  d_->coda.clear();
  d_->resto.clear();
  d_->cache.lascia_preparazione();
}

void ImmaginiCarte::Dati::accoda_resto() {
  if (resto.empty()) return;
  coda.insert(coda.end(), resto.begin(), resto.end());
  resto.clear();
  avvia_lavoratore();
  lavoro.notify_all();
}

void ImmaginiCarte::tieni_lettura() {
  {
    std::lock_guard l(d_->mutex);
    // Before the first reading of the deck nothing is held anyway.
    if (!d_->letto || d_->file_mazzo.isEmpty()) return;
    ++d_->richiami;
    d_->leggi_subito = true;
    d_->avvia_lavoratore();
  }
  d_->lavoro.notify_all();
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
  if (d_->file_mazzo.isEmpty() || d_->lavoratore_attivo || d_->cache.ha_preparazione()) return;
  // The worker reads the deck now, so that it is there by the first card.
  d_->leggi_subito = true;
  d_->avvia_lavoratore();
}

QImage ImmaginiCarte::icona() { return disegni::icona(); }

}  // namespace gavorello
