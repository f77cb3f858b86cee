// Ending from outside: SIGTERM, and Ctrl+C in the terminal (SIGINT), reach
// the game as a close request of its window, also while a message box is
// open; sent to the real program at the title, with the music playing, they
// end it with exit code 0 and nothing saved.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <QMessageBox>
#include <QTimer>

#include "engine/costanti.h"
#include "support/banco.h"
#include "support/file_opzioni.h"
#include "test_qt_registro.h"
#include "window/qt/qt_toolkit.h"
#include "window/qt/segnali.h"

extern char** environ;

namespace gavorello {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Orologio = std::chrono::steady_clock;

std::string leggi(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  if (f) s << f.rdbuf();
  return s.str();
}

// Whether the process has its own handlers for both signals (SigCgt of /proc).
bool segnali_presi(pid_t pid) {
  std::istringstream stato(leggi(fs::path("/proc") / std::to_string(pid) / "status"));
  for (std::string riga; std::getline(stato, riga);) {
    if (!riga.starts_with("SigCgt:")) continue;
    const std::uint64_t maschera = std::stoull(riga.substr(7), nullptr, 16);
    const auto preso = [maschera](int s) { return (maschera >> static_cast<unsigned>(s - 1) & 1U) != 0; };
    return preso(SIGINT) && preso(SIGTERM);
  }
  return false;
}

struct Fili {
  bool audio = false;            // SDL's audio thread runs: the output is open
  std::uint64_t tempo_altri = 0; // CPU ticks of every other thread
};

Fili fili(pid_t pid) {
  Fili f;
  std::error_code errore;
  for (const auto& t : fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "task", errore)) {
    const std::string stat = leggi(t.path() / "stat");
    const std::size_t chiusa = stat.rfind(')');
    const std::size_t aperta = stat.find('(');
    if (chiusa == std::string::npos || aperta == std::string::npos) continue;
    if (stat.substr(aperta + 1, chiusa - aperta - 1).starts_with("SDLAudio")) {
      f.audio = true;
      continue;
    }
    // After the name: state, then fields 4..13, then utime and stime.
    std::istringstream campi(stat.substr(chiusa + 2));
    std::string c;
    std::uint64_t utime = 0, stime = 0;
    for (int i = 3; i <= 13; ++i) campi >> c;
    campi >> utime >> stime;
    f.tempo_altri += utime + stime;
  }
  return f;
}

std::optional<int> esito(pid_t pid) {
  int stato = 0;
  if (::waitpid(pid, &stato, WNOHANG) != pid) return std::nullopt;
  return stato;
}

struct CasoSegnale {
  int segnale;
  const char* nome;
  friend void PrintTo(const CasoSegnale& c, std::ostream* os) { *os << c.nome; }
};

class SegnaleAllaFinestra : public ::testing::TestWithParam<CasoSegnale> {};

