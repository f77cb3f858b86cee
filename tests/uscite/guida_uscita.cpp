// The exit check: the real program, put together as main() puts it, driven
// through real window events (mouse presses on the table, key presses, menu
// commands, clicks on message-box buttons) to one of its waits, and ended
// there the way a player ends it: closing the window, "&Esci" then "Sì", or
// SIGTERM. It must then come back from the game with exit code 0, having
// saved nothing on the way out; built with AddressSanitizer, LeakSanitizer
// checks that nothing it allocated is left behind.
//
//   gavorello-uscita <wait> <way> [musica]
//     wait:   titolo cartaro pari nomi domanda messaggio pausa turno continua
//     way:    chiusura esci segnale
//     musica: the options file resumes sequential music, so a song plays
//             from start-up until the end
#include <signal.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/carte.h"
#include "engine/costanti.h"
#include "engine/gioco.h"
#include "engine/opzioni.h"
#include "engine/stato.h"
#include "sound/dispositivi.h"
#include "window/nomi.h"
#include "window/qt/programma.h"
#include "window/qt/qt_toolkit.h"
#include "window/qt/segnali.h"
#include "window/toolkit.h"

namespace gavorello {
namespace {

namespace fs = std::filesystem;

// Generous bounds for a slow sanitizer build on a busy machine: a wait that
// is not reached by then, or a game still running after quitting, is a fault.
constexpr qint64 MS_PER_ARRIVARE = 120000;
constexpr qint64 MS_PER_USCIRE = 20000;
constexpr int MS_SONDA = 10;

enum class Modo { chiusura, esci, segnale };

std::optional<Modo> modo_da(std::string_view s) {
  if (s == "chiusura") return Modo::chiusura;
  if (s == "esci") return Modo::esci;
  if (s == "segnale") return Modo::segnale;
  return std::nullopt;
}

std::string leggi(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  if (f) s << f.rdbuf();
  return s.str();
}

// A program folder of its own: the game's sounds and songs (the music off, as
// it starts by default, or sequential music), and an options file whose saved
// deal gives seat 1 the thirteen hearts of the blue deck, with seat 4 dealing,
// so seat 1 plays first. The discard pile starts with the Ace of diamonds and the stock
// with the 2 of diamonds: no heart comes back into seat 1's hand by drawing.
class CartellaProgramma {
 public:
  explicit CartellaProgramma(bool musica) {
    std::string modello = (fs::temp_directory_path() / "gavorello-uscita-XXXXXX").string();
    if (::mkdtemp(modello.data()) == nullptr) {
      std::perror("gavorello-uscita: mkdtemp");
      std::exit(2);
    }
    percorso_ = modello;
    const fs::path gioco(GAVORELLO_GAME_DIR);
    fs::copy(gioco / "sounds", percorso_ / "sounds", fs::copy_options::recursive);
    fs::copy(gioco / "music", percorso_ / "music", fs::copy_options::recursive);
    scrivi_opzioni(musica);
  }
  ~CartellaProgramma() {
    std::error_code errore;
    fs::remove_all(percorso_, errore);
  }
  CartellaProgramma(const CartellaProgramma&) = delete;
  CartellaProgramma& operator=(const CartellaProgramma&) = delete;

  const fs::path& percorso() const { return percorso_; }

 private:
  void scrivi_opzioni(bool musica) const {
    std::vector<int> mazzo;
    for (int c = 1; c <= 13; ++c) mazzo.push_back(c);    // seat 1: the hearts of deck A
    for (int c = 66; c <= 104; ++c) mazzo.push_back(c);  // seats 2..4: deck B without hearts
    for (int c = 14; c <= 52; ++c) mazzo.push_back(c);   // discard and stock: deck A without hearts
    for (int c = 53; c <= 65; ++c) mazzo.push_back(c);   // the hearts of deck B at the bottom
    std::ofstream f(percorso_ / FILE_OPZIONI, std::ios::binary | std::ios::trunc);
    f << testo_numero(1) << "\r\nTU\r\nOVEST\r\nNORD\r\nEST\r\n";
    f << testo_numero(1) << "\r\n" << testo_numero(musica ? MUSICA_SEQUENZIALE : 0) << "\r\n";
    f << testo_numero(100) << "\r\n";
    for (const int c : mazzo) f << testo_numero(c) << "\r\n";
    f << testo_numero(4) << "\r\n";
  }

