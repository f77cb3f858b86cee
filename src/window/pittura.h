// Painting of the user's hand, the computer seats' backs and the names.
#pragma once

#include <cstdint>

namespace gavorello {

struct Gioco;

void ridisegno_carte(Gioco& g);
void ridisegno_dorsi(Gioco& g, std::uint8_t trn);
void Posiziona_Players(Gioco& g);

}  // namespace gavorello
