// The program put together: the window, the sound devices and the game's
// context; then the game itself, until the player quits. main() runs it, and
// so does the exit check of the tests, which drives the very same program.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

class QApplication;

namespace gavorello {

struct Gioco;
class QtToolkit;
class FineSuSegnale;

// The running program, as a tool that drives it sees it.
struct ProgrammaInCorso {
  Gioco& g;
  QtToolkit& tk;
};

// The program's QApplication on `argc` and `argv`, which must outlive it.
// Where no window can be shown (no display, or one that cannot be reached) Qt
// would print a page of its own and abort the program (exit code 134);
// instead the program says so in one line on stderr and ends with exit code
// 1. Qt's other start-up messages are let through once it has started.
std::unique_ptr<QApplication> crea_applicazione(int& argc, char** argv);

// Runs the game from the program folder `cartella` on the QApplication that
// exists, until the player quits. `segnali` must have been built before, so
// that SIGINT, SIGTERM and SIGHUP end the game as a window close does.
// `pronto`, when given, is called once the program is put together, before
// the window shows.
// Returns main's exit code: 0 once the player has quit, 1 when start-up failed.
int esegui_gioco(const std::filesystem::path& cartella, FineSuSegnale& segnali,
                 const std::function<void(ProgrammaInCorso&)>& pronto = {});

}  // namespace gavorello
