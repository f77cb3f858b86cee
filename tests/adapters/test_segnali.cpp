// Ending from outside: SIGTERM, Ctrl+C in the terminal (SIGINT) and the
// terminal closing (SIGHUP) reach the game as a close request of its window,
// also while a message box is open; sent to the real program at the title,
// with the music playing, they end it with exit code 0 and nothing saved. A
// program started under nohup outlives its terminal. And starting with no
// display: one line of the game's own, exit code 1.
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
#include <string_view>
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

// The signals the process has its own handlers for, or ignores, as a mask
// (SigCgt or SigIgn of /proc).
std::uint64_t maschera_segnali(pid_t pid, const std::string& campo) {
  std::istringstream stato(leggi(fs::path("/proc") / std::to_string(pid) / "status"));
  for (std::string riga; std::getline(stato, riga);) {
    if (riga.starts_with(campo + ":")) return std::stoull(riga.substr(campo.size() + 1), nullptr, 16);
  }
  return 0;
}

bool nella_maschera(std::uint64_t maschera, int segnale) {
  return (maschera >> static_cast<unsigned>(segnale - 1) & 1U) != 0;
}

// Whether the game has its handlers in place: SIGHUP caught too, or still
// ignored when it was started ignoring it.
bool segnali_presi(pid_t pid, bool nohup) {
  const std::uint64_t presi = maschera_segnali(pid, "SigCgt");
  const bool hup = nohup ? nella_maschera(maschera_segnali(pid, "SigIgn"), SIGHUP) && !nella_maschera(presi, SIGHUP)
                         : nella_maschera(presi, SIGHUP);
  return nella_maschera(presi, SIGINT) && nella_maschera(presi, SIGTERM) && hup;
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
  bool nohup = false;  // started with SIGHUP ignored, as nohup starts a program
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
                         ::testing::Values(CasoSegnale{SIGTERM, "SIGTERM"}, CasoSegnale{SIGINT, "SIGINT"},
                                           CasoSegnale{SIGHUP, "SIGHUP"}),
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
  // SIGHUP as a terminal would leave it: its default action, or ignored
  // (under nohup, which an ignored signal passes on to the program).
  const bool nohup = GetParam().nohup;
  posix_spawnattr_t attributi;
  posix_spawnattr_init(&attributi);
  sigset_t predefiniti;
  sigemptyset(&predefiniti);
  if (!nohup) sigaddset(&predefiniti, SIGHUP);
  posix_spawnattr_setsigdefault(&attributi, &predefiniti);
  posix_spawnattr_setflags(&attributi, POSIX_SPAWN_SETSIGDEF);
  struct sigaction ignora {}, prima {};
  ignora.sa_handler = SIG_IGN;
  if (nohup) ::sigaction(SIGHUP, &ignora, &prima);
  pid_t pid = 0;
  const int avviato = posix_spawn(&pid, percorso.c_str(), &azioni, &attributi, argv.data(), environ);
  if (nohup) ::sigaction(SIGHUP, &prima, nullptr);
  posix_spawnattr_destroy(&attributi);
  posix_spawn_file_actions_destroy(&azioni);
  ASSERT_EQ(avviato, 0);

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
    pronto = segnali_presi(pid, nohup) && f.audio && fermo >= 3;
  }
  if (!pronto) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    FAIL() << "the game never reached a quiet title with the music playing";
  }

  if (nohup) {
    // The terminal closes: the game goes on, until it is told to end.
    ASSERT_EQ(::kill(pid, SIGHUP), 0);
    std::this_thread::sleep_for(1s);
    EXPECT_FALSE(esito(pid).has_value()) << "ended by the SIGHUP it was started ignoring";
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
                         ::testing::Values(CasoSegnale{SIGTERM, "SIGTERM"}, CasoSegnale{SIGINT, "SIGINT"},
                                           CasoSegnale{SIGHUP, "SIGHUP"},
                                           CasoSegnale{SIGTERM, "SIGTERM_sotto_nohup", true}),
                         [](const auto& i) { return std::string(i.param.nome); });

// With no display to open the window on, the game says so in one line of
// its own on stderr and ends with exit code 1, where Qt would print a page and
// abort it (134).
struct CasoSenzaSchermo {
  const char* nome;
  bool con_display;  // DISPLAY names a display no server answers; otherwise it is not set
  friend void PrintTo(const CasoSenzaSchermo& c, std::ostream* os) { *os << c.nome; }
};

// A display number no X server listens on, by file or by abstract socket.
std::string display_muto() {
  const std::string unix_socket = leggi("/proc/net/unix");
  for (int n = 90; n < 1000; ++n) {
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    if (fs::exists(socket) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
    if (unix_socket.find("@" + socket + "\n") != std::string::npos) continue;
    return ":" + std::to_string(n);
  }
  return "";
}

class SenzaSchermo : public ::testing::TestWithParam<CasoSenzaSchermo> {};

TEST_P(SenzaSchermo, UnaRigaDelGiocoECodiceUno) {
  CartellaProvvisoria cartella;
  const fs::path gioco = fs::path(GAVORELLO_GAME_DIR) / "gavorello";
  ASSERT_TRUE(fs::is_regular_file(gioco));
  const std::string display = GetParam().con_display ? display_muto() : "";
  if (GetParam().con_display) {
    ASSERT_FALSE(display.empty());
  }

  std::vector<std::string> ambiente;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view v(*e);
    if (v.starts_with("DISPLAY=") || v.starts_with("WAYLAND_DISPLAY=") || v.starts_with("QT_QPA_PLATFORM=")) continue;
    ambiente.emplace_back(v);
  }
  ambiente.emplace_back("QT_QPA_PLATFORM=xcb");
  if (!display.empty()) ambiente.push_back("DISPLAY=" + display);
  std::vector<char*> envp;
  for (std::string& v : ambiente) envp.push_back(v.data());
  envp.push_back(nullptr);

  const std::string uscita = (cartella.percorso() / "uscita.txt").string();
  const std::string errori = (cartella.percorso() / "errori.txt").string();
  posix_spawn_file_actions_t azioni;
  posix_spawn_file_actions_init(&azioni);
  posix_spawn_file_actions_addopen(&azioni, 1, uscita.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&azioni, 2, errori.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const std::string percorso = gioco.string();
  std::vector<char*> argv{const_cast<char*>(percorso.c_str()), nullptr};
  pid_t pid = 0;
  const int avviato = posix_spawn(&pid, percorso.c_str(), &azioni, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&azioni);
  ASSERT_EQ(avviato, 0);

  std::optional<int> stato;
  const auto limite = Orologio::now() + 30s;
  while (!(stato = esito(pid)) && Orologio::now() < limite) std::this_thread::sleep_for(10ms);
  if (!stato) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    FAIL() << "still running with no display";
  }
  EXPECT_TRUE(WIFEXITED(*stato)) << "ended by signal " << (WIFSIGNALED(*stato) ? WTERMSIG(*stato) : 0);
  EXPECT_EQ(WIFEXITED(*stato) ? WEXITSTATUS(*stato) : -1, 1);
  const std::string atteso = "gavorello: nessuno schermo su cui aprire la finestra (" +
                             (display.empty() ? std::string("DISPLAY non impostato") : "DISPLAY=" + display) + ")\n";
  EXPECT_EQ(leggi(errori), atteso);
  EXPECT_EQ(leggi(uscita), "");
}

INSTANTIATE_TEST_SUITE_P(Avvio, SenzaSchermo,
                         ::testing::Values(CasoSenzaSchermo{"display_senza_server", true},
                                           CasoSenzaSchermo{"display_non_impostato", false}),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace gavorello
