/*
 * Shared Toolkit logic: servicing events and message boxes checks for a requested quit on return
 * to game code, and handler deliveries are counted so that check never throws through a handler.
 */
#include "window/toolkit.h"

namespace gavorello {

// Relies on every menu item following menu_game in the declaration order of Nome.
bool e_voce_menu(Nome n) { return n >= Nome::menu_game; }

void Toolkit::servi_eventi() {
  controlla_uscita();
  servi_eventi_impl();
  controlla_uscita();
}

Risposta Toolkit::messaggio(const std::string& testo, Pulsanti pulsanti) {
  const Risposta r = messaggio_impl(testo, pulsanti);
  controlla_uscita();
  return r;
}

void Toolkit::consegna(const std::function<void(GestoreEventi&)>& evento) {
  if (gestore_ == nullptr || !evento) return;
  ++gestori_in_corso_;
  try {
    evento(*gestore_);
  } catch (...) {
    // The count drops before rethrowing, otherwise a failed handler would block every later quit.
    --gestori_in_corso_;
    throw;
  }
  --gestori_in_corso_;
}

void Toolkit::controlla_uscita() const {
  if (uscita_ && gestori_in_corso_ == 0) throw Uscita{};
}

}  // namespace gavorello
