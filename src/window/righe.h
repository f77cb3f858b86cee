// Painting of the meld rows and the end-of-hand reveal.
#pragma once

#include <cstdint>

namespace gavorello {

struct Gioco;
struct StatoTavolo;

void calo_carte(Gioco& g, std::uint8_t trn);
void scopro_carte(Gioco& g);

// Forgets what the strips of seats 1 and 3 showed, for every seat whose row is
// empty: a new hand's set-up empties the rows and clears the whole drawing.
void dimentica_righe_vuote(StatoTavolo& st);

}  // namespace gavorello
