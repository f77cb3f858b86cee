// What a set of card pictures holds, shared by the files that work on it: the
// deck chosen and its readings, the cache, and the worker that renders
// pictures from the deck (lavoratore.cpp).
#pragma once

#include <QImage>
#include <QString>
#include <QSvgRenderer>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "window/qt/cache_immagini.h"
#include "window/qt/dorso.h"
#include "window/qt/immagini_carte.h"
#include "window/qt/impacchettamento.h"
#include "window/qt/mazzo_svg.h"

namespace gavorello {

struct ImmaginiCarte::Dati {
  using Chiave = immagini::Chiave;
  using Impaccata = immagini::Impaccata;

  QString nome_mazzo = immagini::DISEGNATE;
  QString file_mazzo;  // empty for the drawn faces
  immagini::UsoDorso uso_dorso = immagini::UsoDorso::disegnato;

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

  // Guards everything below.
  std::mutex mutex;
  std::condition_variable pronta;  // a picture or a reading is finished
  std::condition_variable lavoro;  // the worker has something to do, or we stop
  immagini::CacheImmagini cache;
  std::set<Chiave> in_corso;
  std::deque<Chiave> coda;                            // pictures to prepare
  std::vector<Chiave> resto;  // pictures of the sizes prepared, queued once one is found missing
  std::deque<std::shared_ptr<Richiesta>> richieste;  // pictures callers wait for, served first
  bool fine = false;
  std::thread lavoratore;
  bool lavoratore_attivo = false;
  bool leggi_subito = false;  // the worker reads the deck before any work comes
  std::uint64_t richiami = 0;  // tieni_lettura() calls: each starts the worker's rest again
  std::uint64_t fatte = 0;     // pictures made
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

  // The picture if it is kept, unpacked when needed (null otherwise);
  // `tocca` marks its size as in use and keeps the image among those ready.
  // Takes the mutex.
  QImage in_cache(const Chiave& k, bool tocca);
  void concludi(const Chiave& k, const QImage& im, Impaccata c, bool da_chiamata);  // takes the mutex

  void avvia_lavoratore();  // the mutex is held
  void accoda_resto();      // the mutex is held
  void lavora();
};

}  // namespace gavorello
