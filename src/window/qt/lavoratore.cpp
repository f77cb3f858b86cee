// The worker: the one thread that renders pictures from the deck, those that
// callers wait for first, then those of the sizes being prepared; and how a
// picture is found in the cache or made.
#include <QTransform>
#include <chrono>
#include <cstdint>
#include <utility>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "window/qt/immagini_carte_dati.h"

namespace gavorello {

namespace {

// How long the worker waits for more work before it lets the deck go and ends:
// long enough for the pictures asked for one after another.
constexpr std::chrono::milliseconds RIPOSO{1000};

}  // namespace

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

// An upright picture, rendered here; from the deck only on the worker.
QImage ImmaginiCarte::Dati::in_piedi(const Chiave& k, Lettura* lettura) {
  const QSize pixel(k.larghezza, k.altezza);
  QSvgRenderer* r = nullptr;
  if (!file_mazzo.isEmpty()) {
    if (lettura == nullptr) return chiedi_al_lavoratore(k);
    r = lettura->renderer();
  }
  const QImage dipinta = k.archivio == static_cast<int>(Archivio::carta) ? immagini::faccia(k.indice, pixel, r)
                                                                        : immagini::dorso(k.indice, pixel, r, uso_dorso);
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
  if (!immagini::distesa(k.archivio)) return in_piedi(k, lettura);
  // Lying pictures are the upright ones turned a quarter turn counter-clockwise:
  // the card's top points left. The upright one is kept only when it is shown.
  const Archivio su = static_cast<Archivio>(k.archivio) == Archivio::cartao ? Archivio::carta : Archivio::dorsov;
  const Chiave k_su{static_cast<int>(su), k.indice, k.altezza, k.larghezza};
  const QImage tenuta = in_cache(k_su, false);
  const QImage diritta = tenuta.isNull() ? in_piedi(k_su, lettura) : tenuta;
  return diritta.isNull() ? QImage() : diritta.transformed(QTransform().rotate(-90));
}

QImage ImmaginiCarte::Dati::in_cache(const Chiave& k, bool tocca) {
  Impaccata c;
  {
    std::lock_guard l(mutex);
    const Impaccata* trovata = cache.cerca(k, tocca);
    if (trovata == nullptr) return {};
    if (QImage im = cache.calda(k, tocca); !im.isNull()) return im;
    c = *trovata;  // shared, not copied: unpacked without the mutex
  }
  QImage im = immagini::spacchetta(c);
  if (tocca && !im.isNull()) {
    std::lock_guard l(mutex);
    cache.scalda_se_tenuta(k, im);
    // What painting frees (pictures unpacked and let go) is given back to the
    // system by the worker once painting pauses: it ends after a moment with
    // nothing to do, and trims as it ends.
    avvia_lavoratore();
  }
  return im;
}

QImage ImmaginiCarte::Dati::ottieni(const Chiave& k, Lettura* lettura, bool da_chiamata) {
  for (;;) {
    if (da_chiamata) {
      QImage im = in_cache(k, true);
      if (!im.isNull()) return im;
    }
    std::unique_lock l(mutex);
    if (cache.cerca(k, false) != nullptr) {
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
    c = immagini::impacchetta(im);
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
    if (!im.isNull()) ++fatte;
    cache.inserisci(k, im, std::move(c), da_chiamata);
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
      // The deck is read first when asked: work queued meanwhile may be let
      // go before it is begun (the sizes of a dragged window's edge).
      if (std::exchange(leggi_subito, false) && !file_mazzo.isEmpty()) {
        l.unlock();
        lettura.renderer();
        l.lock();
      }
      // The rest starts again at each tieni_lettura(), which may also ask for
      // the deck to be read now.
      bool riposato = false;
      while (!da_fare() && !riposato) {
        const std::uint64_t visti = richiami;
        riposato = !lavoro.wait_for(l, RIPOSO, [&] { return da_fare() || richiami != visti || leggi_subito; });
        if (std::exchange(leggi_subito, false) && !file_mazzo.isEmpty()) {
          l.unlock();
          lettura.renderer();
          l.lock();
        }
      }
      if (riposato) {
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
          if (leggi_subito) continue;  // the deck is wanted again after all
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
      cache.tieni_solo_mostrati();
      cache.compatta();
    }
  }
  // Going away.
  pronta.notify_all();
}

}  // namespace gavorello
