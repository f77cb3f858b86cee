// The turn of a computer seat (2, 3 or 4).
#pragma once

#include <cstdint>

namespace gavorello {

struct Gioco;

void Gioco2(Gioco& g, std::uint8_t trn);

}  // namespace gavorello
