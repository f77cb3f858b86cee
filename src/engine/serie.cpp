/*
 * Keeps one counter for the whole program; it starts at zero, and every call returns a reference
 * to that same counter.
 */
#include "engine/serie.h"

namespace gavorello {

std::uint64_t& accessi_fuori_limite() {
  static std::uint64_t conteggio = 0;
  return conteggio;
}

}  // namespace gavorello
