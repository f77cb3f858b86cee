#include "window/menu.h"

#include <string>

#include "engine/gioco.h"
#include "window/testi_pannelli.h"
#include "window/toolkit.h"

namespace gavorello {

namespace {

const Controllo kRegole{Nome::TxtItaliano};
const Controllo kAiuto{Nome::TxtHelp};
const Controllo kInfo{Nome::Text4};

// A pane that shows is put away; a hidden one comes up above every other control.
void alterna(Toolkit& tk, Controllo pannello) {
  if (tk.visibile(pannello)) {
    tk.mostra(pannello, false);
  } else {
    tk.mostra(pannello, true);
    tk.in_primo_piano(pannello);
  }
}

}  // namespace

void menu_replay_Click(Gioco& g) {
  if (g.st.mano_salvata == FALSO) {
    g.tk.messaggio("Nessuna mano è stata ancora giocata");
    return;
  }
  g.tk.messaggio(
      "Nel punteggio finale saranno riportati i risultati della mano ripetuta\n"
      "Questi sostituiranno quelli della mano precedente");
  // Read at the start of the game and at every hand; nothing takes it off again.
  g.tk.imposta_spunta(Controllo{Nome::menu_replay}, true);
}

void menu_continue_Click(Gioco& g) { g.st.continua = VERO; }

void velocità_Click(Gioco& g, int Index) {
  if (Index < 1 || Index > 3) return;  // only three speed items exist; a factor of 0 would stall the pauses
  for (int i = 1; i <= 3; ++i) g.tk.imposta_spunta(Controllo{Nome::velocità, i}, false);
  // Only for this run: the options file keeps the speed read at start-up.
  g.st.fattore_velocita = static_cast<float>(Index) * 0.5F;
  g.tk.imposta_spunta(Controllo{Nome::velocità, Index}, true);
}

// Each pane command puts the other two panes away first, so at most one shows.
void istruzioni_Click(Gioco& g) {
  g.tk.mostra(kInfo, false);
  g.tk.mostra(kAiuto, false);
  alterna(g.tk, kRegole);
}

void menu_help_Click(Gioco& g) {
  g.tk.mostra(kInfo, false);
  g.tk.mostra(kRegole, false);
  alterna(g.tk, kAiuto);
}

void menu_about_Click(Gioco& g) {
  g.tk.mostra(kAiuto, false);
  g.tk.mostra(kRegole, false);
  alterna(g.tk, kInfo);
}

void esci_Click(Gioco& g) {
  if (g.tk.messaggio("Uscire da Gavorello?", Pulsanti::si_no) != Risposta::si) return;
  g.tk.cancella();
  g.tk.richiedi_uscita();
}

// Closing the window ends the program at once, without a question.
void Form_QueryUnload(Gioco& g) { g.tk.richiedi_uscita(); }

void TxtItaliano_Click(Gioco& g) {
  g.tk.mostra(kRegole, false);
  g.tk.mostra(kAiuto, false);
}

void TxtHelp_Click(Gioco& g) { g.tk.mostra(kAiuto, false); }

void text4_Click(Gioco& g) { g.tk.mostra(kInfo, false); }

void riempio_pannelli(Gioco& g) {
  g.tk.imposta_testo(kRegole, std::string(testo_regole()));
  g.tk.imposta_testo(kAiuto, std::string(testo_aiuto()));
  g.tk.imposta_testo(kInfo, std::string(testo_info()));
}

void quadro_Click(Gioco& g) { g.st.cliccato = VERO; }

void quadro_KeyPress(Gioco& g, int) { g.st.cliccato = VERO; }

}  // namespace gavorello
