// Ctrl+C in the terminal, SIGTERM and the terminal closing (SIGHUP) end the
// game as closing its window does.
#pragma once

#include <memory>
#include <vector>

class QSocketNotifier;

namespace gavorello {

class Toolkit;

// While it lives, SIGINT, SIGTERM and SIGHUP are caught. The handler only
// writes a byte to a pipe; the window's event servicing reads it and asks the
// game to quit through the toolkit, so the game loop unwinds as on a window
// close, the sound devices are closed and nothing is saved. A SIGHUP that the
// program was started ignoring (under nohup) stays ignored: the game was
// asked to outlive its terminal. Built before anything opens the audio
// output, so that a signal never meets the default action or another
// library's handler.
class FineSuSegnale {
 public:
  FineSuSegnale();
  ~FineSuSegnale();
  FineSuSegnale(const FineSuSegnale&) = delete;
  FineSuSegnale& operator=(const FineSuSegnale&) = delete;

  // From now on a signal (one caught before included) reaches `tk`, until
  // scollega: `tk` must outlive the link.
  void collega(Toolkit& tk);
  void scollega();

 private:
  std::unique_ptr<QSocketNotifier> notifica_;
  std::vector<int> presi_;  // the signals caught, given back their default action at the end
};

}  // namespace gavorello
