// What a card is: code, face, value, suit, back; and the shuffle of the double deck.
#pragma once

#include <cstdint>

#include "engine/costanti.h"

namespace gavorello {

class Casuale;
struct StatoTavolo;

// Face index 1..52 of a card code 1..104 (codes k and k + 52 share a face); 0 for 0.
constexpr int faccia(int codice) { return codice > 52 ? codice - 52 : codice; }

// Value 1 (Ace) .. 13 (King); 0 for no card. Takes the code narrowed to 8 bits,
// so a selected card (code + 1000) must be unmarked first.
constexpr std::uint8_t ValCarta(std::uint8_t VC) {
  const int f = faccia(VC);
  if (f == 0) return 0;
  const int r = f % 13;
  return static_cast<std::uint8_t>(r == 0 ? 13 : r);
}

// Suit 1 hearts, 2 diamonds, 3 clubs, 4 spades; 0 for no card.
constexpr std::uint8_t Seme(std::uint8_t gg) {
  const int f = faccia(gg);
  int s = f / 13 + 1;
  if (f % 13 == 0) s -= 1;
  return static_cast<std::uint8_t>(s);
}

// Whether a hand, row or pile position holds a card: a separator, a hole or a
// selection mark is no card.
constexpr bool e_carta(int codice) { return codice >= 1 && codice <= CARTE_MAZZO; }

// Value and suit of whatever a position holds, 0 for anything that is no card
// (ValCarta would read the 1000 of a separator as some card).
constexpr int valore(int codice) { return e_carta(codice) ? ValCarta(static_cast<std::uint8_t>(codice)) : 0; }
constexpr int seme(int codice) { return e_carta(codice) ? Seme(static_cast<std::uint8_t>(codice)) : 0; }

// Back picture of a card: 0 (blue) for deck A, 1 (red) for deck B.
constexpr int dorso(int codice) { return codice > 52 ? 1 : 0; }

// Refills mazzo(1..104) with a new random order, drawing slots by rejection.
void Mescola(StatoTavolo& st, Casuale& rng);

}  // namespace gavorello
