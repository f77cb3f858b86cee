#include "window/menu.h"

#include "engine/gioco.h"
#include "window/toolkit.h"

namespace gavorello {

void menu_continue_Click(Gioco& g) { g.st.continua = VERO; }

void esci_Click(Gioco& g) {
  if (g.tk.messaggio("Uscire da Gavorello?", Pulsanti::si_no) != Risposta::si) return;
  g.tk.cancella();
  g.tk.richiedi_uscita();
}

// Closing the window ends the program at once, without a question.
void Form_QueryUnload(Gioco& g) { g.tk.richiedi_uscita(); }

void quadro_Click(Gioco& g) { g.st.cliccato = VERO; }

void quadro_KeyPress(Gioco& g, int) { g.st.cliccato = VERO; }

}  // namespace gavorello
