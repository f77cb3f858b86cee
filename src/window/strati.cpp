#include "window/strati.h"

#include <algorithm>
#include <array>

#include "engine/carte.h"
#include "engine/controlli.h"
#include "engine/gioco.h"
#include "window/pittura.h"
#include "window/toolkit.h"

namespace gavorello {

namespace {

// Bottom to top.
constexpr std::array<Strato, 9> kOrdine{Strato::dorsi2,    Strato::dorsi3,    Strato::dorsi4,
                                        Strato::colonna2,  Strato::colonna4,  Strato::striscia1,
                                        Strato::striscia3, Strato::pile,      Strato::mano};

int carte_in_mano(const StatoTavolo& st, int trn) { return std::min<int>(st.ncarte[trn], MAX_CARTE_MANO); }
int posizioni_in_riga(const StatoTavolo& st, int trn) { return std::min<int>(st.ntavolo[trn], MAX_TAVOLO); }

// The last position of a row that holds a card, 0 when none does.
int ultima_carta(const StatoTavolo& st, int trn) {
  for (int c = posizioni_in_riga(st, trn); c >= 1; --c) {
    if (e_carta(st.tavolo[trn][c])) return c;
  }
  return 0;
}

int posto_di(Strato s) {
  switch (s) {
    case Strato::dorsi2: case Strato::colonna2: return 2;
    case Strato::dorsi3: case Strato::striscia3: return 3;
    case Strato::dorsi4: case Strato::colonna4: return 4;
    case Strato::striscia1: return 1;
    default: return 0;
  }
}

// The piles as painted: each shows its top card while it holds one.
bool pozzo_in_vista(const StatoTavolo& st) {
  return st.npozzo >= 1 && st.npozzo <= MAX_POZZO && e_carta(st.pozzo[st.npozzo]);
}
bool tallone_in_vista(const StatoTavolo& st) { return carte_nel_tallone(st) > 0 && e_carta(st.mazzo[st.cima_tallone]); }

}  // namespace

void dipingi(Gioco& g, Archivio archivio, int indice, const Luogo& l) {
  g.tk.dipingi(archivio, indice, l.x, l.y, l.w, l.h);
}

void riempi(Gioco& g, const Area& a) { g.tk.riquadro_pieno(a.x1, a.y1, a.x2, a.y2, VERDE_TAVOLO); }

namespace {

// A computer seat's hand: backs, or its faces once the hand is over, where the
// backs lay (seat 2's faces turned to read from its side).
void dipingi_dorsi(Gioco& g, int trn) {
  const StatoTavolo& st = g.st;
  const Pianta p(st);
  for (int i = 1; i <= carte_in_mano(st, trn); ++i) {
    const int codice = st.carte[trn][i];
    if (!e_carta(codice)) continue;
    if (trn == 3) {
      if (st.mano_scoperta) {
        dipingi(g, Archivio::carta, faccia(codice), p.dorso_compagno(i));
      } else {
        dipingi(g, Archivio::dorsov, dorso(codice), p.dorso_compagno(i));
      }
    } else if (!st.mano_scoperta) {
      dipingi(g, Archivio::dorsoo, dorso(codice), p.dorso_fianco(trn, i));
    } else {
      dipingi(g, Archivio::cartao, faccia(codice), p.faccia_fianco(trn, i));
    }
  }
}

void dipingi_colonna(Gioco& g, int trn) {
  const StatoTavolo& st = g.st;
  const Pianta p(st);
  for (int c = 1; c <= posizioni_in_riga(st, trn); ++c) {
    const int codice = st.tavolo[trn][c];
    if (e_carta(codice)) dipingi(g, Archivio::cartao, faccia(codice), p.carta_colonna(trn, c));
  }
}

void dipingi_striscia(Gioco& g, int trn) {
  const StatoTavolo& st = g.st;
  const Pianta p(st);
  for (int c = 1; c <= posizioni_in_riga(st, trn); ++c) {
    const int codice = st.tavolo[trn][c];
    if (e_carta(codice)) dipingi(g, Archivio::carta, faccia(codice), p.carta_striscia(trn, c));
  }
}

void dipingi_pile(Gioco& g) {
  const StatoTavolo& st = g.st;
  const Pianta p(st);
  if (pozzo_in_vista(st)) dipingi(g, Archivio::carta, faccia(st.pozzo[st.npozzo]), p.pozzo());
  if (tallone_in_vista(st)) dipingi(g, Archivio::dorsov, dorso(st.mazzo[st.cima_tallone]), p.tallone());
}

// The names first: a raised card covers the seat-1 name where they meet.
void dipingi_mano(Gioco& g) {
  const StatoTavolo& st = g.st;
  const Pianta p(st);
  Posiziona_Players(g);
  for (int i = 1; i <= carte_in_mano(st, 1); ++i) {
    int codice = st.carte[1][i];
    const bool selezionata = codice > SEGNO_SELEZIONE;
    if (selezionata) codice -= SEGNO_SELEZIONE;
    if (e_carta(codice)) dipingi(g, Archivio::carta, faccia(codice), p.carta_mano(i, selezionata));
  }
}

Aree estensione_da(const StatoTavolo& st, const Pianta& p, Strato s) {
  const int trn = posto_di(s);
  switch (s) {
    case Strato::dorsi2:
    case Strato::dorsi3:
    case Strato::dorsi4: {
      // Where the backs lie; a side seat's faces lie there too.
      const int n = carte_in_mano(st, trn);
      if (n == 0) return {};
      if (trn == 3) return {da_a(p.dorso_compagno(1), p.dorso_compagno(n))};
      return {da_a(p.dorso_fianco(trn, 1), p.dorso_fianco(trn, n))};
    }
    case Strato::colonna2:
    case Strato::colonna4: {
      const int ultima = ultima_carta(st, trn);
      if (ultima == 0) return {};
      return {da_a(p.carta_colonna(trn, 1), p.carta_colonna(trn, ultima))};
    }
    case Strato::striscia1:
    case Strato::striscia3: {
      const int ultima = ultima_carta(st, trn);
      if (ultima == 0) return {};
      return {da_a(p.carta_striscia(trn, 1), p.carta_striscia(trn, ultima))};
    }
    case Strato::pile:
      return {da_a(p.pozzo(), p.tallone())};
    case Strato::mano: {
      // The seat-1 name (printed with the hand), and the cards, from a raised
      // card's top if one is raised.
      Aree aree{p.area_nome_utente()};
      const int n = carte_in_mano(st, 1);
      if (n > 0) {
        bool alzata = false;
        for (int i = 1; i <= n; ++i) alzata = alzata || st.carte[1][i] > SEGNO_SELEZIONE;
        aree.aggiungi(da_a(p.carta_mano(1, alzata), p.carta_mano(n, false)));
      }
      return aree;
    }
  }
  return {};
}

}  // namespace

Aree estensione(const Gioco& g, Strato s) { return estensione_da(g.st, Pianta(g.st), s); }

void dipingi_strato(Gioco& g, Strato s) {
  switch (s) {
    case Strato::dorsi2:
    case Strato::dorsi3:
    case Strato::dorsi4: dipingi_dorsi(g, posto_di(s)); break;
    case Strato::colonna2:
    case Strato::colonna4: dipingi_colonna(g, posto_di(s)); break;
    case Strato::striscia1:
    case Strato::striscia3: dipingi_striscia(g, posto_di(s)); break;
    case Strato::pile: dipingi_pile(g); break;
    case Strato::mano: dipingi_mano(g); break;
  }
}

void ricomponi(Gioco& g, Area pulita, const Strato* proprio) {
  // The box cleared, then the places of every layer painted again.
  std::array<Area, 1 + 2 * kOrdine.size()> toccate{};
  std::size_t n = 0;
  if (!pulita.vuota()) toccate[n++] = pulita;
  const auto tocca = [&](const Aree& aree) {
    for (const Area& a : aree)
      for (std::size_t i = 0; i < n; ++i)
        if (a.incontra(toccate[i])) return true;
    return false;
  };
  const Pianta p(g.st);
  for (const Strato s : kOrdine) {
    const bool suo = proprio != nullptr && *proprio == s;
    // Nothing cleared and nothing painted yet: the layers below lie untouched.
    if (!suo && n == 0) continue;
    const Aree aree = estensione_da(g.st, p, s);
    if (!suo && !tocca(aree)) continue;
    dipingi_strato(g, s);
    // Painted whole, it lies over whatever it covers: the layers above it
    // there are painted again in their turn.
    for (const Area& a : aree) toccate[n++] = a;
  }
}

void ridipingi_strato(Gioco& g, Strato s) {
  const Pianta p(g.st);
  Area scatola;
  switch (s) {
    case Strato::dorsi2:
    case Strato::dorsi3:
    case Strato::dorsi4: scatola = p.scatola_dorsi(posto_di(s)); break;
    case Strato::colonna2:
    case Strato::colonna4: scatola = p.scatola_colonna(posto_di(s)); break;
    case Strato::mano: scatola = p.scatola_mano(); break;
    default: break;
  }
  if (!scatola.vuota()) riempi(g, scatola);
  ricomponi(g, scatola, &s);
}

void ridipingi_striscia(Gioco& g, int trn) {
  StatoTavolo& st = g.st;
  const Pianta p(st);
  const int prima = st.ultima_carta_dipinta[trn];
  const int ora = ultima_carta(st, trn);
  st.ultima_carta_dipinta[trn] = static_cast<std::uint8_t>(ora);
  Area avanzo;
  if (ora < prima) {
    // From the new last card's right edge (the row's start if none is left)
    // to the old one's.
    const Area vecchia = p.carta_striscia(trn, prima).area();
    const float da = ora == 0 ? p.x_striscia(1) : p.carta_striscia(trn, ora).area().x2;
    avanzo = {da, vecchia.y1, vecchia.x2, vecchia.y2};
    riempi(g, avanzo);
  }
  const Strato strato = trn == 1 ? Strato::striscia1 : Strato::striscia3;
  ricomponi(g, avanzo, &strato);
}

void ripulisci(Gioco& g, Area a) {
  if (a.vuota()) return;
  riempi(g, a);
  ricomponi(g, a);
}

void dipingi_tavolo(Gioco& g) {
  for (const Strato s : kOrdine) dipingi_strato(g, s);
}

Sotto cosa_sotto(const StatoTavolo& st, float X, float Y) {
  const Pianta p(st);
  // Top layer down, as the layers are painted bottom up: the user's cards,
  // each over the one before (a raised card's top, the last card's whole face)...
  for (int i = carte_in_mano(st, 1); i >= 1; --i) {
    const int codice = st.carte[1][i];
    const bool alzata = codice > SEGNO_SELEZIONE;
    if (e_carta(alzata ? codice - SEGNO_SELEZIONE : codice) && p.carta_mano(i, alzata).area().contiene(X, Y)) {
      return {Sotto::Cosa::mano, 1, i};
    }
  }
  // ...the piles...
  if (pozzo_in_vista(st) && p.pozzo().area().contiene(X, Y)) return {Sotto::Cosa::pozzo};
  if (tallone_in_vista(st) && p.tallone().area().contiene(X, Y)) return {Sotto::Cosa::tallone};
  // ...the strips' cards, seat 3's over seat 1's...
  for (const int trn : {3, 1}) {
    const Area fascia = p.area_calate(trn);
    if (!(fascia.y1 < Y && Y < fascia.y2)) continue;
    const int c = p.carta_striscia_sotto(st, trn, posizioni_in_riga(st, trn), X);
    if (c != 0) return {Sotto::Cosa::striscia, trn, c};
  }
  // ...and where no card answers, a strip's empty rest.
  for (const int trn : {3, 1}) {
    if (p.area_calate(trn).contiene(X, Y)) return {Sotto::Cosa::striscia, trn, 0};
  }
  return {};
}

}  // namespace gavorello
