// Memory in play: the real program, put together as main() puts it, in its
// real window (maximized as it opens), played for a number of hands through
// real mouse presses: seat 1 is the automatic player of the tests, its moves
// turned into window events on the table. The resident memory is printed at
// the title, after the deal (seat 1's first turn), and after hands 1, 5 and 10
// (or the last hand asked for), each read once the game has waited a while for
// the player, as a person would look at the table.
//
//   gavorello-memoria [--mani N] [--attesa MS] [--seme S] [--fattore F] [--smaps PREFIX] [--al-turno 1]
//     --mani     hands to play (10)
//     --attesa   how long the game waits before each reading (2000 ms)
//     --seme     seed of the automatic player's choices (1)
//     --smaps    a path prefix: each reading also copies /proc/self/smaps to
//                PREFIX.<point> (to see which mappings hold the memory)
//     --fattore  the pauses' speed factor set on the table state at every
//                step (the menu's "Alta" is 1.5; 0 leaves it to the menu),
//                so that ten hands take seconds instead of minutes (200)
//     --al-turno 1  plays nothing: once the reading after the deal is printed,
//                the run stops driving the game and leaves it waiting for the
//                player until it is closed (bench/tempesta.sh resizes it there)
//
// Run it on an X display (bench/memoria.sh starts a 1280 x 1024 Xvfb and
// measures GNOME Aisleriot beside it). Prints one line per reading:
//   memoria punto=titolo vmrss_kib=... anon_kib=... thread=... turni=... ms=...
// and a last line "memoria fine mani=N" when it played every hand.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

#include "automa/giocatore_automatico.h"
#include "engine/costanti.h"
#include "engine/gioco.h"
#include "engine/stato.h"
#include "window/qt/programma.h"
#include "window/qt/qt_toolkit.h"
#include "window/qt/segnali.h"
#include "window/toolkit.h"

namespace gavorello {
namespace {

namespace fs = std::filesystem;

struct Opzioni {
  int mani = 10;
  int attesa_ms = 2000;
  std::uint64_t seme = 1;
  float fattore = 200.0F;
  std::string smaps;
  bool al_turno = false;
};

// The value of a "Name:   1234 kB" line of a /proc file, -1 when missing.
long campo_kib(const char* file, const char* nome) {
  std::ifstream f(file);
  std::string riga;
  const std::size_t n = std::strlen(nome);
  while (std::getline(f, riga)) {
    if (riga.compare(0, n, nome) == 0) return std::strtol(riga.c_str() + n, nullptr, 10);
  }
  return -1;
}

// A program folder of its own, with the game's sounds and songs: the options
// and names it writes go there, not beside the build.
class CartellaProgramma {
 public:
  CartellaProgramma() {
    std::string modello = (fs::temp_directory_path() / "gavorello-memoria-XXXXXX").string();
    if (::mkdtemp(modello.data()) == nullptr) {
      std::perror("gavorello-memoria: mkdtemp");
      std::exit(2);
    }
    percorso_ = modello;
    const fs::path gioco(GAVORELLO_GAME_DIR);
    std::error_code errore;
    fs::copy(gioco / "sounds", percorso_ / "sounds", fs::copy_options::recursive, errore);
    fs::copy(gioco / "music", percorso_ / "music", fs::copy_options::recursive, errore);
  }
  ~CartellaProgramma() {
    std::error_code errore;
    fs::remove_all(percorso_, errore);
  }
  CartellaProgramma(const CartellaProgramma&) = delete;
  CartellaProgramma& operator=(const CartellaProgramma&) = delete;
  const fs::path& percorso() const { return percorso_; }

 private:
  fs::path percorso_;
};

// The automatic player's moves, made real: a move of the pointer or a press
// of a button at a point of the drawing space becomes the window event at
// that pixel of the table.
class MouseReale : public GestoreEventi {
 public:
  explicit MouseReale(QtToolkit& tk) : tk_(tk) {}

  void Form_MouseDown(std::int16_t Button, std::int16_t, float X, float Y) override {
    const Qt::MouseButton tasto = Button == TASTO_DESTRO ? Qt::RightButton : Qt::LeftButton;
    const QPointF dove = punto(X, Y);
    QWidget* w = tavolo();
    const QPointF globale = w->mapToGlobal(dove);
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, dove, globale, tasto, tasto,
                                                   Qt::NoModifier));
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, dove, globale, tasto, Qt::NoButton,
                                                   Qt::NoModifier));
  }
  void Form_MouseMove(std::int16_t, std::int16_t, float X, float Y) override {
    const QPointF dove = punto(X, Y);
    QWidget* w = tavolo();
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseMove, dove, w->mapToGlobal(dove), Qt::NoButton,
                                                   Qt::NoButton, Qt::NoModifier));
  }
  // The automatic player makes none of these.
  void Form_Resize() override {}
  void Form_QueryUnload() override {}
  void menu_Click(Controllo) override {}
  void quadro_Click() override {}
  void quadro_KeyPress(int) override {}
  void pannello_Click(Nome) override {}
  void TxtPlayer_Change(int) override {}
  void Timer1_Timer() override {}
  void MMC1_Done(std::int16_t) override {}

 private:
  QWidget* tavolo() const { return tk_.finestra().centralWidget(); }
  QPointF punto(float x, float y) const {
    const QPoint pixel = tk_.punto_pixel(x, y);
    const double r = tavolo()->devicePixelRatioF() > 0 ? tavolo()->devicePixelRatioF() : 1.0;
    return {pixel.x() / r, pixel.y() / r};
  }

  QtToolkit& tk_;
};

