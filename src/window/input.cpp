#include "window/input.h"

#include "engine/gioco.h"
#include "window/toolkit.h"

namespace gavorello {

void Form_MouseDown(Gioco& g, std::int16_t, std::int16_t, float, float) {
  // Every press ends the title wait and puts the information panes away.
  g.st.cliccato = VERO;
  for (const Nome pannello : {Nome::TxtItaliano, Nome::TxtHelp, Nome::Text4}) g.tk.mostra(Controllo{pannello}, false);
}

void Form_MouseMove(Gioco& g, std::int16_t, std::int16_t, float, float) {
  g.tk.imposta_puntatore(Puntatore::predefinito);
}

}  // namespace gavorello