  fs::path percorso_;
};

// One step of a run: it looks at the game and the window and, when its moment
// has come, acts and says so; the run then moves on to the next step.
struct Passo {
  std::string descrizione;
  std::function<bool()> prova;
};

class Guida {
 public:
  Guida(std::string attesa, Modo modo, bool musica, const fs::path& cartella)
      : attesa_(std::move(attesa)), modo_(modo), musica_(musica), cartella_(cartella) {}

  // Called once the program is put together, before its window shows.
  void collega(ProgrammaInCorso& p) {
    g_ = &p.g;
    tk_ = &p.tk;
    if (!prepara_copione()) {
      std::fprintf(stderr, "gavorello-uscita: no wait named \"%s\"\n", attesa_.c_str());
      fallito_ = true;
      tk_->richiedi_uscita();
      return;
    }
    orologio_.start();
    QObject::connect(&sonda_, &QTimer::timeout, [this] { sonda(); });
    sonda_.start(MS_SONDA);
  }

  // After the game has returned: whether everything went as it should.
  bool esito(int codice) {
    sonda_.stop();
    if (fallito_) return false;
    bool ok = true;
    if (passo_ < copione_.size()) {
      std::fprintf(stderr, "gavorello-uscita: the game ended before \"%s\"\n", copione_[passo_].descrizione.c_str());
      ok = false;
    }
    if (musica_ && canzoni_all_uscita_ == 0) {
      std::fprintf(stderr, "gavorello-uscita: no song was playing\n");
      ok = false;
    }
    if (codice != 0) {
      std::fprintf(stderr, "gavorello-uscita: the game returned %d\n", codice);
      ok = false;
    }
    if (leggi(cartella_ / FILE_OPZIONI) != opzioni_all_uscita_) {
      std::fprintf(stderr, "gavorello-uscita: the options file was written after quitting\n");
      ok = false;
    }
    if (fs::exists(cartella_ / FILE_GIOCATORI)) {
      std::fprintf(stderr, "gavorello-uscita: a names file was written\n");
      ok = false;
    }
    if (ok) {
      std::printf("gavorello-uscita: ended from \"%s\" in %lld ms\n", attesa_.c_str(),
                  static_cast<long long>(orologio_.elapsed() - uscita_chiesta_ms_));
    }
    return ok;
  }

 private:
  StatoTavolo& st() const { return g_->st; }
  QWidget* tavolo() const { return tk_->finestra().centralWidget(); }

  // ---- real input ----

