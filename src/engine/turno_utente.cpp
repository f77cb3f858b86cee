#include "engine/turno_utente.h"

#include <array>
#include <cmath>

#include "engine/carte.h"
#include "engine/ciclo.h"
#include "engine/gioco.h"
#include "engine/operazioni.h"
#include "engine/pianta.h"
#include "engine/regole.h"
#include "sound/suoni.h"
#include "window/pittura.h"
#include "window/righe.h"
#include "window/strati.h"
#include "window/toolkit.h"

namespace gavorello {

namespace {

bool selezionata(int codice) { return codice > SEGNO_SELEZIONE; }

// The hand position under the click: the card the table input found under
// the press; failing that, from the fan's left edge and step, as the hand row
// is painted, a click past the last card taking the last card.
int posizione_clic(const StatoTavolo& st) {
  if (st.carta_clic >= 1 && st.carta_clic <= st.ncarte[1]) return st.carta_clic;
  const Pianta p(st);
  const double sinistra = p.carta_mano(1, false).x;
  int pos = static_cast<int>(std::floor((static_cast<double>(st.x_clic) - sinistra) / p.passo)) + 1;
  if (pos > st.ncarte[1]) pos = st.ncarte[1];
  return pos < 1 ? 1 : pos;
}

// Removes every selection mark; true when there was one.
bool togli_selezione(StatoTavolo& st) {
  bool tolte = false;
  for (int k = 1; k <= st.ncarte[1]; ++k) {
    if (selezionata(st.carte[1][k])) {
      st.carte[1][k] = static_cast<std::int16_t>(st.carte[1][k] - SEGNO_SELEZIONE);
      tolte = true;
    }
  }
  return tolte;
}

void cancella_pescare(Gioco& g) {
  StatoTavolo& st = g.st;
  if (!st.pescare_mostrato) return;
  st.pescare_mostrato = false;
  ripulisci(g, {st.pescare_x1, st.pescare_y1, st.pescare_x2, st.pescare_y2});
}

void pesca(Gioco& g, std::uint8_t azione) {
  StatoTavolo& st = g.st;
  suona(g);
  const std::int16_t carta = azione == PESCA_POZZO ? st.pozzo[st.npozzo] : st.mazzo[st.cima_tallone];
  // Shown at the right end of the hand, out of order, until the next ordering.
  dipingi(g, Archivio::carta, faccia(carta), Pianta(st).carta_mano(st.ncarte[1] + 1, false));
  st.ncarte[1] = static_cast<std::uint8_t>(st.ncarte[1] + 1);
  st.carte[1][st.ncarte[1]] = carta;
  if (azione == PESCA_POZZO) {
    st.npozzo = static_cast<std::int16_t>(st.npozzo - 1);
    scopro_cima_pozzo(g);
  } else {
    avanzo_tallone(g);
  }
  cancella_pescare(g);
  ridisegno_carte(g);
  st.pescato = VERO;
}

void seleziona(Gioco& g) {
  StatoTavolo& st = g.st;
  if (st.ncarte[1] == 0) return;
  std::int16_t& carta = st.carte[1][posizione_clic(st)];
  if (selezionata(carta)) {
    carta = static_cast<std::int16_t>(carta - SEGNO_SELEZIONE);
    st.nselezionate = static_cast<std::int16_t>(st.nselezionate - 1);
  } else {
    carta = static_cast<std::int16_t>(carta + SEGNO_SELEZIONE);
    st.nselezionate = static_cast<std::int16_t>(st.nselezionate + 1);
  }
  ridisegno_carte(g);
}

void cala(Gioco& g, std::uint8_t T) {
  StatoTavolo& st = g.st;
  // The selected cards, in hand order, with their positions.
  std::array<int, MAX_CARTE_MANO + 1> selezionate{};
  std::array<std::int16_t, MAX_CARTE_MANO + 1> codici{};
  int n = 0;
  for (int k = 1; k <= st.ncarte[1]; ++k) {
    if (!selezionata(st.carte[1][k])) continue;
    ++n;
    st.carte[1][k] = static_cast<std::int16_t>(st.carte[1][k] - SEGNO_SELEZIONE);
    selezionate[static_cast<std::size_t>(n)] = k;
    codici[static_cast<std::size_t>(n)] = st.carte[1][k];
  }
  st.nselezionate = static_cast<std::int16_t>(n);
  if (n == 0) return;

  // Refused silently: two cards, fewer than three on an empty row, or more
  // than the row's positions can take (checked before anything is written).
  // A new meld takes its cards and a separator; an attached card joins a meld
  // and takes one position in the end.
  const int riga = st.ntavolo[T];
  const int posizioni_nuove = n == 1 ? 1 : n + 1;
  if (n == 2 || (riga == 0 && n < 3) || riga + posizioni_nuove > MAX_TAVOLO) {
    st.nselezionate = 0;
    ridisegno_carte(g);
    return;
  }

  for (int i = 1; i <= n; ++i) st.tavolo[T][riga + i] = codici[static_cast<std::size_t>(i)];
  st.ntavolo[T] = static_cast<std::uint8_t>(riga + n + 1);
  st.tavolo[T][st.ntavolo[T]] = FINE_COMBINAZIONE;
  controllo_calata(st, T, st.x_clic);

  if (st.esito_calata == FALSO) {
    // The cards and their separator are the row's last positions: take them back.
    for (int p = st.ntavolo[T] - n; p <= st.ntavolo[T]; ++p) st.tavolo[T][p] = 0;
    st.ntavolo[T] = static_cast<std::uint8_t>(st.ntavolo[T] - n - 1);
    raggruppo_carte(st, 1);
    st.nselezionate = 0;
    ridisegno_carte(g);
    // The check ordered the row's other melds (a set turns round by a card):
    // the row shows them as they now stand.
    calo_carte(g, T);
    return;
  }

  ord_crescente_calata(st, T);
  for (int i = 1; i <= n; ++i) st.carte[1][selezionate[static_cast<std::size_t>(i)]] = 0;
  raggruppo_carte(st, 1);
  st.ncarte[1] = static_cast<std::uint8_t>(st.ncarte[1] - n);
  st.nselezionate = 0;
  ridisegno_carte(g);
  calo_carte(g, T);
  if (T == 1) {
    suona(g);
  } else {
    g.tk.beep();
    ritardo(g, 0.2F);
  }
}

// True when the discard was made and the turn is over.
bool scarta(Gioco& g) {
  StatoTavolo& st = g.st;
  if (st.pescato == FALSO) return false;
  if (togli_selezione(st)) {
    // The press only cancels the selection.
    st.nselezionate = 0;
    ridisegno_carte(g);
    return false;
  }
  if (st.ncarte[1] == 0) return true;

  const int pos = posizione_clic(st);
  const std::int16_t carta = st.carte[1][pos];
  dipingi(g, Archivio::carta, faccia(carta), Pianta(st).pozzo());
  st.npozzo = static_cast<std::int16_t>(st.npozzo + 1);
  st.pozzo[st.npozzo] = carta;
  st.carte[1][pos] = 0;
  raggruppo_carte(st, 1);
  st.ncarte[1] = static_cast<std::uint8_t>(st.ncarte[1] - 1);
  ridisegno_carte(g);
  suona(g);
  ritardo(g, 0.1F);
  if (st.npozzo == MAX_POZZO) Rimescola(g);
  return true;
}

// Waits for the next action code from the table input.
std::uint8_t aspetta_azione(Gioco& g) {
  StatoTavolo& st = g.st;
  st.azione = NESSUNA_AZIONE;
  st.carta_clic = 0;
  g.tk.imposta_puntatore(Puntatore::predefinito);
  struct InAttesa {
    StatoTavolo& st;
    explicit InAttesa(StatoTavolo& s) : st(s) { st.attesa_utente = true; }
    ~InAttesa() { st.attesa_utente = false; }
    InAttesa(const InAttesa&) = delete;
    InAttesa& operator=(const InAttesa&) = delete;
  } in_attesa(st);
  while (st.azione == NESSUNA_AZIONE) g.tk.servi_eventi();
  return st.azione;
}

}  // namespace

void Gioco1(Gioco& g) {
  StatoTavolo& st = g.st;
  st.pescato = FALSO;
  for (;;) {
    switch (aspetta_azione(g)) {
      case PESCA_POZZO:
      case PESCA_TALLONE:
        if (st.pescato == FALSO) pesca(g, st.azione);
        break;
      case SELEZIONA:
        seleziona(g);
        break;
      case CALA_PROPRIE:
        cala(g, 1);
        break;
      case CALA_COMPAGNO:
        cala(g, 3);
        break;
      case SCARTA:
        if (scarta(g)) return;
        break;
      default:
        // Any other code (a names confirmation among them) is no move: the
        // turn waits again, and never draws for it.
        break;
    }
    // A user who has laid the whole hand holds nothing to discard.
    if (st.pescato != FALSO && st.ncarte[1] == 0) return;
  }
}

}  // namespace gavorello
