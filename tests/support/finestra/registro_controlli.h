// The menus and controls of a window no one sees, for the fake toolkit of the
// tests and the simulated one of the headless tool: the menu bar and the
// controls as designed, then the check marks, enabled states, visibility,
// texts and places the game gives them, and the items and boxes it adds.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "window/toolkit.h"

namespace gavorello {

class RegistroControlli {
 public:
  RegistroControlli() { azzera(); }

  // Back to the window as designed.
  void azzera();

  // Menu items. An item that does not exist has no check mark, is not
  // enabled and has no caption; changing it does nothing.
  bool spunta(Controllo voce) const;
  void imposta_spunta(Controllo voce, bool spuntata);
  bool abilitata(Controllo voce) const;
  void imposta_abilitata(Controllo voce, bool abilitata);
  std::string didascalia(Controllo voce) const;
  void imposta_didascalia(Controllo voce, const std::string& testo);
  // A new item of a menu array, enabled and shown, without caption.
  void aggiungi_voce(Controllo voce);

  // Menu items and controls alike.
  bool esiste(Controllo c) const { return voci_.contains(c) || elementi_.contains(c); }
  bool visibile(Controllo c) const;
  void mostra(Controllo c, bool visibile);
  // In design order, then those added at run time.
  const std::vector<Controllo>& elenco() const { return ordine_; }

  // Controls: text boxes, shapes, the title picture.
  bool e_controllo(Controllo c) const { return elementi_.contains(c); }
  std::string testo(Controllo c) const;
  // True when the text changed: a name box then tells the game.
  bool imposta_testo(Controllo c, const std::string& testo);
  // A hidden, empty copy of the array's first control.
  void aggiungi_controllo(Controllo c);
  // Place and size in twips; absent where the control lacks the property,
  // which setting then does not add.
  std::optional<float> twip(Controllo c, Proprieta p) const;
  void imposta_twip(Controllo c, Proprieta p, float valore);

 private:
  struct Voce {
    std::string didascalia;
    bool spuntata = false;
    bool abilitata = true;
    bool visibile = true;
  };
  struct Elemento {
    std::optional<float> left, top, width, height;
    bool visibile = false;
    std::string testo;
  };

  const Voce* voce(Controllo c) const;
  Voce* voce(Controllo c);
  const Elemento* elemento(Controllo c) const;
  Elemento* elemento(Controllo c);

  std::map<Controllo, Voce> voci_;
  std::map<Controllo, Elemento> elementi_;
  std::vector<Controllo> ordine_;
};

}  // namespace gavorello
