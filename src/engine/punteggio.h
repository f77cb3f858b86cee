// Scoring a hand and painting the score table.
#pragma once

namespace gavorello {

struct Gioco;

void risultato(Gioco& g);

// Paints the score panel and table of the hand just scored again, as they
// were left (after the table was cleared), without scoring anything.
void ridipingi_punteggio(Gioco& g);

}  // namespace gavorello
