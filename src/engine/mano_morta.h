// A hand that no seat can ever close: nothing left outside the rows can join a
// meld, and no new meld can be laid, so the hands can no longer shrink.
#pragma once

namespace gavorello {

struct StatoTavolo;

// True when both hold: no card outside the rows (the four hands, the pile,
// the stock) fits a meld of a row that has a free position, and no new meld
// can be laid: no three cards outside the rows make a meld, or no seat can lay
// one (a computer seat needs four cards and room for three and a separator in
// its own row, the user two cards and that room in row 1 or row 3).
bool mano_morta(const StatoTavolo& st);

}  // namespace gavorello
