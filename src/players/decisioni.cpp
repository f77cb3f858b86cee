#include "players/decisioni.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/carte.h"
#include "engine/casuale.h"
#include "engine/gioco.h"
#include "engine/operazioni.h"
#include "engine/pianta.h"
#include "engine/regole.h"
#include "sound/suoni.h"
#include "window/pittura.h"
#include "window/strati.h"
#include "window/righe.h"
#include "window/toolkit.h"

namespace gavorello {

namespace {

constexpr char TENUTA = '*';
constexpr char MANCANTE = '_';
constexpr int VALORI = 13;
constexpr int SEMI = 4;

int faccia_di(int s, int v) { return (s - 1) * VALORI + v; }

int carte_in_mano(const StatoTavolo& st, int trn) { return std::min<int>(st.ncarte[trn], MAX_CARTE_MANO); }
int posizioni_in_riga(const StatoTavolo& st, int posto) { return std::min<int>(st.ntavolo[posto], MAX_TAVOLO); }

// A pattern of exactly 52 characters; whatever a shorter one lacks counts as not held.
std::string schema_intero(const std::string& schema) {
  std::string s = schema;
  s.resize(LUNGHEZZA_SCHEMA, MANCANTE);
  return s;
}

// The 13 characters of one suit, Ace first (short enough to stay off the heap).
std::string segmento(const std::string& schema, int s) {
  const std::size_t inizio = static_cast<std::size_t>((s - 1) * VALORI);
  if (inizio + VALORI <= schema.size()) return schema.substr(inizio, VALORI);
  std::string seg(VALORI, MANCANTE);
  for (std::size_t i = 0; i < VALORI && inizio + i < schema.size(); ++i) seg[i] = schema[inizio + i];
  return seg;
}

// Whether the pattern holds face f.
bool tenuta(const std::string& schema, int f) {
  return f >= 1 && static_cast<std::size_t>(f) <= schema.size() && schema[static_cast<std::size_t>(f - 1)] == TENUTA;
}

// First hand position 1..ncarte holding face f in either deck; 0 when none.
int posizione_della_faccia(const StatoTavolo& st, int trn, int f) {
  for (int j = 1; j <= carte_in_mano(st, trn); ++j) {
    if (e_carta(st.carte[trn][j]) && faccia(st.carte[trn][j]) == f) return j;
  }
  return 0;
}

// ---- Meld decision -----------------------------------------------------------------------------

// Faces of the run the pattern holds: the first suit in order that holds
// three in a row, and in it the longest run, the lowest of two equally long.
// Runs go from Ace to King only.
std::vector<int> cerca_scala(const std::string& schema) {
  for (int s = 1; s <= SEMI; ++s) {
    // The first of the longest runs of held faces: what looking for 13, then
    // 12, .. 3 in a row and taking the first found would give.
    int migliore = 0, inizio_migliore = 0;
    int lung = 0;
    for (int v = 1; v <= VALORI; ++v) {
      lung = tenuta(schema, faccia_di(s, v)) ? lung + 1 : 0;
      if (lung > migliore) {
        migliore = lung;
        inizio_migliore = v - lung + 1;
      }
    }
    if (migliore < 3) continue;
    std::vector<int> facce;
    for (int i = 0; i < migliore; ++i) facce.push_back(faccia_di(s, inizio_migliore + i));
    return facce;
  }
  return {};
}

// Faces of the set of the lowest value held in three or four suits, in suit order.
std::vector<int> cerca_tris(const std::string& schema) {
  for (int v = 1; v <= VALORI; ++v) {
    int quanti = 0;
    for (int s = 1; s <= SEMI; ++s) quanti += tenuta(schema, faccia_di(s, v)) ? 1 : 0;
    if (quanti < 3) continue;
    std::vector<int> facce;
    for (int s = 1; s <= SEMI; ++s) {
      if (tenuta(schema, faccia_di(s, v))) facce.push_back(faccia_di(s, v));
    }
    return facce;
  }
  return {};
}

// Whether the meld can be laid: the row has room for it and its separator,
// the hand has room for the drawn card, and every face is in the hand or is
// the drawn card (the pattern the search read promises it).
bool calata_possibile(const StatoTavolo& st, int trn, const std::vector<int>& facce, int candidata) {
  if (st.ntavolo[trn] + static_cast<int>(facce.size()) + 1 > MAX_TAVOLO) return false;
  if (st.ncarte[trn] >= MAX_CARTE_MANO) return false;
  return std::all_of(facce.begin(), facce.end(),
                     [&](int f) { return faccia(candidata) == f || posizione_della_faccia(st, trn, f) != 0; });
}

// ---- Attach pass -------------------------------------------------------------------------------

// The holding-back rule: a run card of value v passes when the seat holds
// neither of its neighbours in the suit (for an Ace the 2 and the 3, for a
// King the Jack and the Queen).
bool senza_vicini(const std::string& seg, int v) {
  if (v == 1) return seg.compare(0, 3, "*__") == 0;
  if (v == VALORI) return seg.compare(VALORI - 3, 3, "__*") == 0;
  return seg.compare(static_cast<std::size_t>(v - 2), 3, "_*_") == 0;
}

// Hand position of the card offered to the run testa..coda of row PTrn; 0 for none.
int carta_per_scala(const StatoTavolo& st, int trn, int PTrn, int testa, int coda) {
  const int s = seme(st.tavolo[PTrn][coda]);
  const std::string seg = segmento(st.schema[trn], s);
  if (seg.find(TENUTA) == std::string::npos) return 0;
  const int primo = valore(st.tavolo[PTrn][testa]);
  const int ultimo = valore(st.tavolo[PTrn][coda]);
  const bool trattieni = PTrn == trn && st.ncarte[trn] >= 4;
  for (int k = 1; k <= carte_in_mano(st, trn); ++k) {
    const int x = st.carte[trn][k];
    if (seme(x) != s) continue;
    const int v = valore(x);
    const bool entra = v == ultimo + 1 || v == primo - 1 || (ultimo == VALORI && v == 1) || (primo == 1 && v == VALORI);
    if (entra && (!trattieni || senza_vicini(seg, v))) return k;
  }
  return 0;
}

// Hand position of the card offered to the set testa..coda of row PTrn; 0 for none.
int carta_per_tris(const StatoTavolo& st, int trn, int PTrn, int testa, int coda) {
  const int lung = coda - testa + 1;
  if (lung == 4 || lung < 3) return 0;  // full, or too short to name a missing suit
  const int a = seme(st.tavolo[PTrn][coda]);
  const int b = seme(st.tavolo[PTrn][coda - 1]);
  const int c = seme(st.tavolo[PTrn][coda - 2]);
  // Only three different suits leave one suit missing.
  if (a == 0 || b == 0 || c == 0 || a == b || b == c || a == c) return 0;
  const int manca = 10 - (a + b + c);
  const int v = valore(st.tavolo[PTrn][coda]);
  if (segmento(st.schema[trn], manca)[static_cast<std::size_t>(v - 1)] != TENUTA) return 0;
  return posizione_della_faccia(st, trn, faccia_di(manca, v));
}

// Attaches the card at hand position k to the meld of row PTrn that ends at
// coda. False when the rules refuse it: the card then stays in the hand and
// the row is as it was.
bool attacca(Gioco& g, std::uint8_t trn, std::uint8_t PTrn, int k, int coda, bool scala) {
  StatoTavolo& st = g.st;
  if (k == st.ncarte[trn] && st.pescato == FALSO) {
    // The trial card: taken from the pile for real, into the same position.
    st.ncarte[trn] = static_cast<std::uint8_t>(st.ncarte[trn] - 1);
    pesco_carta(g, trn, FONTE_POZZO);
    st.pescato = VERO;
    aggiorno_schema(st, trn);
  }
  // The backs still show the card: they are next repainted after it has gone.
  ridisegno_dorsi(g, trn);

  st.ntavolo[PTrn] = static_cast<std::uint8_t>(st.ntavolo[PTrn] + 2);
  st.tavolo[PTrn][st.ntavolo[PTrn] - 1] = st.carte[trn][k];
  st.tavolo[PTrn][st.ntavolo[PTrn]] = FINE_COMBINAZIONE;
  st.pos_ultima = static_cast<std::int16_t>(coda);
  st.esito_calata = FALSO;
  if (scala) {
    attacco_scala(st, PTrn);
  } else {
    attacco_poker(st, PTrn);
  }
  if (st.esito_calata != VERO) {
    st.ntavolo[PTrn] = static_cast<std::uint8_t>(st.ntavolo[PTrn] - 2);
    return false;
  }

  st.carte[trn][k] = 0;
  aggiorno_schema(st, trn);
  if (scala) ord_crescente_calata(st, PTrn);
  calo_carte(g, PTrn);
  g.tk.beep();
  return true;
}

// ---- Discard choice ------------------------------------------------------------------------------

// The value to discard from the chosen suit's segment; 0 when no test matches.
int valore_da_scartare(const std::string& seg) {
  // An edge card with none of its three neighbours ("*___" also covers the
  // longer edge patterns, which can only match where it does).
  if (seg.compare(0, 4, "*___") == 0) return 1;
  if (seg.compare(VALORI - 4, 4, "___*") == 0) return VALORI;
  // Then the most isolated card, the lowest of equals: the first card with k
  // values missing on each side, for the largest k from 6 down to 1.
  const auto vuoti = [&](std::size_t da, int quanti) {
    for (int i = 0; i < quanti; ++i) {
      if (seg[da + static_cast<std::size_t>(i)] != MANCANTE) return false;
    }
    return true;
  };
  for (int k = 6; k >= 1; --k) {
    const std::size_t larghezza = static_cast<std::size_t>(2 * k + 1);
    for (std::size_t p = 0; p + larghezza <= seg.size(); ++p) {
      if (seg[p + static_cast<std::size_t>(k)] == TENUTA && vuoti(p, k) && vuoti(p + static_cast<std::size_t>(k) + 1, k)) {
        return static_cast<int>(p) + 1 + k;
      }
    }
  }
  return 0;
}

// Hand position of the card to discard; the hand holds at least one card.
int posizione_scarto(Gioco& g, int trn) {
  const StatoTavolo& st = g.st;
  const int n = carte_in_mano(st, trn);

  // The suit held with the fewest faces, the earlier on a tie. A single suit
  // held with all 13 faces leaves no suit chosen.
  int max_buchi = 0;
  int seme_scarto = 0;
  for (int s = 1; s <= SEMI; ++s) {
    const std::string seg = segmento(st.schema[trn], s);
    const auto buchi = static_cast<int>(std::count(seg.begin(), seg.end(), MANCANTE));
    if (buchi == VALORI) continue;
    if (buchi > max_buchi) {
      max_buchi = buchi;
      seme_scarto = s;
    }
  }
  if (seme_scarto != 0) {
    const int v = valore_da_scartare(segmento(st.schema[trn], seme_scarto));
    if (v != 0) {
      const int k = posizione_della_faccia(st, trn, faccia_di(seme_scarto, v));
      if (k != 0) return k;
    }
  }

  // The two copies of one face side by side: the first of them.
  for (int k = 1; k < n; ++k) {
    if (std::abs(st.carte[trn][k + 1] - st.carte[trn][k]) == CARTE_PER_MAZZO) return k;
  }
  const int k = static_cast<int>(static_cast<double>(n) * g.rng.prossimo() + 1.0);
  return std::clamp(k, 1, n);
}

}  // namespace

std::uint8_t compagno_di(std::uint8_t trn) {
  switch (trn) {
    case 1: return 3;
    case 2: return 4;
    case 3: return 1;
    case 4: return 2;
    default: return 0;
  }
}

void aggiorno_schema(StatoTavolo& st, std::uint8_t trn) {
  riduco_carte(st, trn);
  // Rebuilt in place: the pattern keeps its storage from one phase to the next.
  std::string& schema = st.schema[trn];
  schema.assign(LUNGHEZZA_SCHEMA, MANCANTE);
  for (int k = 1; k <= carte_in_mano(st, trn); ++k) {
    const int x = st.carte[trn][k];
    if (e_carta(x)) schema[static_cast<std::size_t>(faccia(x) - 1)] = TENUTA;
  }
}

void decido_calata(Gioco& g, std::uint8_t trn) {
  StatoTavolo& st = g.st;
  const std::array<int, 3> candidate{0, st.pozzo[st.npozzo], st.mazzo[st.cima_tallone]};
  const std::string iniziale = schema_intero(st.schema_iniziale);

  // The working pattern: the turn's starting pattern with the candidate's face.
  auto prova = [&](int candidato, std::vector<int> (*cerca)(const std::string&)) {
    st.schema[trn] = iniziale;
    st.schema[trn][static_cast<std::size_t>(faccia(candidate[static_cast<std::size_t>(candidato)]) - 1)] = TENUTA;
    return cerca(st.schema[trn]);
  };
  int candidato = 0;
  std::vector<int> facce;
  // Any run, with either card, comes before any set.
  for (const auto cerca : {&cerca_scala, &cerca_tris}) {
    for (int c = 1; c <= 2 && candidato == 0; ++c) {
      if (!e_carta(candidate[static_cast<std::size_t>(c)])) continue;
      facce = prova(c, cerca);
      if (!facce.empty()) candidato = c;
    }
    if (candidato != 0) break;
  }

  if (candidato == 0 || !calata_possibile(st, trn, facce, candidate[static_cast<std::size_t>(candidato)])) {
    st.schema[trn] = st.schema_iniziale;
    st.fonte_pescata = 0;
    return;
  }

  // The draw comes first: the drawn card may be one of the meld's.
  st.fonte_pescata = static_cast<std::uint8_t>(candidato);
  pesco_carta(g, trn, static_cast<std::uint8_t>(candidato));
  // Each meld card leaves the hand from the first position holding its face,
  // and the row gets that very code: a second copy stays in the hand.
  const int base = st.ntavolo[trn];
  int messe = 0;
  for (const int f : facce) {
    const int j = posizione_della_faccia(st, trn, f);
    if (j == 0) continue;
    st.tavolo[trn][base + ++messe] = st.carte[trn][j];
    st.carte[trn][j] = 0;
  }
  riduco_carte(st, trn);
  st.ntavolo[trn] = static_cast<std::uint8_t>(base + messe + 1);
  st.tavolo[trn][st.ntavolo[trn]] = FINE_COMBINAZIONE;
}

void Provo_Attacco(Gioco& g, std::uint8_t trn, std::uint8_t PTrn) {
  StatoTavolo& st = g.st;
  if (PTrn < 1 || PTrn > POSTI || trn < 1 || trn > POSTI) return;
  if (st.ntavolo[PTrn] == 0) return;
  int pos_riga = 1;
  int pos_testa = 1;
  for (;;) {
    // pos_riga goes to the meld's separator; a row that lacks its last one ends the pass.
    while (pos_riga <= posizioni_in_riga(st, PTrn) && st.tavolo[PTrn][pos_riga] != FINE_COMBINAZIONE) ++pos_riga;
    if (pos_riga > posizioni_in_riga(st, PTrn)) return;
    const int pos_coda = pos_riga - 1;

    // An attached card takes one position of the row in the end (it goes in
    // as a one-card meld, in the row's spare position if need be, before the
    // rules take one back): a full row takes nothing.
    const bool spazio = st.ntavolo[PTrn] + 1 <= MAX_TAVOLO;
    if (spazio && pos_coda >= pos_testa) {
      const bool scala = pos_coda > pos_testa && seme(st.tavolo[PTrn][pos_coda]) != 0 &&
                         seme(st.tavolo[PTrn][pos_coda]) == seme(st.tavolo[PTrn][pos_coda - 1]);
      const int k = scala ? carta_per_scala(st, trn, PTrn, pos_testa, pos_coda)
                          : carta_per_tris(st, trn, PTrn, pos_testa, pos_coda);
      if (k != 0) {
        if (!attacca(g, trn, PTrn, k, pos_coda, scala)) return;
        ++pos_riga;  // the meld's separator moved on with the card's arrival
      }
    }

    pos_riga += 2;
    if (pos_riga > st.ntavolo[PTrn]) return;
    pos_testa = pos_riga - 1;
  }
}

void scarto_carta(Gioco& g, std::uint8_t trn) {
  StatoTavolo& st = g.st;
  if (carte_in_mano(st, trn) < 1) return;
  const int k = posizione_scarto(g, trn);
  const std::int16_t carta = st.carte[trn][k];
  suona(g);
  st.npozzo = static_cast<std::int16_t>(st.npozzo + 1);
  st.pozzo[st.npozzo] = carta;
  dipingi(g, Archivio::carta, faccia(carta), Pianta(st).pozzo());
  st.carte[trn][k] = 0;
}

}  // namespace gavorello
