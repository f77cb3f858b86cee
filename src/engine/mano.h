// Setting up a hand and dealing it.
#pragma once

#include <cstdint>

namespace gavorello {

struct Gioco;

void Gioco_Imposta(Gioco& g);
void daicarte(Gioco& g);

// The seat that receives deal block 1..4 (13 cards each) under dealer `cartaro`.
std::uint8_t posto_del_blocco(std::uint8_t cartaro, int blocco);

}  // namespace gavorello
