// Choosing the dealer before the first hand of a game.
#pragma once

namespace gavorello {

struct Gioco;

void Scelta_Cartaro(Gioco& g);

}  // namespace gavorello
