#include "engine/carte.h"

#include <array>

#include "engine/casuale.h"
#include "engine/stato.h"

namespace gavorello {

int faccia(int codice) { return codice > CARTE_PER_MAZZO ? codice - CARTE_PER_MAZZO : codice; }

std::uint8_t ValCarta(std::uint8_t VC) {
  const int f = faccia(VC);
  if (f == 0) return 0;
  const int r = f % 13;
  return static_cast<std::uint8_t>(r == 0 ? 13 : r);
}

std::uint8_t Seme(std::uint8_t gg) {
  const int f = faccia(gg);
  int s = f / 13 + 1;
  if (f % 13 == 0) s -= 1;
  return static_cast<std::uint8_t>(s);
}

int dorso(int codice) { return codice > CARTE_PER_MAZZO ? 1 : 0; }

void Mescola(StatoTavolo& st, Casuale& rng) {
  std::array<std::int16_t, CARTE_MAZZO + 1> slot{};
  for (int k = 1; k <= CARTE_MAZZO; ++k) slot[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(k);

  // The order depends only on the clock reading at this moment.
  rng.azzera(-1);
  rng.semina_da_orologio();

  for (int p = 1; p <= CARTE_MAZZO; ++p) {
    for (;;) {
      const auto k = static_cast<std::size_t>(rng.prossimo() * CARTE_MAZZO + 1.0);
      if (k < 1 || k > CARTE_MAZZO || slot[k] == 0) continue;
      st.mazzo[p] = slot[k];
      slot[k] = 0;
      break;
    }
  }
}

}  // namespace gavorello
