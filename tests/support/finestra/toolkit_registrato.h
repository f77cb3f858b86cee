// A toolkit whose menus and controls live in a RegistroControlli: the part the
// fake toolkit of the tests and the simulated one of the headless tool share.
#pragma once

#include <string>
#include <vector>

#include "finestra/registro_controlli.h"
#include "window/toolkit.h"

namespace gavorello {

class ToolkitRegistrato : public Toolkit {
 public:
  bool spunta(Controllo voce) const override { return controlli_.spunta(voce); }
  void imposta_spunta(Controllo voce, bool spuntata) override { controlli_.imposta_spunta(voce, spuntata); }
  bool abilitata(Controllo voce) const override { return controlli_.abilitata(voce); }
  void imposta_abilitata(Controllo voce, bool abilitata) override { controlli_.imposta_abilitata(voce, abilitata); }
  std::string didascalia(Controllo voce) const override { return controlli_.didascalia(voce); }
  void imposta_didascalia(Controllo voce, const std::string& testo) override {
    controlli_.imposta_didascalia(voce, testo);
  }
  void aggiungi_voce(Controllo voce) override { controlli_.aggiungi_voce(voce); }
  bool esiste(Controllo c) const override { return controlli_.esiste(c); }

  bool visibile(Controllo c) const override { return controlli_.visibile(c); }
  void mostra(Controllo c, bool visibile) override { controlli_.mostra(c, visibile); }
  std::string testo(Controllo c) const override { return controlli_.testo(c); }
  void aggiungi_controllo(Controllo c) override { controlli_.aggiungi_controllo(c); }
  std::vector<Controllo> elenco_controlli() const override { return controlli_.elenco(); }

 protected:
  RegistroControlli controlli_;
};

}  // namespace gavorello
