// Checks of the table state between turns: every card in exactly one place and
// every fixed size kept. The tests, the simulation and the monkey test use them.
#pragma once

#include <string>

namespace gavorello {

struct StatoTavolo;

// An empty string when the table is sound; otherwise what is wrong. A hand
// that has just ended may leave pile and stock short of 52 together.
std::string verifica_tavolo(const StatoTavolo& st, bool mano_finita);

// How many cards the stock holds: cima_tallone stays on 104 once the last
// card has been drawn, so that case is told by the cards held elsewhere.
int carte_nel_tallone(const StatoTavolo& st);

}  // namespace gavorello
