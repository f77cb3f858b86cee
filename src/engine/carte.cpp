/*
 * Shuffles the double deck: refills mazzo positions 1..104 with each card code exactly once, from
 * a generator that is reset and then reseeded from the clock.
 */
#include "engine/carte.h"

#include <array>

#include "engine/casuale.h"
#include "engine/stato.h"

namespace gavorello {

void Mescola(StatoTavolo& st, Casuale& rng) {
  std::array<std::int16_t, CARTE_MAZZO + 1> slot{};
  for (int k = 1; k <= CARTE_MAZZO; ++k) slot[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(k);

  // The order depends only on the clock reading at this moment.
  rng.azzera(-1);
  rng.semina_da_orologio();

  for (int p = 1; p <= CARTE_MAZZO; ++p) {
    for (;;) {
      // prossimo() lies in [0, 1), so k runs from 1 to 104; for example, 0.5 gives 53. A slot
      // already used (set to 0) is drawn again.
      const auto k = static_cast<std::size_t>(rng.prossimo() * CARTE_MAZZO + 1.0);
      if (k < 1 || k > CARTE_MAZZO || slot[k] == 0) continue;
      st.mazzo[p] = slot[k];
      slot[k] = 0;
      break;
    }
  }
}

}  // namespace gavorello
