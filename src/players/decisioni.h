// The decisions of a computer seat: which meld to lay with which drawn card,
// which cards to attach to its own and its partner's melds, which card to
// discard. All of them read the seat's hand pattern `schema`.
#pragma once

#include <cstdint>

namespace gavorello {

struct Gioco;
struct StatoTavolo;

// The partner of a seat: 1 and 3, 2 and 4.
std::uint8_t compagno_di(std::uint8_t trn);

// Compacts the hand of seat trn and rebuilds its pattern from it: a "*" at
// every face held, in either deck.
void aggiorno_schema(StatoTavolo& st, std::uint8_t trn);

// Start of a computer turn: looks for a run, then a set, in the pattern the
// turn started with plus the pile's top card, then plus the stock's next card.
// The first meld found is laid, after drawing the card it was found with;
// fonte_pescata tells the source (0 when nothing was laid).
void decido_calata(Gioco& g, std::uint8_t trn);

// One pass over the melds of seat PTrn's row: each meld receives at most one
// card of seat trn's hand. The trial card (the pile's top, held in the hand
// while nothing has been drawn) is taken from the pile for real when it fits.
void Provo_Attacco(Gioco& g, std::uint8_t trn, std::uint8_t PTrn);

// Chooses seat trn's discard and puts it on the pile, with the card sound.
void scarto_carta(Gioco& g, std::uint8_t trn);

}  // namespace gavorello