class Misura {
 public:
  explicit Misura(const Opzioni& o) : o_(o) {}

  void collega(ProgrammaInCorso& p) {
    g_ = &p.g;
    tk_ = &p.tk;
    mouse_ = std::make_unique<MouseReale>(p.tk);
    giocatore_ = std::make_unique<GiocatoreAutomatico>(p.g.st, o_.seme);
    // Its refused lays are checked against a table that only its own events
    // change; here the check would only slow the run.
    giocatore_->prova_calate_rifiutate(false);
    PassiGioco& passi = p.g.passi;
    auto gioco1 = passi.Gioco1;
    auto gioco2 = passi.Gioco2;
    auto risultato = passi.risultato;
    passi.Gioco1 = [this, gioco1] {
      ++turni_;
      gioco1();
    };
    passi.Gioco2 = [this, gioco2](std::uint8_t posto) {
      ++turni_;
      gioco2(posto);
    };
    passi.risultato = [this, risultato] {
      risultato();
      ++mani_;
      // The game ends at its winning score, often before ten hands: the run
      // keeps both sides just short of it, so that every hand is one more of
      // the same game, with its score table as full as it gets.
      for (const int lato : {1, 2}) {
        if (g_->st.totale[lato] >= PUNTI_VITTORIA) g_->st.totale[lato] = static_cast<std::int16_t>(PUNTI_VITTORIA - 1);
      }
    };
    orologio_.start();
    QObject::connect(&sonda_, &QTimer::timeout, [this] { sonda(); });
    sonda_.start(5);
  }

  int esito(int codice) const {
    if (codice != 0) std::fprintf(stderr, "gavorello-memoria: the game returned %d\n", codice);
    if (!errore_.empty()) {
      std::fprintf(stderr, "gavorello-memoria: %s\n", errore_.c_str());
      return 1;
    }
    return codice;
  }

 private:
  StatoTavolo& st() const { return g_->st; }

  bool al_titolo() const {
    const QWidget* quadro = tk_->widget(Controllo{Nome::quadro});
    return st().centro_x > 0 && quadro != nullptr && quadro->isVisible() && st().cliccato == FALSO &&
           tk_->messaggio_aperto() == nullptr;
  }
  bool attende_utente() const {
    return st().attesa_utente && st().turno == 1 && tk_->messaggio_aperto() == nullptr;
  }
  bool attende_continua() const {
    return mani_ > mani_lette_ && !st().mano_in_corso && st().continua == FALSO &&
           tk_->messaggio_aperto() == nullptr;
  }

  // Prints the reading once the game has waited `attesa_ms` at this point;
  // true once printed.
  bool leggi_dopo_attesa(const std::string& punto) {
    if (lette_.contains(punto)) return true;
    if (attesa_da_ < 0) attesa_da_ = orologio_.elapsed();
    if (orologio_.elapsed() - attesa_da_ < o_.attesa_ms) return false;
    attesa_da_ = -1;
    lette_.insert(punto);
    std::printf("memoria punto=%s vmrss_kib=%ld anon_kib=%ld thread=%ld turni=%lld ms=%lld\n", punto.c_str(),
                campo_kib("/proc/self/status", "VmRSS:"), campo_kib("/proc/self/smaps_rollup", "Anonymous:"),
                campo_kib("/proc/self/status", "Threads:"), static_cast<long long>(turni_),
                static_cast<long long>(orologio_.elapsed()));
    std::fflush(stdout);
    if (!o_.smaps.empty()) {
      std::ifstream da("/proc/self/smaps", std::ios::binary);
      std::ofstream a(o_.smaps + "." + punto, std::ios::binary | std::ios::trunc);
      a << da.rdbuf();
    }
    return true;
  }

