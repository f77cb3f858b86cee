// The rules a meld obeys once it lies in a seat's row: ordering the melds of a
// row, attaching one card to a set or a run, and the check of what the user lays.
#pragma once

#include <cstdint>

namespace gavorello {

struct StatoTavolo;

// Orders every meld of row `trn` in place: by value, then rotated at the first
// gap so that runs through King-Ace read Q K A, K A 2.
void ord_crescente_calata(StatoTavolo& st, std::uint8_t trn);

// Attach the card standing as a one-card meld at the end of row `trn` to the
// set or run whose last card is at pos_ultima; the verdict is esito_calata.
// A call in any other form (no one-card meld at the row's end, pos_ultima not
// on the last card of an earlier meld) is refused and leaves the row alone.
void attacco_poker(StatoTavolo& st, std::uint8_t trn);
void attacco_scala(StatoTavolo& st, std::uint8_t trn);

// Sums over the user's hand (no step of the game uses them).
int somma_semi(const StatoTavolo& st);
int somma_valori(const StatoTavolo& st);

// Whether the cards the user appended to row `trn` (1 own, 3 partner's) stand:
// one card is an attach to the meld under Xval, three or more a new meld.
// The verdict is esito_calata.
void controllo_calata(StatoTavolo& st, std::uint8_t trn, float Xval);

// Joins neighbouring runs of row `trn` that continue each other.
void fusione_scale(StatoTavolo& st, std::uint8_t trn);

}  // namespace gavorello
