// Scoring a hand and painting the score table.
#pragma once

namespace gavorello {

struct Gioco;

void risultato(Gioco& g);

}  // namespace gavorello
