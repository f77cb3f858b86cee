// Operations on the hands, the stock and the discard pile that both kinds of
// turn share: compacting and ordering a hand, a computer seat's draw, and the
// reshuffle of a full discard pile into a new stock.
#pragma once

#include <cstdint>

namespace gavorello {

struct Gioco;
struct StatoTavolo;

// Closes the gaps (code 0) a computer seat leaves in its hand, keeping the order.
void riduco_carte(StatoTavolo& st, std::uint8_t trn);

// Orders all 14 positions of the user's hand by value, King first, stable;
// empty positions last. The codes must carry no selection mark.
void raggruppo_carte(StatoTavolo& st, std::uint8_t trn);

// A computer seat draws from the pile's top (FONTE_POZZO) or the stock
// (FONTE_TALLONE) into its next hand position, repainting the source pile.
void pesco_carta(Gioco& g, std::uint8_t trn, std::uint8_t source);

// A card has just left the pile's top: the pile's place shows the new top, or
// the table colour when the pile is empty.
void scopro_cima_pozzo(Gioco& g);

// A card has just been drawn from the stock: cima_tallone moves on and the
// stock's place shows the next card's back; after the last card (position
// 104) it stays and the place shows the table colour until the reshuffle.
void avanzo_tallone(Gioco& g);

// Turns the 52 cards of the discard pile into a new pile of one and a stock
// of 51, with its message, pauses and the blue back beside the stock.
void Rimescola(Gioco& g);

}  // namespace gavorello
