#include "engine/regole.h"

#include <array>
#include <cstddef>
#include <utility>

#include "engine/carte.h"
#include "engine/pianta.h"
#include "engine/stato.h"

namespace gavorello {

namespace {

// A meld can be no longer than the row that holds it.
using Appoggio = std::array<std::int16_t, MAX_TAVOLO + 1>;

// A run holding more than this many cards holds every value of its suit, and
// some of them twice.
constexpr int VALORI_SEME = 13;

bool posto_valido(std::uint8_t trn) { return trn >= 1 && trn <= POSTI; }


// Used positions of a row, never more than the row has.
int usate(const StatoTavolo& st, std::uint8_t trn) {
  const int n = st.ntavolo[trn];
  return n > MAX_TAVOLO ? MAX_TAVOLO : n;
}

// The same while an attach is at work: its one-card meld may take the spare
// position past the row's last.
int usate_in_attacco(const StatoTavolo& st, std::uint8_t trn) {
  const int n = st.ntavolo[trn];
  return n > MAX_TAVOLO + 1 ? MAX_TAVOLO + 1 : n;
}

// The step from King to Ace counts as a step of one.
bool segue(int sinistra, int destra) { return destra == sinistra + 1 || (sinistra == 13 && destra == 1); }

// Number of cards of the meld whose last card is at `ultima`, counted back to
// the separator before it or to the row's start.
int lunghezza(const Riga& riga, int ultima) {
  int n = 0;
  for (int p = ultima; p > 0 && riga[p] != FINE_COMBINAZIONE; --p) ++n;
  return n;
}

// The calling form of an attach: the card stands as a one-card meld at the
// row's end, and pos_ultima is the last card of an earlier meld of that row.
// Anything else (a stale or hand-made pos_ultima, a row that does not end that
// way) is refused before a single position is read as a card.
bool attacco_ben_formato(const StatoTavolo& st, std::uint8_t trn) {
  if (!posto_valido(trn)) return false;
  const Riga& riga = st.tavolo[trn];
  const int n = usate_in_attacco(st, trn);
  if (n < 4 || n != st.ntavolo[trn]) return false;
  if (riga[n] != FINE_COMBINAZIONE || !e_carta(riga[n - 1]) || riga[n - 2] != FINE_COMBINAZIONE) return false;
  const int u = st.pos_ultima;
  return u >= 1 && u <= n - 3 && e_carta(riga[u]) && riga[u + 1] == FINE_COMBINAZIONE;
}

// Moves the appended card to just before the target's last card: the
// one-card meld is gone and everything from the target's last card on moves
// one place towards the row's end.
void inserisco(StatoTavolo& st, std::uint8_t trn, std::int16_t carta) {
  Riga& riga = st.tavolo[trn];
  int n = st.ntavolo[trn];
  riga[n] = 0;
  --n;
  st.ntavolo[trn] = static_cast<std::uint8_t>(n);
  for (int p = n; p > st.pos_ultima; --p) riga[p] = riga[p - 1];
  riga[st.pos_ultima] = carta;
}

// Position of the separator that closes the meld starting at `inizio`, or
// n + 1 when the row ends without one.
int fine_di(const Riga& riga, int n, int inizio) {
  int p = inizio;
  while (p <= n && riga[p] != FINE_COMBINAZIONE) ++p;
  return p;
}

// Every meld of the row, pair by pair: a meld is all run (same suit, each
// card one above the last, King-Ace counting as a step) or all set (one
// value, each suit at most once). The meld numbered `giudicata` (counting
// from 1) is the one this check lays or lengthens. Any other sound meld of
// more than 13 cards is a run grown round the King-Ace wrap: it holds values
// twice, and there two copies of one card side by side pass, so that such a
// run never shuts the user out of the row.
bool coppie_valide(const StatoTavolo& st, std::uint8_t trn, int giudicata) {
  const Riga& riga = st.tavolo[trn];
  const int n = usate(st, trn);
  int numero = 0;
  for (int inizio = 1; inizio <= n;) {
    const int fine = fine_di(riga, n, inizio);
    ++numero;
    const bool lunga = numero != giudicata && fine - inizio > VALORI_SEME;
    std::array<bool, 5> semi_visti{};
    bool scala = false;
    for (int p = inizio; p + 1 < fine; ++p) {
      const int vs = valore(riga[p]);
      const int vd = valore(riga[p + 1]);
      const int ss = seme(riga[p]);
      const int sd = seme(riga[p + 1]);
      if (vs == 0 || vd == 0) return false;
      const bool stesso_seme = ss == sd;
      if (p == inizio) scala = stesso_seme;
      if (stesso_seme != scala) return false;  // a run and a set in one meld
      if (scala) {
        if (!segue(vs, vd) && !(lunga && vs == vd)) return false;
      } else {
        if (vs != vd) return false;
        semi_visti[static_cast<std::size_t>(ss)] = true;
        if (semi_visti[static_cast<std::size_t>(sd)]) return false;
      }
    }
    inizio = fine + 1;
  }
  return true;
}

// Number (from 1) of the meld that holds position `pos`.
int numero_combinazione(const Riga& riga, int pos) {
  int numero = 1;
  for (int p = 1; p < pos; ++p)
    if (riga[p] == FINE_COMBINAZIONE) ++numero;
  return numero;
}

// The meld under a press: the card painted uppermost under Xval along the
// row, as the plan of the table lays the row out; the card just appended is
// not painted yet and names nothing. Gives the last card of the meld that
// holds that card, or 0 when no painted card lies under the press.
int bersaglio(const StatoTavolo& st, std::uint8_t trn, float Xval) {
  const Riga& riga = st.tavolo[trn];
  const int dipinte = usate_in_attacco(st, trn) - 2;
  int ultima = Pianta(st).carta_striscia_sotto(st, trn, dipinte, Xval);
  if (ultima == 0) return 0;
  while (ultima < dipinte && e_carta(riga[ultima + 1])) ++ultima;
  return ultima;
}

void calata_nuova(StatoTavolo& st, std::uint8_t trn, int giudicata, bool attacco) {
  ord_crescente_calata(st, trn);
  if (!coppie_valide(st, trn, giudicata)) {
    // A new meld is refused. After an attach the card stays: the run has
    // grown past fourteen cards and holds a value twice, which scoring
    // counts; it is not joined to anything this time.
    if (!attacco) st.esito_calata = FALSO;
    return;
  }
  st.esito_calata = VERO;
  fusione_scale(st, trn);
}

}  // namespace

void ord_crescente_calata(StatoTavolo& st, std::uint8_t trn) {
  if (!posto_valido(trn)) return;
  Riga& riga = st.tavolo[trn];
  const int n = usate(st, trn);
  Appoggio appoggio_calata{};
  for (int inizio = 1; inizio <= n;) {
    const int fine = fine_di(riga, n, inizio);
    const int lung = fine - inizio;
    for (int i = 0; i < lung; ++i) appoggio_calata[static_cast<std::size_t>(i)] = riga[inizio + i];

    // Passes over neighbours until none swaps: equal values keep their order.
    bool scambio = true;
    while (scambio) {
      scambio = false;
      for (int i = 0; i + 1 < lung; ++i) {
        auto& a = appoggio_calata[static_cast<std::size_t>(i)];
        auto& b = appoggio_calata[static_cast<std::size_t>(i) + 1];
        if (valore(b) < valore(a)) {
          std::swap(a, b);
          scambio = true;
        }
      }
    }

    // Rotate at the first gap (an equal value is one), so that runs through
    // King-Ace read Q K A, K A 2, and a set moves its first card to its end.
    int taglio = lung;
    for (int i = 0; i + 1 < lung; ++i) {
      if (valore(appoggio_calata[static_cast<std::size_t>(i) + 1]) !=
          valore(appoggio_calata[static_cast<std::size_t>(i)]) + 1) {
        taglio = i + 1;
        break;
      }
    }
    for (int i = 0; i < lung; ++i) {
      const int da = (taglio + i) % lung;
      riga[inizio + i] = appoggio_calata[static_cast<std::size_t>(da)];
    }
    inizio = fine + 1;
  }
}

void attacco_poker(StatoTavolo& st, std::uint8_t trn) {
  if (!attacco_ben_formato(st, trn)) {
    st.esito_calata = FALSO;
    return;
  }
  const Riga& riga = st.tavolo[trn];
  const std::int16_t carta_attacco = riga[st.ntavolo[trn] - 1];
  const int u = st.pos_ultima;
  const int lung_combinazione = lunghezza(riga, u);
  // A set of four is full; a set cannot hold more.
  if (lung_combinazione >= 4) return;
  if (valore(carta_attacco) != valore(riga[u])) {
    st.esito_calata = FALSO;
    return;
  }
  if (lung_combinazione < 3) {
    // No set is this short, and it would have no missing suit.
    st.esito_calata = FALSO;
    return;
  }
  const int totale_semi = seme(riga[u]) + seme(riga[u - 1]) + seme(riga[u - 2]);
  const int seme_mancante = 10 - totale_semi;
  if (seme(carta_attacco) != seme_mancante) return;
  inserisco(st, trn, carta_attacco);
  st.esito_calata = VERO;
}

void attacco_scala(StatoTavolo& st, std::uint8_t trn) {
  st.esito_calata = FALSO;
  if (!attacco_ben_formato(st, trn)) return;
  const Riga& riga = st.tavolo[trn];
  const std::int16_t carta_attacco = riga[st.ntavolo[trn] - 1];
  const int valore_attacco = valore(carta_attacco);
  const int u = st.pos_ultima;
  const int lung_combinazione = lunghezza(riga, u);
  const int primo = valore(riga[u - lung_combinazione + 1]);
  const int ultimo = valore(riga[u]);
  // No length limit: a run of fourteen still takes a card at either end.
  const bool adatta = segue(ultimo, valore_attacco) || segue(valore_attacco, primo);
  if (!adatta) return;
  inserisco(st, trn, carta_attacco);
  st.esito_calata = VERO;
}

int somma_semi(const StatoTavolo& st) {
  int somma = 0;
  const int n = st.ncarte[1] > MAX_CARTE_MANO ? MAX_CARTE_MANO : st.ncarte[1];
  for (int k = 1; k <= n; ++k) {
    const int c = st.carte[1][k];
    somma += seme(c > SEGNO_SELEZIONE ? c - SEGNO_SELEZIONE : c);
  }
  return somma;
}

int somma_valori(const StatoTavolo& st) {
  int somma = 0;
  for (int k = 1; k <= MAX_CARTE_MANO; ++k) {
    const int c = st.carte[1][k];
    somma += valore(c > SEGNO_SELEZIONE ? c - SEGNO_SELEZIONE : c);
  }
  return somma;
}

void controllo_calata(StatoTavolo& st, std::uint8_t trn, float Xval) {
  st.esito_calata = FALSO;
  if (!posto_valido(trn)) return;
  const Riga& riga = st.tavolo[trn];
  const int n = st.ntavolo[trn];
  // Only an attach's one-card meld may stand in the spare position.
  const int massimo = st.nselezionate == 1 ? MAX_TAVOLO + 1 : MAX_TAVOLO;
  if (n < 2 || n > massimo || riga[n] != FINE_COMBINAZIONE) return;

  if (st.nselezionate == 1) {
    // A press on no painted card names no meld: refused, and the pos_ultima
    // of some earlier attach is not used.
    const int u = bersaglio(st, trn, Xval);
    if (u < 1) return;
    st.pos_ultima = static_cast<std::int16_t>(u);
    if (!attacco_ben_formato(st, trn) || lunghezza(riga, u) < 2) return;
    const int numero = numero_combinazione(riga, u);
    if (seme(riga[u]) != seme(riga[u - 1])) {
      attacco_poker(st, trn);
      return;
    }
    if (seme(riga[n - 1]) != seme(riga[u])) return;
    attacco_scala(st, trn);
    if (st.esito_calata != VERO) return;
    // The lengthened run may now continue a neighbouring run.
    ord_crescente_calata(st, trn);
    calata_nuova(st, trn, numero, true);
    return;
  }

  // A new meld: three cards or more, all of them the row's last meld.
  const int inizio = n - st.nselezionate;
  if (st.nselezionate < 3 || inizio < 1 || fine_di(riga, n, inizio) != n) return;
  if (inizio > 1 && riga[inizio - 1] != FINE_COMBINAZIONE) return;
  calata_nuova(st, trn, numero_combinazione(riga, inizio), false);
}

void fusione_scale(StatoTavolo& st, std::uint8_t trn) {
  if (!posto_valido(trn)) return;
  Riga& riga = st.tavolo[trn];
  int n = usate(st, trn);
  int inizio_p = 1;
  for (int p = 1; p < n; ++p) {
    if (riga[p] != FINE_COMBINAZIONE) continue;
    const int fine_f = fine_di(riga, n, p + 1);
    const int lung_p = p - inizio_p;
    const int lung_f = fine_f - (p + 1);
    bool unisci = false;
    if (lung_p >= 2 && lung_f >= 2) {
      const int p_primo = valore(riga[inizio_p]);
      const int p_penultimo = valore(riga[p - 2]);
      const int p_ultimo = valore(riga[p - 1]);
      const int f_primo = valore(riga[p + 1]);
      const int f_secondo = valore(riga[p + 2]);
      const int f_ultimo = valore(riga[fine_f - 1]);
      // Runs are told by their values here: a set repeats one value.
      const bool scale = p_penultimo != p_ultimo && f_primo != f_secondo;
      const bool stesso_seme = seme(riga[p - 1]) == seme(riga[p + 1]);
      const bool continua = segue(p_ultimo, f_primo) || segue(f_ultimo, p_primo);
      unisci = scale && stesso_seme && continua;
    }
    if (!unisci) {
      inizio_p = p + 1;
      continue;
    }
    for (int q = p; q < n; ++q) riga[q] = riga[q + 1];
    riga[n] = 0;
    --n;
    st.ntavolo[trn] = static_cast<std::uint8_t>(n);
    --p;  // the joined meld is the P of the next separator
  }
}

}  // namespace gavorello
