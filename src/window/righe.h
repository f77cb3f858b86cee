// Painting of the meld rows and the end-of-hand reveal.
#pragma once

#include <cstdint>

namespace gavorello {

struct Gioco;

void calo_carte(Gioco& g, std::uint8_t trn);
void scopro_carte(Gioco& g);

}  // namespace gavorello
