// A hand that no seat can ever close: nothing left outside the rows can join a
// meld, and no new meld can be laid, so the hands can no longer shrink.
#pragma once

namespace gavorello {

struct StatoTavolo;

// True when both hold: no card outside the rows (the four hands, the pile,
// the stock) fits a meld of a row that has a free position, and no new meld
// can be laid (every computer seat holds three cards or fewer and the user
// one or none, or no three cards outside the rows make a meld).
bool mano_morta(const StatoTavolo& st);

}  // namespace gavorello
