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

// Where the layers lie, from the layout values fixed at start-up.
struct Luoghi {
  explicit Luoghi(const StatoTavolo& st)
      : cx(st.centro_x),
        cy(st.centro_y),
        W(st.larghezza_carta),
        H(st.altezza_carta),
        passo(st.larghezza_carta / static_cast<float>(st.divisore_passo)),
        sinistra(cx - 7.5F * passo),
        alto_colonne(cy - 7.5F * passo) {}

  float cx, cy, W, H;
  float passo;         // the fan step of a hand
  float sinistra;      // left edge of the user's hand and of seat 3's backs
  float alto_colonne;  // top of the backs of seats 2 and 4, and of their meld columns' anchors

  float x_dorsi(int trn) const { return trn == 2 ? 20.0F : 2.0F * cx - H - 20.0F; }
  // The anchor of a turned meld column: its cards reach up and left of it.
  float x_colonna(int trn) const { return trn == 2 ? 2.0F * H + 50.0F : 2.0F * cx - H - 50.0F; }
  float x_striscia() const { return cx - 110.0F; }
  float y_striscia(int trn) const { return trn == 1 ? 2.0F * cy - 53.0F - 2.0F * H : H + 53.0F; }
};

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

// A computer seat's hand: backs, or its faces once the hand is over, where the
// backs lay (seat 2's faces turned to read from its side).
void dipingi_dorsi(Gioco& g, int trn) {
  const StatoTavolo& st = g.st;
  const Luoghi l(st);
  for (int i = 1; i <= carte_in_mano(st, trn); ++i) {
    const int codice = st.carte[trn][i];
    if (!e_carta(codice)) continue;
    const float s = static_cast<float>(i - 1) * l.passo;
    if (trn == 3) {
      if (st.mano_scoperta) {
        g.tk.dipingi(Archivio::carta, faccia(codice), l.sinistra + s, 20.0F, l.W, l.H);
      } else {
        g.tk.dipingi(Archivio::dorsov, dorso(codice), l.sinistra + s, 20.0F, l.W, l.H);
      }
    } else if (!st.mano_scoperta) {
      g.tk.dipingi(Archivio::dorsoo, dorso(codice), l.x_dorsi(trn), l.alto_colonne + s, l.H, l.W);
    } else if (trn == 2) {
      g.tk.dipingi(Archivio::cartao, faccia(codice), l.x_dorsi(trn) + l.H, l.alto_colonne + s + l.W, -l.H, -l.W);
    } else {
      g.tk.dipingi(Archivio::cartao, faccia(codice), l.x_dorsi(trn), l.alto_colonne + s, l.H, l.W);
    }
  }
}

void dipingi_colonna(Gioco& g, int trn) {
  const StatoTavolo& st = g.st;
  const Luoghi l(st);
  const float x = l.x_colonna(trn);
  for (int c = 1; c <= posizioni_in_riga(st, trn); ++c) {
    const int codice = st.tavolo[trn][c];
    if (!e_carta(codice)) continue;
    // Turned by 180 degrees: the picture reaches up and to the left of its anchor.
    g.tk.dipingi(Archivio::cartao, faccia(codice), x, l.alto_colonne + static_cast<float>(c - 1) * l.W / 5.0F, -l.H,
                 -l.W);
  }
}

void dipingi_striscia(Gioco& g, int trn) {
  const StatoTavolo& st = g.st;
  const Luoghi l(st);
  for (int c = 1; c <= posizioni_in_riga(st, trn); ++c) {
    const int codice = st.tavolo[trn][c];
    if (!e_carta(codice)) continue;
    g.tk.dipingi(Archivio::carta, faccia(codice), l.x_striscia() + static_cast<float>(c - 1) * l.W / 5.0F,
                 l.y_striscia(trn), l.W, l.H);
  }
}

void dipingi_pile(Gioco& g) {
  const StatoTavolo& st = g.st;
  const Luoghi l(st);
  if (st.npozzo >= 1 && st.npozzo <= MAX_POZZO && e_carta(st.pozzo[st.npozzo])) {
    g.tk.dipingi(Archivio::carta, faccia(st.pozzo[st.npozzo]), l.cx - l.W, l.cy - l.H / 2, l.W, l.H);
  }
  if (carte_nel_tallone(st) > 0 && e_carta(st.mazzo[st.cima_tallone])) {
    g.tk.dipingi(Archivio::dorsov, dorso(st.mazzo[st.cima_tallone]), l.cx, l.cy - l.H / 2, l.W, l.H);
  }
}

// The names first: a raised card covers the seat-1 name where they meet.
void dipingi_mano(Gioco& g) {
  const StatoTavolo& st = g.st;
  const Luoghi l(st);
  Posiziona_Players(g);
  for (int i = 1; i <= carte_in_mano(st, 1); ++i) {
    int codice = st.carte[1][i];
    const bool selezionata = codice > SEGNO_SELEZIONE;
    if (selezionata) codice -= SEGNO_SELEZIONE;
    if (!e_carta(codice)) continue;
    const float x = l.sinistra + static_cast<float>(i - 1) * l.passo;
    const float y = 2.0F * l.cy - l.H - (selezionata ? 45.0F : 20.0F);
    g.tk.dipingi(Archivio::carta, faccia(codice), x, y, l.W, l.H);
  }
}

}  // namespace

