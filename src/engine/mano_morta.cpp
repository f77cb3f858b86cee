#include "engine/mano_morta.h"

#include <algorithm>
#include <array>

#include "engine/carte.h"
#include "engine/controlli.h"
#include "engine/stato.h"

namespace gavorello {

namespace {

constexpr int VALORI = 13;
constexpr int SEMI = 4;

// Faces 1..52 that some card outside the rows shows, in either deck.
using Facce = std::array<bool, LUNGHEZZA_SCHEMA + 1>;

int faccia_di(int s, int v) { return (s - 1) * VALORI + v; }

// The step from King to Ace counts as a step of one.
int sopra(int v) { return v == VALORI ? 1 : v + 1; }
int sotto(int v) { return v == 1 ? VALORI : v - 1; }

Facce fuori_dalle_righe(const StatoTavolo& st) {
  Facce f{};
  const auto segna = [&f](int codice) {
    if (codice > SEGNO_SELEZIONE) codice -= SEGNO_SELEZIONE;
    if (e_carta(codice)) f[static_cast<std::size_t>(faccia(codice))] = true;
  };
  for (int posto = 1; posto <= POSTI; ++posto) {
    for (int k = 1; k <= std::min<int>(st.ncarte[posto], MAX_CARTE_MANO); ++k) segna(st.carte[posto][k]);
  }
  for (int k = 1; k <= std::clamp<int>(st.npozzo, 0, MAX_POZZO); ++k) segna(st.pozzo[k]);
  const int nel_tallone = carte_nel_tallone(st);
  for (int p = CARTE_MAZZO - nel_tallone + 1; p <= CARTE_MAZZO; ++p) segna(st.mazzo[p]);
  return f;
}

bool tenuta(const Facce& f, int s, int v) { return f[static_cast<std::size_t>(faccia_di(s, v))]; }

// Whether a card held outside the rows fits a meld of a row with room left: a
// run takes its suit one below its first value or one above its last, a set
// of three its value in the suit it lacks.
bool qualcosa_si_attacca(const StatoTavolo& st, const Facce& f) {
  for (int posto = 1; posto <= POSTI; ++posto) {
    const Riga& riga = st.tavolo[posto];
    const int n = std::min<int>(st.ntavolo[posto], MAX_TAVOLO);
    if (n == 0 || n >= MAX_TAVOLO) continue;
    int inizio = 1;
    for (int p = 1; p <= n; ++p) {
      if (riga[p] != FINE_COMBINAZIONE) continue;
      const int fine = p - 1;
      const int lung = fine - inizio + 1;
      if (lung >= 2 && seme(riga[fine]) != 0 && seme(riga[fine]) == seme(riga[fine - 1])) {
        const int s = seme(riga[fine]);
        if (tenuta(f, s, sopra(valore(riga[fine]))) || tenuta(f, s, sotto(valore(riga[inizio])))) return true;
      } else if (lung == 3) {
        const int a = seme(riga[fine]), b = seme(riga[fine - 1]), c = seme(riga[fine - 2]);
        const bool tre_semi = a != 0 && b != 0 && c != 0 && a != b && b != c && a != c;
        if (tre_semi && tenuta(f, 10 - a - b - c, valore(riga[fine]))) return true;
      }
      inizio = p + 1;
    }
  }
  return false;
}

// Whether three cards outside the rows make a meld: three suits of one value,
// or three values in a row of one suit (Q K A and K A 2 too).
bool tre_fanno_combinazione(const Facce& f) {
  for (int v = 1; v <= VALORI; ++v) {
    int semi = 0;
    for (int s = 1; s <= SEMI; ++s) semi += tenuta(f, s, v) ? 1 : 0;
    if (semi >= 3) return true;
  }
  for (int s = 1; s <= SEMI; ++s) {
    for (int v = 1; v <= VALORI; ++v) {
      if (tenuta(f, s, v) && tenuta(f, s, sopra(v)) && tenuta(f, s, sopra(sopra(v)))) return true;
    }
  }
  return false;
}

// The fewest positions a new meld takes: three cards and their separator.
constexpr int POSIZIONI_NUOVA_COMBINAZIONE = 4;

bool riga_con_posto(const StatoTavolo& st, int posto) {
  return std::min<int>(st.ntavolo[posto], MAX_TAVOLO) + POSIZIONI_NUOVA_COMBINAZIONE <= MAX_TAVOLO;
}

// Whether anybody can still lay a new meld: the user needs two cards (three
// after the draw) and room in row 1 or row 3, a computer seat four cards (it
// looks for a meld only then) and room in its own row, the only one it lays in.
// Rows never give positions back, so a seat shut out now stays shut out.
bool si_puo_calare(const StatoTavolo& st, const Facce& f) {
  bool qualcuno = st.ncarte[1] >= 2 && (riga_con_posto(st, 1) || riga_con_posto(st, 3));
  for (int posto = 2; posto <= POSTI; ++posto) {
    qualcuno = qualcuno || (st.ncarte[posto] >= 4 && riga_con_posto(st, posto));
  }
  return qualcuno && tre_fanno_combinazione(f);
}

}  // namespace

bool mano_morta(const StatoTavolo& st) {
  const Facce f = fuori_dalle_righe(st);
  return !qualcosa_si_attacca(st, f) && !si_puo_calare(st, f);
}

}  // namespace gavorello
