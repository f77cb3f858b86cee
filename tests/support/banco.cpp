/*
 * Builds a test bench. Each CartellaProvvisoria gets a new folder under the system temp folder,
 * and Banco builds the game on the bench's own state, toolkit, random source and sound devices.
 */
#include "support/banco.h"

#include <atomic>
#include <string>
#include <unistd.h>

namespace gavorello {

CartellaProvvisoria::CartellaProvvisoria() {
  static std::atomic<int> contatore{0};
  const auto base = std::filesystem::temp_directory_path();
  // Names use the process id and an atomic counter. The loop moves to the next number whenever
  // create_directory finds the name already taken.
  for (;;) {
    percorso_ = base / ("gavorello-test-" + std::to_string(::getpid()) + "-" + std::to_string(contatore++));
    if (std::filesystem::create_directory(percorso_)) break;
  }
}

CartellaProvvisoria::~CartellaProvvisoria() {
  std::error_code errore;
  // Owner permissions are added back so remove_all can delete the folder; errors go into the
  // error_code, so the destructor never throws.
  std::filesystem::permissions(percorso_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                               errore);
  std::filesystem::remove_all(percorso_, errore);
}

Banco::Banco() : Banco(muto_onda, muto_sequencer) {}

Banco::Banco(DispositivoMci& onda, DispositivoMci& sequencer)
    : g(st, tk, rng, onda, sequencer, cartella.percorso()) {
  // The steps are set only after g is built, because passi_del_gioco reads g itself.
  g.passi = passi_del_gioco(g);
  tk.collega(&form);
}

}  // namespace gavorello