namespace {

Aree estensione_da(const StatoTavolo& st, const Luoghi& l, Strato s) {
  const int trn = posto_di(s);
  switch (s) {
    case Strato::dorsi2:
    case Strato::dorsi3:
    case Strato::dorsi4: {
      const int n = carte_in_mano(st, trn);
      if (n == 0) return {};
      const float lungo = static_cast<float>(n - 1) * l.passo + l.W;
      if (trn == 3) return {{l.sinistra, 20.0F, l.sinistra + lungo, 20.0F + l.H}};
      return {{l.x_dorsi(trn), l.alto_colonne, l.x_dorsi(trn) + l.H, l.alto_colonne + lungo}};
    }
    case Strato::colonna2:
    case Strato::colonna4: {
      const int ultima = ultima_carta(st, trn);
      if (ultima == 0) return {};
      const float x = l.x_colonna(trn);
      return {{x - l.H, l.alto_colonne - l.W, x, l.alto_colonne + static_cast<float>(ultima - 1) * l.W / 5.0F}};
    }
    case Strato::striscia1:
    case Strato::striscia3: {
      const int ultima = ultima_carta(st, trn);
      if (ultima == 0) return {};
      const float y = l.y_striscia(trn);
      return {{l.x_striscia(), y, l.x_striscia() + static_cast<float>(ultima - 1) * l.W / 5.0F + l.W, y + l.H}};
    }
    case Strato::pile:
      return {{l.cx - l.W, l.cy - l.H / 2, l.cx + l.W, l.cy + l.H / 2}};
    case Strato::mano: {
      // The seat-1 name (printed with the hand; room for seven letters), and
      // the cards, from a raised card's top if one is raised.
      const float y_nome = 2.0F * l.cy - 1.2F * l.H - 22.0F;
      Aree aree{{l.cx - l.W / 2, y_nome, l.cx + l.W, y_nome + 0.2F * l.H}};
      const int n = carte_in_mano(st, 1);
      if (n > 0) {
        bool alzata = false;
        for (int i = 1; i <= n; ++i) alzata = alzata || st.carte[1][i] > SEGNO_SELEZIONE;
        aree.aggiungi({l.sinistra, 2.0F * l.cy - l.H - (alzata ? 45.0F : 20.0F),
                        l.sinistra + static_cast<float>(n - 1) * l.passo + l.W, 2.0F * l.cy - 20.0F});
      }
      return aree;
    }
  }
  return {};
}

}  // namespace

Aree estensione(const Gioco& g, Strato s) { return estensione_da(g.st, Luoghi(g.st), s); }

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
  const Luoghi l(g.st);
  for (const Strato s : kOrdine) {
    const bool suo = proprio != nullptr && *proprio == s;
    // Nothing cleared and nothing painted yet: the layers below lie untouched.
    if (!suo && n == 0) continue;
    const Aree aree = estensione_da(g.st, l, s);
    if (!suo && !tocca(aree)) continue;
    dipingi_strato(g, s);
    // Painted whole, it lies over whatever it covers: the layers above it
    // there are painted again in their turn.
    for (const Area& a : aree) toccate[n++] = a;
  }
}

void ridipingi_strato(Gioco& g, Strato s) {
  const Luoghi l(g.st);
  const int trn = posto_di(s);
  Area scatola;
  switch (s) {
    case Strato::dorsi3:
      scatola = {l.sinistra, 19.0F, l.sinistra + 13.0F * l.passo + l.W, l.H + 20.0F};
      break;
    case Strato::dorsi2:
    case Strato::dorsi4:
      // From the top of the column, so that backs no longer held never stay visible.
      // Seat 2's box starts at the table's left edge.
      scatola = {trn == 2 ? 0.0F : l.x_dorsi(trn), l.alto_colonne, l.x_dorsi(trn) + l.H, 245.0F + 17.0F * l.passo};
      break;
    case Strato::colonna2:
    case Strato::colonna4:
      scatola = {l.x_colonna(trn) - l.H, l.alto_colonne, l.x_colonna(trn), l.alto_colonne + 16.0F * l.passo};
      break;
    case Strato::mano:
      // Up to a raised card's top, so a card that loses its selection leaves no trace.
      scatola = {l.sinistra, 2.0F * l.cy - l.H - 45.0F, l.sinistra + 13.0F * l.passo + l.W, 2.0F * l.cy - 20.0F};
      break;
    default:
      break;
  }
  if (!scatola.vuota()) g.tk.riquadro_pieno(scatola.x1, scatola.y1, scatola.x2, scatola.y2, VERDE_TAVOLO);
  ricomponi(g, scatola, &s);
}

void ridipingi_striscia(Gioco& g, int trn) {
  StatoTavolo& st = g.st;
  const Luoghi l(st);
  const float y = l.y_striscia(trn);
  const auto bordo_destro = [&l](int c) {
    return c == 0 ? l.x_striscia() : l.x_striscia() + static_cast<float>(c - 1) * l.W / 5.0F + l.W;
  };
  const int prima = st.ultima_carta_dipinta[trn];
  const int ora = ultima_carta(st, trn);
  st.ultima_carta_dipinta[trn] = static_cast<std::uint8_t>(ora);
  Area avanzo;
  if (ora < prima) {
    avanzo = {bordo_destro(ora), y, bordo_destro(prima), y + l.H};
    g.tk.riquadro_pieno(avanzo.x1, avanzo.y1, avanzo.x2, avanzo.y2, VERDE_TAVOLO);
  }
  const Strato strato = trn == 1 ? Strato::striscia1 : Strato::striscia3;
  ricomponi(g, avanzo, &strato);
}

void ripulisci(Gioco& g, Area a) {
  if (a.vuota()) return;
  g.tk.riquadro_pieno(a.x1, a.y1, a.x2, a.y2, VERDE_TAVOLO);
  ricomponi(g, a);
}

void dipingi_tavolo(Gioco& g) {
  for (const Strato s : kOrdine) dipingi_strato(g, s);
}

}  // namespace gavorello
