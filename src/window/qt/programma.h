// The program put together: the window, the sound devices and the game's
// context; then the game itself, until the player quits. main() runs it, and
// so does the exit check of the tests, which drives the very same program.
#pragma once

#include <filesystem>
#include <functional>

namespace gavorello {

struct Gioco;
class QtToolkit;
class FineSuSegnale;

// The running program, as a tool that drives it sees it.
struct ProgrammaInCorso {
  Gioco& g;
  QtToolkit& tk;
};

// Runs the game from the program folder `cartella` on the QApplication that
// exists, until the player quits. `segnali` must have been built before, so
// that SIGINT and SIGTERM end the game as a window close does. `pronto`, when
// given, is called once the program is put together, before the window shows.
// Returns main's exit code: 0 once the player has quit, 1 when start-up failed.
int esegui_gioco(const std::filesystem::path& cartella, FineSuSegnale& segnali,
                 const std::function<void(ProgrammaInCorso&)>& pronto = {});

}  // namespace gavorello
