// A table on the test bench with its layout values set, and checks of what
// the painting code recorded.
#pragma once

#include <cstdint>
#include <vector>

#include "support/banco.h"

namespace gavorello {

struct Riquadro {
  float x1, y1, x2, y2;
};

inline constexpr float TOLLERANZA = 1e-3F;

struct Disposizione {
  float cx, cy, W, H;
  std::int16_t d;
};

struct TavoloDiProva : Banco {
  // Sets the layout values and clears the count of out-of-range accesses.
  explicit TavoloDiProva(Disposizione m);
  TavoloDiProva(Disposizione m, DispositivoMci& onda);
  void mano(int posto, const std::vector<std::int16_t>& codici);
  void riga(int posto, const std::vector<std::int16_t>& codici);
  std::vector<Disegno> di(Disegno::Tipo t) const { return tk.disegni_di(t); }
};

// A filled box in the table green covering exactly `r` (corners in any order).
void riquadro_atteso(const Disegno& d, Riquadro r);
void immagine_attesa(const Disegno& d, Archivio a, int indice, float x, float y, float w, float h);

}  // namespace gavorello
