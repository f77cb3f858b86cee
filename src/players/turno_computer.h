// The turn of a computer seat (2, 3 or 4).
#pragma once

#include <cstdint>

namespace gavorello {

struct Gioco;

// Plays one whole turn of seat trn: maybe a meld laid with a drawn card, the
// pile's top held on trial, attaches to the own and the partner's melds, the
// stock draw when nothing was taken, the discard, the reshuffle check.
void Gioco2(Gioco& g, std::uint8_t trn);

}  // namespace gavorello
