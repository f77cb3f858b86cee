// Handlers of the window's own menu commands, the panes and the title picture.
#pragma once

namespace gavorello {

struct Gioco;

void menu_continue_Click(Gioco& g);
void esci_Click(Gioco& g);
void Form_QueryUnload(Gioco& g);
void quadro_Click(Gioco& g);
void quadro_KeyPress(Gioco& g, int carattere);

}  // namespace gavorello