  static void premi(QWidget* w, QPointF dove) {
    const QPointF globale = w->mapToGlobal(dove);
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, dove, globale, Qt::LeftButton,
                                                   Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, dove, globale, Qt::LeftButton,
                                                   Qt::NoButton, Qt::NoModifier));
  }

  void scegli(Controllo voce) const {
    QAction* a = tk_->azione_menu(voce);
    if (a != nullptr) QMetaObject::invokeMethod(a, &QAction::trigger, Qt::QueuedConnection);
  }

  void fine(const std::string& errore) {
    if (finito_) return;
    finito_ = true;
    errore_ = errore;
    sonda_.stop();
    QMetaObject::invokeMethod(&tk_->finestra(), &QWidget::close, Qt::QueuedConnection);
  }

  void sonda() {
    if (finito_) return;
    if (o_.fattore > 0 && g_->st.fattore_velocita > 0) g_->st.fattore_velocita = o_.fattore;
    if (orologio_.elapsed() > 600000) {
      fine("not done in ten minutes (hands " + std::to_string(mani_) + ")");
      return;
    }
    // The tie of the dealer choice: "OK".
    if (QMessageBox* box = tk_->messaggio_aperto(); box != nullptr && box->isVisible()) {
      const auto pulsanti = box->buttons();
      if (!pulsanti.isEmpty()) premi(pulsanti.front(), QRectF(pulsanti.front()->rect()).center());
      return;
    }
    if (!titolo_lasciato_) {
      if (!al_titolo() || !leggi_dopo_attesa("titolo")) return;
      QWidget* quadro = tk_->widget(Controllo{Nome::quadro});
      premi(quadro, QRectF(quadro->rect()).center());
      titolo_lasciato_ = true;
      return;
    }
    if (!velocita_scelta_ && st().cliccato == VERO && !tk_->visibile(Controllo{Nome::quadro})) {
      scegli(Controllo{Nome::velocità, 3});
      velocita_scelta_ = true;
      return;
    }
    if (st().azione == ATTESA_MAZZO) {
      // The dealer choice: a card of the deck for each seat, one press at a time.
      if (orologio_.elapsed() - ultima_pressione_ < 50) return;
      ultima_pressione_ = orologio_.elapsed();
      mouse_->Form_MouseDown(TASTO_SINISTRO, 0, st().centro_x, st().centro_y);
      return;
    }
    if (attende_continua()) {
      const int letta = mani_;
      const bool da_leggere = letta == 1 || letta == 5 || letta == 10 || letta == o_.mani;
      if (da_leggere && !leggi_dopo_attesa("mano" + std::to_string(letta))) return;
      mani_lette_ = letta;
      if (letta >= o_.mani) {
        std::printf("memoria fine mani=%d ms=%lld\n", letta, static_cast<long long>(orologio_.elapsed()));
        std::fflush(stdout);
        fine("");
        return;
      }
      if (!tk_->abilitata(Controllo{Nome::menu_continue})) {
        fine("the game ended after hand " + std::to_string(letta));
        return;
      }
      scegli(Controllo{Nome::menu_continue});
      return;
    }
    if (attende_utente()) {
      if (mani_ == 0 && !leggi_dopo_attesa("smazzata")) return;
      if (o_.al_turno) {
        // Nothing more runs here: the game waits for the player as it would.
        sonda_.stop();
        std::printf("memoria al turno\n");
        std::fflush(stdout);
        return;
      }
      try {
        giocatore_->prossimo_evento(turni_)(*mouse_);
      } catch (const std::exception& e) {
        fine(std::string("the automatic player: ") + e.what());
      }
    }
  }

  Opzioni o_;
  Gioco* g_ = nullptr;
  QtToolkit* tk_ = nullptr;
  std::unique_ptr<MouseReale> mouse_;
  std::unique_ptr<GiocatoreAutomatico> giocatore_;
  QTimer sonda_;
  QElapsedTimer orologio_;
  std::set<std::string> lette_;
  qint64 attesa_da_ = -1;
  qint64 ultima_pressione_ = -1000;
  std::int64_t turni_ = 0;
  int mani_ = 0;
  int mani_lette_ = 0;
  bool titolo_lasciato_ = false;
  bool velocita_scelta_ = false;
  bool finito_ = false;
  std::string errore_;
};

bool leggi_opzioni(int argc, char** argv, Opzioni& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (i + 1 >= argc) return false;
    const char* v = argv[++i];
    if (a == "--mani") {
      o.mani = std::atoi(v);
    } else if (a == "--attesa") {
      o.attesa_ms = std::atoi(v);
    } else if (a == "--seme") {
      o.seme = std::strtoull(v, nullptr, 10);
    } else if (a == "--fattore") {
      o.fattore = std::strtof(v, nullptr);
    } else if (a == "--smaps") {
      o.smaps = v;
    } else if (a == "--al-turno") {
      o.al_turno = std::atoi(v) != 0;
    } else {
      return false;
    }
  }
  return o.mani >= 1 && o.attesa_ms >= 0 && o.fattore >= 0;
}

}  // namespace
}  // namespace gavorello

int main(int argc, char** argv) {
  using namespace gavorello;
  Opzioni o;
  if (!leggi_opzioni(argc, argv, o)) {
    std::fprintf(stderr, "usage: %s [--mani N] [--attesa MS] [--seme S] [--fattore F] [--smaps PREFIX] [--al-turno 1]\n",
                 argv[0]);
    return 2;
  }
  QApplication app(argc, argv);
  FineSuSegnale segnali;
  CartellaProgramma cartella;
  Misura misura(o);
  const int codice =
      esegui_gioco(cartella.percorso(), segnali, [&misura](ProgrammaInCorso& p) { misura.collega(p); });
  return misura.esito(codice);
}
