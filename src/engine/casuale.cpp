#include "engine/casuale.h"

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

namespace gavorello {

namespace {
std::uint64_t lettura_orologio() {
  return static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}
}  // namespace

CasualeStandard::CasualeStandard() : CasualeStandard(lettura_orologio) {}

CasualeStandard::CasualeStandard(Orologio orologio) : orologio_(std::move(orologio)) { azzera(-1); }

void CasualeStandard::azzera(int seme) {
  stato_seme_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(seme));
  motore_.seed(stato_seme_);
}

void CasualeStandard::semina_da_orologio() {
  // Mixes the clock into the fixed state, as reseeding does: the result depends
  // on the reading only, since the state was reset just before.
  // A mix of the two through SplitMix64's finaliser: every bit of either one
  // reaches the whole seed, at the cost of a few multiplications.
  std::uint64_t z = stato_seme_ ^ (orologio_() + 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  motore_.seed(z ^ (z >> 31));
}

double CasualeStandard::prossimo() {
  // 53 random bits give a double in [0, 1) without ever reaching 1.
  return static_cast<double>(motore_() >> 11) * 0x1.0p-53;
}

CasualeStandard::Orologio orologio_fisso(std::vector<std::uint64_t> letture) {
  auto dati = std::make_shared<std::pair<std::vector<std::uint64_t>, std::size_t>>(std::move(letture), 0);
  return [dati]() {
    auto& [valori, i] = *dati;
    if (valori.empty()) return std::uint64_t{0};
    if (i < valori.size()) return valori[i++];
    return valori.back() + (i++ - valori.size() + 1);
  };
}

}  // namespace gavorello
