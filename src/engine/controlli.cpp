/*
 * Checks that the table state holds each of the 104 cards exactly once across the hands, meld
 * rows, discard pile and stock, and that every count stays within its fixed size.
 * carte_nel_tallone works out the stock size from cima_tallone. verifica_tavolo uses that size to
 * know which mazzo positions to scan. Size and meld-shape faults return at once. After them come a
 * code that is no card, a duplicate, a missing card and a pile-plus-stock total other than 52, in
 * that order.
 */
#include "engine/controlli.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "engine/carte.h"
#include "engine/stato.h"

namespace gavorello {

namespace {

// Counts the cards outside the stock: pile, hands, and meld-row positions that are not meld ends.
// Each count is clamped to its fixed size.
int carte_altrove(const StatoTavolo& st) {
  int n = std::clamp<int>(st.npozzo, 0, MAX_POZZO);
  for (int posto = 1; posto <= POSTI; ++posto) {
    n += std::min<int>(st.ncarte[posto], MAX_CARTE_MANO);
    for (int c = 1; c <= std::min<int>(st.ntavolo[posto], MAX_TAVOLO); ++c) n += st.tavolo[posto][c] != FINE_COMBINAZIONE;
  }
  return n;
}

}  // namespace

int carte_nel_tallone(const StatoTavolo& st) {
  // A top outside 1..104 counts as an empty stock.
  if (st.cima_tallone < 1 || st.cima_tallone > CARTE_MAZZO) return 0;
  // For example, a top of 54 after the deal gives 104 - 54 + 1 = 51 cards.
  if (st.cima_tallone < CARTE_MAZZO) return CARTE_MAZZO - st.cima_tallone + 1;
  // At 104 the last card may or may not have been drawn. If every card is already counted
  // elsewhere, the stock is empty.
  return carte_altrove(st) == CARTE_MAZZO ? 0 : 1;
}

std::string verifica_tavolo(const StatoTavolo& st, bool mano_finita) {
  // One bit per card: a card seen twice is caught as it comes, and at the end
  // every one of the 104 bits must be set.
  std::array<std::uint64_t, 2> visto{};
  int doppia = 0;
  // Where the first code that is no card was found; the message is made only
  // then, so a sound table costs no text.
  const char* dove = nullptr;
  int dove_a = 0, dove_b = 0, codice_errato = 0;
  const auto conta = [&](int codice, const char* luogo, int a, int b) {
    if (!e_carta(codice)) {
      if (dove == nullptr) {
        dove = luogo;
        dove_a = a;
        dove_b = b;
        codice_errato = codice;
      }
      return;
    }
    const auto i = static_cast<unsigned>(codice - 1);
    // Code c maps to bit (c - 1) mod 64 of word (c - 1) / 64, so code 65 is bit 0 of the second
    // word.
    const std::uint64_t bit = std::uint64_t{1} << (i & 63U);
    std::uint64_t& parola = visto[i >> 6U];
    // Only the first duplicate is kept for the message.
    if ((parola & bit) != 0 && doppia == 0) doppia = codice;
    parola |= bit;
  };

  for (int posto = 1; posto <= POSTI; ++posto) {
    const auto s = [posto] { return std::to_string(posto); };  // only for a message
    if (st.ncarte[posto] > MAX_CARTE_MANO) return "hand " + s() + " holds " + std::to_string(st.ncarte[posto]) + " cards";
    const auto mano = st.carte[posto].begin();  // slot 0 first: no bounds to test in the loop
    for (int k = 1; k <= st.ncarte[posto]; ++k) conta(mano[k], "hand", posto, k);
    const int n = st.ntavolo[posto];
    if (n > MAX_TAVOLO) return "row " + s() + " uses " + std::to_string(n) + " positions";
    if (n > 0 && st.tavolo[posto][n] != FINE_COMBINAZIONE) return "row " + s() + " does not end a meld";
    const auto riga = st.tavolo[posto].begin();
    for (int c = 1; c <= n; ++c) {
      const int codice = riga[c];
      if (codice == FINE_COMBINAZIONE) {
        // A marker at position 1, or right after another marker, closes a meld with no card in it.
        if (c == 1 || riga[c - 1] == FINE_COMBINAZIONE) return "row " + s() + " holds an empty meld";
        continue;
      }
      conta(codice, "row", posto, c);
    }
  }
  if (st.npozzo < 0 || st.npozzo > MAX_POZZO) return "the pile holds " + std::to_string(st.npozzo) + " cards";
  const auto pozzo = st.pozzo.begin();
  for (int k = 1; k <= st.npozzo; ++k) conta(pozzo[k], "pile", 0, k);
  const int tallone = carte_nel_tallone(st);
  const auto mazzo = st.mazzo.begin();
  // The stock is the last `tallone` positions of mazzo; with 51 cards, that is positions 54..104.
  for (int p = CARTE_MAZZO - tallone + 1; p <= CARTE_MAZZO; ++p) conta(mazzo[p], "stock", 0, p);
  if (dove != nullptr) {
    std::string luogo(dove);
    if (dove_a != 0) luogo += " " + std::to_string(dove_a);
    return luogo + " position " + std::to_string(dove_b) + " holds " + std::to_string(codice_errato) + ", not a card";
  }

  if (doppia != 0) return "card " + std::to_string(doppia) + " is in more than one place";
  // The second word must have its low 104 - 64 = 40 bits set.
  const std::uint64_t tutte_alte = (std::uint64_t{1} << (CARTE_MAZZO - 64)) - 1;
  if (visto[0] != ~std::uint64_t{0} || visto[1] != tutte_alte) {
    // The scan for the lowest missing code runs only when some bit is clear.
    for (int c = 1; c <= CARTE_MAZZO; ++c) {
      const auto i = static_cast<unsigned>(c - 1);
      if ((visto[i >> 6U] & (std::uint64_t{1} << (i & 63U))) == 0) return "card " + std::to_string(c) + " is in no place";
    }
  }
  // While a hand is in progress, pile and stock together must hold exactly MAX_POZZO (52) cards.
  if (!mano_finita && st.npozzo + tallone != MAX_POZZO) {
    return "pile and stock hold " + std::to_string(st.npozzo + tallone) + " cards, not 52";
  }
  return {};
}

}  // namespace gavorello
