// Setting up a hand and dealing it.
#pragma once

namespace gavorello {

struct Gioco;

void Gioco_Imposta(Gioco& g);
void daicarte(Gioco& g);

}  // namespace gavorello