TEST_P(SegnaleAllaFinestra, ChiudeIlMessaggioApertoEFaUscireComeLaChiusura) {
  QtToolkit tk;
  prova::Registro registro{tk};
  tk.collega(&registro);
  FineSuSegnale segnali;
  segnali.collega(tk);
  QTimer sentinella;  // a signal that went nowhere would leave the box open
  sentinella.setSingleShot(true);
  QObject::connect(&sentinella, &QTimer::timeout, [&tk] {
    if (QMessageBox* box = tk.messaggio_aperto()) box->close();
  });
  sentinella.start(10000);
  const int segnale = GetParam().segnale;
  QTimer::singleShot(50, [segnale] { ::raise(segnale); });

  EXPECT_THROW(tk.messaggio("Uscire da Gavorello?", Pulsanti::si_no), Uscita);
  EXPECT_EQ(registro.eventi, std::vector<std::string>{"QueryUnload"});
  EXPECT_TRUE(sentinella.isActive());
  segnali.scollega();
  tk.collega(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Segnali, SegnaleAllaFinestra,
                         ::testing::Values(CasoSegnale{SIGTERM, "SIGTERM"}, CasoSegnale{SIGINT, "SIGINT"}),
                         [](const auto& i) { return std::string(i.param.nome); });

class ProgrammaVero : public ::testing::TestWithParam<CasoSegnale> {};

TEST_P(ProgrammaVero, UnSegnaleAlTitoloLoChiudeConCodiceZero) {
  // A program folder of its own: the game, one song, options that resume
  // sequential music, so the audio output is open at the title.
  CartellaProvvisoria cartella;
  const fs::path dir = cartella.percorso();
  const fs::path gioco = fs::path(GAVORELLO_GAME_DIR) / "gavorello";
  ASSERT_TRUE(fs::is_regular_file(gioco));
  fs::copy_file(gioco, dir / "gavorello");
  fs::permissions(dir / "gavorello", fs::perms::owner_all);
  fs::create_directory(dir / "music");
  for (const auto& e : fs::directory_iterator(fs::path(GAVORELLO_GAME_DIR) / "music")) {
    if (e.path().extension() != ".mid") continue;
    fs::copy_file(e.path(), dir / "music" / e.path().filename());
    break;
  }
  scrivi_opzioni(dir, 1, MUSICA_SEQUENZIALE);
  const std::string opzioni = leggi(dir / "config.kvt");

  posix_spawn_file_actions_t azioni;
  posix_spawn_file_actions_init(&azioni);
  const std::string uscita = (dir / "uscita.txt").string();
  posix_spawn_file_actions_addopen(&azioni, 1, uscita.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&azioni, 1, 2);
  const std::string percorso = (dir / "gavorello").string();
  std::vector<char*> argv{const_cast<char*>(percorso.c_str()), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, percorso.c_str(), &azioni, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&azioni);

  // At the title: both signals caught, the audio output open, and nothing but
  // the music busy any more.
  const auto limite = Orologio::now() + 60s;
  std::uint64_t tempo = ~std::uint64_t{0};
  int fermo = 0;
  bool pronto = false;
  while (!pronto && Orologio::now() < limite) {
    std::this_thread::sleep_for(100ms);
    if (const auto e = esito(pid)) FAIL() << "the game ended before the signal (status " << *e << "):\n" << leggi(uscita);
    const Fili f = fili(pid);
    fermo = f.tempo_altri == tempo ? fermo + 1 : 0;
    tempo = f.tempo_altri;
    pronto = segnali_presi(pid) && f.audio && fermo >= 3;
  }
  if (!pronto) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    FAIL() << "the game never reached a quiet title with the music playing";
  }

  ASSERT_EQ(::kill(pid, GetParam().segnale), 0);
  const auto inviato = Orologio::now();
  std::optional<int> stato;
  while (!(stato = esito(pid)) && Orologio::now() < inviato + 10s) std::this_thread::sleep_for(5ms);
  const auto durata = std::chrono::duration_cast<std::chrono::milliseconds>(Orologio::now() - inviato);
  if (!stato) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    FAIL() << "still running 10 s after the signal";
  }
  EXPECT_TRUE(WIFEXITED(*stato)) << "ended by signal " << (WIFSIGNALED(*stato) ? WTERMSIG(*stato) : 0);
  EXPECT_EQ(WIFEXITED(*stato) ? WEXITSTATUS(*stato) : -1, 0) << leggi(uscita);
  EXPECT_LT(durata, 1000ms);
  EXPECT_EQ(leggi(dir / "config.kvt"), opzioni);  // nothing saved on the way out
  EXPECT_FALSE(fs::exists(dir / "Players"));
}

INSTANTIATE_TEST_SUITE_P(Segnali, ProgrammaVero,
                         ::testing::Values(CasoSegnale{SIGTERM, "SIGTERM"}, CasoSegnale{SIGINT, "SIGINT"}),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace gavorello
