// Choosing the dealer before the first hand of a game.
#pragma once

namespace gavorello {

struct Gioco;

// One card from the deck for each seat (2, 3, 4, then 1), the user clicking the
// deck for every card, until a single seat holds the highest value. Leaves the
// dealer in `cartaro` and the seat after it in `turno`. Does nothing when the
// game replays the saved deal.
void Scelta_Cartaro(Gioco& g);

// Sorts `valori_scelta` ascending; `cartaro` becomes the seat holding the
// strictly highest value, or 0 when the highest value is shared.
void ord_massimo(Gioco& g);

}  // namespace gavorello
