// Mouse presses and moves on the table, turned into the game's action codes.
#pragma once

#include <cstdint>

namespace gavorello {

struct Gioco;

void Form_MouseDown(Gioco& g, std::int16_t Button, std::int16_t Shift, float X, float Y);
void Form_MouseMove(Gioco& g, std::int16_t Button, std::int16_t Shift, float X, float Y);

}  // namespace gavorello
