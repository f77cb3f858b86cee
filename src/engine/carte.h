// What a card is: code, face, value, suit, back; and the shuffle of the double deck.
#pragma once

#include <cstdint>

namespace gavorello {

class Casuale;
struct StatoTavolo;

// Face index 1..52 of a card code 1..104 (codes k and k + 52 share a face); 0 for 0.
int faccia(int codice);

// Value 1 (Ace) .. 13 (King); 0 for no card. Takes the code narrowed to 8 bits,
// so a selected card (code + 1000) must be unmarked first.
std::uint8_t ValCarta(std::uint8_t VC);

// Suit 1 hearts, 2 diamonds, 3 clubs, 4 spades; 0 for no card.
std::uint8_t Seme(std::uint8_t gg);

// Back picture of a card: 0 (blue) for deck A, 1 (red) for deck B.
int dorso(int codice);

// Refills mazzo(1..104) with a new random order, drawing slots by rejection.
void Mescola(StatoTavolo& st, Casuale& rng);

}  // namespace gavorello
