/*
 * Form1 is the window's event receiver: each GestoreEventi override forwards its event to the free
 * function that handles it, always passing the one Gioco it holds by reference, and keeps no state
 * of its own. Menu items and info panes each arrive through a single call carrying the control,
 * which is dispatched on its name.
 */
#include "window/form1.h"

#include "engine/ciclo.h"
#include "engine/gioco.h"
#include "sound/musica.h"
#include "sound/suoni.h"
#include "window/avvio.h"
#include "window/input.h"
#include "window/menu.h"
#include "window/nomi.h"

namespace gavorello {

// The gavorello:: prefix is needed because, inside the member, the bare name would find
// Form1::Form_Resize itself, which takes no Gioco.
void Form1::Form_Resize() { gavorello::Form_Resize(g_); }

void Form1::Form_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y) {
  gavorello::Form_MouseDown(g_, Button, Shift, X, Y);
}

void Form1::Form_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y) {
  gavorello::Form_MouseMove(g_, Button, Shift, X, Y);
}

void Form1::Form_QueryUnload() { gavorello::Form_QueryUnload(g_); }

// Only items of an indexed group (speed, card sound, music) pass voce.indice on, so the handler
// knows which item of its group was chosen; every other case ignores the index.
void Form1::menu_Click(Controllo voce) {
  switch (voce.nome) {
    case Nome::menu_replay:
      menu_replay_Click(g_);
      break;
    case Nome::menu_continue:
      menu_continue_Click(g_);
      break;
    case Nome::personalize_players:
      personalize_players_Click(g_);
      break;
    case Nome::istruzioni:
      istruzioni_Click(g_);
      break;
    case Nome::velocità:
      velocità_Click(g_, voce.indice);
      break;
    case Nome::menu_card_rustle:
      menu_card_rustle_Click(g_, voce.indice);
      break;
    case Nome::nomusic:
      nomusic_Click(g_, voce.indice);
      break;
    case Nome::all:
      all_Click(g_, voce.indice);
      break;
    case Nome::canzoni:
      canzoni_Click(g_, voce.indice);
      break;
    case Nome::menu_about:
      menu_about_Click(g_);
      break;
    case Nome::menu_help:
      menu_help_Click(g_);
      break;
    case Nome::esci:
      esci_Click(g_);
      break;
    default:
      break;  // submenu titles
  }
}

void Form1::quadro_Click() { gavorello::quadro_Click(g_); }

void Form1::quadro_KeyPress(int carattere) { gavorello::quadro_KeyPress(g_, carattere); }

// Only the three info panes have handlers; a click in any other pane does nothing.
void Form1::pannello_Click(Nome pannello) {
  switch (pannello) {
    case Nome::TxtItaliano:
      TxtItaliano_Click(g_);
      break;
    case Nome::TxtHelp:
      TxtHelp_Click(g_);
      break;
    case Nome::Text4:
      text4_Click(g_);
      break;
    default:
      break;
  }
}

void Form1::TxtPlayer_Change(int Index) { gavorello::TxtPlayer_Change(g_, Index); }

void Form1::Timer1_Timer() { gavorello::Timer1_Timer(g_); }

void Form1::MMC1_Done(std::int16_t NotifyCode) { gavorello::MMC1_Done(g_, NotifyCode); }

}  // namespace gavorello
