// Painting of the user's hand, the computer seats' backs and the names.
#pragma once

#include <cstdint>

namespace gavorello {

struct Gioco;

void ridisegno_carte(Gioco& g);
void ridisegno_dorsi(Gioco& g, std::uint8_t trn);
void Posiziona_Players(Gioco& g);

// Paints a hand in play from the table state after the drawing was cleared:
// names, the user's hand, the backs, the four meld rows and the two piles.
void ridisegna_tavolo(Gioco& g);

}  // namespace gavorello
