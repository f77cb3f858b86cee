// The game loop and the pause that paces every visible step.
#pragma once

namespace gavorello {

struct Gioco;

// Plays the game: hand after hand until a partnership reaches the winning
// total, then waits for ever. Leaves only by the Uscita exception (quitting).
void Main(Gioco& g);

// Waits `tempo` time units (tempo * 6500 / speed factor milliseconds, cut to a
// whole number), servicing window events meanwhile.
void ritardo(Gioco& g, float tempo);

// Interval in milliseconds of a pause of `tempo` units at `fattore_velocita`.
int intervallo_ritardo(float tempo, float fattore_velocita);

// The pause timer's tick.
void Timer1_Timer(Gioco& g);

}  // namespace gavorello
