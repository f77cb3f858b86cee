#include "engine/controlli.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/stato.h"

namespace gavorello {

namespace {

bool e_carta(int codice) { return codice >= 1 && codice <= CARTE_MAZZO; }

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
  if (st.cima_tallone < 1 || st.cima_tallone > CARTE_MAZZO) return 0;
  const int n = CARTE_MAZZO - st.cima_tallone + 1;
  if (st.cima_tallone == CARTE_MAZZO && carte_altrove(st) == CARTE_MAZZO) return 0;
  return n;
}

std::string verifica_tavolo(const StatoTavolo& st, bool mano_finita) {
  std::array<int, CARTE_MAZZO + 1> visto{};
  std::string errore;
  const auto conta = [&](int codice, const std::string& dove) {
    if (!e_carta(codice)) {
      if (errore.empty()) errore = dove + " holds " + std::to_string(codice) + ", not a card";
      return;
    }
    ++visto[static_cast<std::size_t>(codice)];
  };

  for (int posto = 1; posto <= POSTI; ++posto) {
    const std::string s = std::to_string(posto);
    if (st.ncarte[posto] > MAX_CARTE_MANO) return "hand " + s + " holds " + std::to_string(st.ncarte[posto]) + " cards";
    for (int k = 1; k <= st.ncarte[posto]; ++k) conta(st.carte[posto][k], "hand " + s + " position " + std::to_string(k));
    const int n = st.ntavolo[posto];
    if (n > MAX_TAVOLO) return "row " + s + " uses " + std::to_string(n) + " positions";
    if (n > 0 && st.tavolo[posto][n] != FINE_COMBINAZIONE) return "row " + s + " does not end a meld";
    for (int c = 1; c <= n; ++c) {
      const int codice = st.tavolo[posto][c];
      if (codice == FINE_COMBINAZIONE) {
        if (c == 1 || st.tavolo[posto][c - 1] == FINE_COMBINAZIONE) return "row " + s + " holds an empty meld";
        continue;
      }
      conta(codice, "row " + s + " position " + std::to_string(c));
    }
  }
  if (st.npozzo < 0 || st.npozzo > MAX_POZZO) return "the pile holds " + std::to_string(st.npozzo) + " cards";
  for (int k = 1; k <= st.npozzo; ++k) conta(st.pozzo[k], "pile position " + std::to_string(k));
  const int tallone = carte_nel_tallone(st);
  for (int p = CARTE_MAZZO - tallone + 1; p <= CARTE_MAZZO; ++p) conta(st.mazzo[p], "stock position " + std::to_string(p));
  if (!errore.empty()) return errore;

  for (int c = 1; c <= CARTE_MAZZO; ++c) {
    const int n = visto[static_cast<std::size_t>(c)];
    if (n != 1) return "card " + std::to_string(c) + " is in " + std::to_string(n) + " places";
  }
  if (!mano_finita && st.npozzo + tallone != MAX_POZZO) {
    return "pile and stock hold " + std::to_string(st.npozzo + tallone) + " cards, not 52";
  }
  return {};
}

}  // namespace gavorello