  static void premi(QWidget* w, QPointF dove, Qt::MouseButton tasto) {
    const QPointF globale = w->mapToGlobal(dove);
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, dove, globale, tasto, tasto,
                                                   Qt::NoModifier));
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, dove, globale, tasto,
                                                   Qt::NoButton, Qt::NoModifier));
  }

  // The widget point of a point of the 800 x 600 drawing space.
  QPointF punto_tavolo(float x, float y) const {
    const QPoint pixel = tk_->punto_pixel(x, y);
    const double r = tavolo()->devicePixelRatioF() > 0 ? tavolo()->devicePixelRatioF() : 1.0;
    return {pixel.x() / r, pixel.y() / r};
  }

  void premi_tavolo(float x, float y, Qt::MouseButton tasto) const { premi(tavolo(), punto_tavolo(x, y), tasto); }

  void muovi_tavolo(float x, float y) const {
    const QPointF dove = punto_tavolo(x, y);
    QCoreApplication::postEvent(tavolo(), new QMouseEvent(QEvent::MouseMove, dove, tavolo()->mapToGlobal(dove),
                                                          Qt::NoButton, Qt::NoButton, Qt::NoModifier));
  }

  void scegli(Nome voce, int indice = 0) const {
    QAction* a = tk_->azione_menu(Controllo{voce, indice});
    // Queued, as a menu delivers it: the command may open a message box, and
    // this probe must not be the one waiting for its answer.
    if (a != nullptr) QMetaObject::invokeMethod(a, &QAction::trigger, Qt::QueuedConnection);
  }

  void scrivi(QWidget* w, const QString& testo) const {
    for (const QChar c : testo) {
      const int tasto = c.toUpper().unicode();
      QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, tasto, Qt::NoModifier, QString(c)));
      QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, tasto, Qt::NoModifier, QString(c)));
    }
  }

  // The open message box, when it shows `testo` at its start.
  QMessageBox* messaggio(std::string_view inizio) const {
    QMessageBox* box = tk_->messaggio_aperto();
    if (box == nullptr || !box->isVisible()) return nullptr;
    return box->text().toStdString().starts_with(inizio) ? box : nullptr;
  }

  static bool premi_pulsante(QMessageBox* box, const QString& didascalia) {
    for (QAbstractButton* b : box->buttons()) {
      if (b->text() != didascalia) continue;
      premi(b, QRectF(b->rect()).center(), Qt::LeftButton);
      return true;
    }
    return false;
  }

  // ---- where the game stands ----

  bool al_titolo() const {
    const QWidget* quadro = tk_->widget(Controllo{Nome::quadro});
    // The layout values are fixed just before the title wait starts.
    return st().centro_x > 0 && quadro != nullptr && quadro->isVisible() && st().cliccato == FALSO &&
           tk_->messaggio_aperto() == nullptr;
  }

  bool ciclo_partito() const {
    return st().cliccato == VERO && !tk_->visibile(Controllo{Nome::quadro}) && tk_->messaggio_aperto() == nullptr;
  }

  bool attende_mazzo() const { return st().azione == ATTESA_MAZZO && tk_->messaggio_aperto() == nullptr; }

  bool attende_utente() const {
    return st().attesa_utente && st().turno == 1 && tk_->messaggio_aperto() == nullptr;
  }

  // The first card of seat 1's hand that is a heart and not yet selected.
  int cuore_da_scegliere() const {
    for (int k = 1; k <= st().ncarte[1]; ++k) {
      const int c = st().carte[1][k];
      if (c > 0 && c < SEGNO_SELEZIONE && Seme(static_cast<std::uint8_t>(c)) == 1) return k;
    }
    return 0;
  }

  // ---- where the hand's places are ----

  float passo_ventaglio() const { return st().larghezza_carta / static_cast<float>(st().divisore_passo); }
  float x_carta(int k) const {
    return st().centro_x - 7.5F * passo_ventaglio() + (static_cast<float>(k) - 0.5F) * passo_ventaglio();
  }
  // Below the band where the pointer turns into the meld arrow.
  float y_mano() const { return 2.0F * st().centro_y - 20.0F - st().altezza_carta / 4.0F; }
  float x_calate() const { return st().centro_x; }
  // Halfway up the strip where the user's row of melds is painted.
  float y_calate() const { return 2.0F * st().centro_y - 53.0F - 1.5F * st().altezza_carta; }

  // ---- the runs ----

  void aggiungi(std::string descrizione, std::function<bool()> prova) {
    copione_.push_back({std::move(descrizione), std::move(prova)});
  }

  // Through the saved deal to the game loop at speed "Alta": "Ripeti ultima
  // mano", its message answered, the title clicked.
  void fino_alla_smazzata() {
    aggiungi("the title", [this] {
      if (!al_titolo()) return false;
      scegli(Nome::menu_replay);
      return true;
    });
    aggiungi("the message of \"Ripeti ultima mano\"", [this] {
      QMessageBox* box = messaggio("Nel punteggio finale");
      return box != nullptr && premi_pulsante(box, QStringLiteral("OK"));
    });
    aggiungi("the title again, with the replay checked", [this] {
      if (!al_titolo() || !tk_->spunta(Controllo{Nome::menu_replay})) return false;
      QWidget* quadro = tk_->widget(Controllo{Nome::quadro});
      premi(quadro, QRectF(quadro->rect()).center(), Qt::LeftButton);
      return true;
    });
    aggiungi("the game loop", [this] {
      if (!ciclo_partito()) return false;
      scegli(Nome::velocità, 3);
      return true;
    });
  }

  void fino_alla_scelta_del_cartaro() {
    aggiungi("the title", [this] {
      if (!al_titolo()) return false;
      QWidget* quadro = tk_->widget(Controllo{Nome::quadro});
      premi(quadro, QRectF(quadro->rect()).center(), Qt::LeftButton);
      return true;
    });
  }

  // Seat 1 draws, selects its thirteen hearts, lays them in its own row and
  // discards the card it drew: the hand is over.
  void mano_intera() {
    aggiungi("seat 1's turn", [this] {
      if (!attende_utente() || st().pescato != FALSO) return false;
      premi_tavolo(st().centro_x + st().larghezza_carta / 2, st().centro_y, Qt::LeftButton);  // the stock
      return true;
    });
    aggiungi("the thirteen hearts selected", [this] {
      if (!attende_utente() || st().pescato == FALSO) return false;
      if (st().nselezionate == 13) return true;
      if (st().nselezionate != scelte_) return false;  // the last press is still on its way
      const int k = cuore_da_scegliere();
      if (k == 0) return false;
      premi_tavolo(x_carta(k), y_mano(), Qt::RightButton);
      ++scelte_;
      return false;
    });
    aggiungi("the meld arrow over seat 1's row", [this] {
      if (!attende_utente()) return false;
      if (tk_->puntatore() == Puntatore::freccia_su) return true;
      muovi_tavolo(x_calate(), y_calate());
      return false;
    });
    aggiungi("the hearts laid", [this] {
      if (!attende_utente() || tk_->puntatore() != Puntatore::freccia_su) return false;
      premi_tavolo(x_calate(), y_calate(), Qt::LeftButton);
      return true;
    });
    aggiungi("the last card discarded", [this] {
      if (!attende_utente() || st().ntavolo[1] == 0 || st().ncarte[1] != 1) return false;
      premi_tavolo(x_carta(1), y_mano(), Qt::LeftButton);
      return true;
    });
  }

  bool prepara_copione() {
    if (attesa_ == "titolo") {
      aggiungi("the title", [this] { return al_titolo(); });
    } else if (attesa_ == "messaggio") {
      aggiungi("the title", [this] {
        if (!al_titolo()) return false;
        scegli(Nome::menu_replay);
        return true;
      });
      aggiungi("the message of \"Ripeti ultima mano\"",
               [this] { return messaggio("Nel punteggio finale") != nullptr; });
    } else if (attesa_ == "cartaro") {
      fino_alla_scelta_del_cartaro();
      aggiungi("the dealer choice", [this] {
        if (!attende_mazzo()) return false;
        premi_tavolo(st().centro_x, st().centro_y, Qt::LeftButton);  // the deck: seat 2's card
        return true;
      });
      aggiungi("the dealer choice, one card taken",
               [this] { return attende_mazzo() && st().valori_scelta[2] != 0; });
    } else if (attesa_ == "pari") {
      // The tie of the dealer choice opens its message from the game itself,
      // not from a menu command. The shuffled deck is set so that the first
      // four cards are Kings: swapped in from where they lie, it stays a deck.
      fino_alla_scelta_del_cartaro();
      aggiungi("the dealer choice, four Kings on top", [this] {
        if (!attende_mazzo() || st().indice_scelta != 1) return false;
        int cima = 1;
        for (int p = 1; p <= CARTE_MAZZO && cima <= POSTI; ++p) {
          if (ValCarta(static_cast<std::uint8_t>(st().mazzo[p])) != 13) continue;
          std::swap(st().mazzo[p], st().mazzo[cima]);
          ++cima;
        }
        return true;
      });
      aggiungi("the dealer choice, a card for every seat", [this] {
        if (!attende_mazzo() || st().indice_scelta != 1 + scelte_) return false;  // a press still on its way
        premi_tavolo(st().centro_x, st().centro_y, Qt::LeftButton);
        return ++scelte_ == POSTI;
      });
      aggiungi("the message of the tie", [this] { return messaggio("Ripeti, prego") != nullptr; });
    } else if (attesa_ == "nomi") {
      fino_alla_scelta_del_cartaro();
      aggiungi("the dealer choice", [this] {
        if (!attende_mazzo()) return false;
        scegli(Nome::personalize_players);
        return true;
      });
      aggiungi("the names panel", [this] {
        if (!pannello_nomi_aperto(*g_)) return false;
        scrivi(tk_->widget(Controllo{Nome::TxtPlayer, 1}), QStringLiteral("io"));
        return true;
      });
      aggiungi("a name typed in the panel", [this] {
        return pannello_nomi_aperto(*g_) && st().nomi[1].ends_with("IO");
      });
    } else if (attesa_ == "domanda") {
      fino_alla_scelta_del_cartaro();
      aggiungi("the dealer choice", [this] {
        if (!attende_mazzo()) return false;
        scegli(Nome::esci);
        return true;
      });
      aggiungi("the question \"Uscire da Gavorello?\"",
               [this] { return messaggio("Uscire da Gavorello?") != nullptr; });
    } else if (attesa_ == "pausa") {
      fino_alla_smazzata();
      aggiungi("a pause of the deal", [this] {
        // Dealing: seat 2 has cards and some seat still lacks its thirteenth.
        bool in_corso = false;
        for (int s = 1; s <= 4; ++s) in_corso = in_corso || st().carte[s][13] == 0;
        return in_corso && st().carte[2][1] != 0 && st().tempo_scaduto == FALSO && tk_->timer_attivo();
      });
    } else if (attesa_ == "turno") {
      fino_alla_smazzata();
      aggiungi("seat 1's turn", [this] { return attende_utente() && st().pescato == FALSO; });
    } else if (attesa_ == "continua") {
      fino_alla_smazzata();
      mano_intera();
      aggiungi("the wait for \"Continua\"", [this] {
        return !st().mano_in_corso && st().continua == FALSO && tk_->abilitata(Controllo{Nome::menu_continue}) &&
               tk_->messaggio_aperto() == nullptr;
      });
    } else {
      return false;
    }
    return true;
  }

  // Ends the program as the player would, from where the game stands now.
  void esci() {
    opzioni_all_uscita_ = leggi(cartella_ / FILE_OPZIONI);
    canzoni_all_uscita_ = g_->MMC1.riproduzione();
    uscita_chiesta_ms_ = orologio_.elapsed();
    switch (modo_) {
      case Modo::chiusura:
        // A close request reaches the main window as a real close event.
        QMetaObject::invokeMethod(&tk_->finestra(), &QWidget::close, Qt::QueuedConnection);
        break;
      case Modo::esci:
        scegli(Nome::esci);
        in_attesa_del_si_ = true;
        break;
      case Modo::segnale:
        ::kill(::getpid(), SIGTERM);
        break;
    }
  }

  void sonda() {
    const qint64 ora = orologio_.elapsed();
    if (uscita_chiesta_ms_ >= 0) {
      // "&Esci" asks first; the answer is a click on "Sì".
      QMessageBox* domanda = in_attesa_del_si_ ? messaggio("Uscire da Gavorello?") : nullptr;
      if (domanda != nullptr && premi_pulsante(domanda, QStringLiteral("Sì"))) in_attesa_del_si_ = false;
      if (ora - uscita_chiesta_ms_ > MS_PER_USCIRE) {
        std::fprintf(stderr, "gavorello-uscita: the game still runs %lld ms after quitting at \"%s\"\n",
                     static_cast<long long>(MS_PER_USCIRE), attesa_.c_str());
        std::fflush(stderr);
        std::_Exit(3);
      }
      return;
    }
    if (passo_ < copione_.size() && copione_[passo_].prova()) ++passo_;
    if (passo_ == copione_.size()) {
      esci();
      return;
    }
    if (ora > MS_PER_ARRIVARE) {
      std::fprintf(stderr,
                   "gavorello-uscita: \"%s\" not reached in %lld ms (turn %d, action %d, cards of seat 1 %d, "
                   "selected %d)\n",
                   copione_[passo_].descrizione.c_str(), static_cast<long long>(MS_PER_ARRIVARE), st().turno,
                   st().azione, st().ncarte[1], st().nselezionate);
      fallito_ = true;
      passo_ = copione_.size();
      modo_ = Modo::chiusura;
      esci();
    }
  }

  std::string attesa_;
  Modo modo_;
  bool musica_;
  fs::path cartella_;
  Gioco* g_ = nullptr;
  QtToolkit* tk_ = nullptr;
  std::vector<Passo> copione_;
  std::size_t passo_ = 0;
  int scelte_ = 0;
  QTimer sonda_;
  QElapsedTimer orologio_;
  qint64 uscita_chiesta_ms_ = -1;
  bool in_attesa_del_si_ = false;
  bool fallito_ = false;
  std::string opzioni_all_uscita_;
  std::uint32_t canzoni_all_uscita_ = 0;  // songs started when quitting
};

}  // namespace
}  // namespace gavorello

int main(int argc, char** argv) {
  using namespace gavorello;
  const std::optional<Modo> modo = argc == 3 || argc == 4 ? modo_da(argv[2]) : std::nullopt;
  const bool musica = argc == 4 && std::string_view(argv[3]) == "musica";
  if (!modo || (argc == 4 && !musica)) {
    std::fprintf(stderr, "usage: %s <wait> chiusura|esci|segnale [musica]\n", argv[0]);
    return 2;
  }
  QApplication app(argc, argv);
  FineSuSegnale segnali;
  CartellaProgramma cartella(musica);
  Guida guida(argv[1], *modo, musica, cartella.percorso());
  const int codice = esegui_gioco(cartella.percorso(), segnali, [&guida](ProgrammaInCorso& p) { guida.collega(p); });
  return guida.esito(codice) ? 0 : 1;
}
