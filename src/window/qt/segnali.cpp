#include "window/qt/segnali.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include "window/toolkit.h"

namespace gavorello {

namespace {

// The self-pipe: [0] read by the window's event servicing, [1] written by the handler.
std::array<int, 2> tubo{-1, -1};

constexpr std::array<int, 3> SEGNALI{SIGINT, SIGTERM, SIGHUP};

extern "C" void al_segnale(int) {
  // Only async-signal-safe calls here. A full pipe already holds a request.
  const int errno_salvato = errno;
  const char c = 1;
  [[maybe_unused]] const ssize_t scritti = ::write(tubo[1], &c, 1);
  errno = errno_salvato;
}

}  // namespace

FineSuSegnale::FineSuSegnale() {
  if (::pipe2(tubo.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    tubo = {-1, -1};
    std::perror("gavorello: pipe");
    return;
  }
  struct sigaction azione {};
  azione.sa_handler = al_segnale;
  sigemptyset(&azione.sa_mask);
  azione.sa_flags = SA_RESTART;
  for (const int s : SEGNALI) {
    if (s == SIGHUP) {
      // Started under nohup: the player asked the game to outlive its terminal.
      struct sigaction ereditata {};
      if (::sigaction(s, nullptr, &ereditata) == 0 && ereditata.sa_handler == SIG_IGN) continue;
    }
    if (::sigaction(s, &azione, nullptr) == 0) presi_.push_back(s);
  }
}

FineSuSegnale::~FineSuSegnale() {
  notifica_.reset();
  if (tubo[0] < 0) return;
  struct sigaction predefinita {};
  predefinita.sa_handler = SIG_DFL;
  sigemptyset(&predefinita.sa_mask);
  for (const int s : presi_) ::sigaction(s, &predefinita, nullptr);
  ::close(tubo[0]);
  ::close(tubo[1]);
  tubo = {-1, -1};
}

void FineSuSegnale::collega(Toolkit& tk) {
  if (tubo[0] < 0) return;
  notifica_ = std::make_unique<QSocketNotifier>(tubo[0], QSocketNotifier::Read);
  QObject::connect(notifica_.get(), &QSocketNotifier::activated, notifica_.get(), [&tk] {
    std::array<char, 64> letti{};
    while (::read(tubo[0], letti.data(), letti.size()) > 0) {
    }
    // As a window event, so it is handled like a close request: the game
    // unwinds from the wait it is in, and an open message box is closed.
    tk.accoda_evento([](GestoreEventi& gestore) { gestore.Form_QueryUnload(); });
  });
}

void FineSuSegnale::scollega() { notifica_.reset(); }

}  // namespace gavorello
