// Handlers of the window's own menu commands, the panes and the title picture.
#pragma once

namespace gavorello {

struct Gioco;

void menu_replay_Click(Gioco& g);
void menu_continue_Click(Gioco& g);
void velocità_Click(Gioco& g, int Index);
void istruzioni_Click(Gioco& g);
void menu_help_Click(Gioco& g);
void menu_about_Click(Gioco& g);
void esci_Click(Gioco& g);
void Form_QueryUnload(Gioco& g);

// Clicks in the text of the rules, help and About panes.
void TxtItaliano_Click(Gioco& g);
void TxtHelp_Click(Gioco& g);
void text4_Click(Gioco& g);

// Start-up: the rules, help and About panes get the game's own texts.
void riempio_pannelli(Gioco& g);

void quadro_Click(Gioco& g);
void quadro_KeyPress(Gioco& g, int carattere);

}  // namespace gavorello
