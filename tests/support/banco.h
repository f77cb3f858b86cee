// A whole game on the test bench: table state, the fake toolkit, a fixed
// clock for the shuffles, silent sound devices, a temporary program folder,
// and the window's event handlers connected to the toolkit.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/casuale.h"
#include "engine/gioco.h"
#include "engine/stato.h"
#include "sound/dispositivo_muto.h"
#include "support/toolkit_finto.h"
#include "window/form1.h"

namespace gavorello {

// A fresh folder under the system's temporary folder, removed at the end.
class CartellaProvvisoria {
 public:
  CartellaProvvisoria();
  ~CartellaProvvisoria();
  CartellaProvvisoria(const CartellaProvvisoria&) = delete;
  CartellaProvvisoria& operator=(const CartellaProvvisoria&) = delete;
  const std::filesystem::path& percorso() const { return percorso_; }

 private:
  std::filesystem::path percorso_;
};

struct Banco {
  Banco();
  explicit Banco(DispositivoMci& onda, DispositivoMci& sequencer);

  CartellaProvvisoria cartella;
  StatoTavolo st;
  ToolkitFinto tk;
  CasualeStandard rng{orologio_fisso({1000, 2000, 3000, 4000, 5000})};
  DispositivoMuto muto_onda;
  DispositivoMuto muto_sequencer;
  Gioco g;
  Form1 form{g};
};

}  // namespace gavorello
