// The user's turn at seat 1.
#pragma once

namespace gavorello {

struct Gioco;

void Gioco1(Gioco& g);

}  // namespace gavorello
