#include "engine/ciclo.h"

#include <limits>

#include "engine/carte.h"
#include "engine/gioco.h"
#include "window/toolkit.h"

namespace gavorello {

namespace {

const Controllo kNomiGiocatori{Nome::personalize_players};
const Controllo kContinua{Nome::menu_continue};
const Controllo kRipeti{Nome::menu_replay};

constexpr const char* MESSAGGIO_MANO_MORTA = "Nessuno può più chiudere: la mano finisce qui";
constexpr const char* MESSAGGIO_MANO_FERMA = "Il Pozzo è stato rimescolato dieci volte senza che nessuno calasse o attaccasse: la mano finisce qui";

// A hand in which no card has joined the table while the pile was turned into
// a new stock this many times is going nowhere: some seat could still close
// it, but the seats keep back the cards that would let it, turn after turn.
// It ends with no closer, scored as a dead hand is. Simulated hands that did
// close after a long stretch with nothing laid needed up to six reshuffles to
// do so: ten leaves them room.
constexpr int RIMESCOLATE_SENZA_CALATE = 10;

int carte_nelle_mani(const StatoTavolo& st) {
  int n = 0;
  for (int posto = 1; posto <= POSTI; ++posto) n += st.ncarte[posto];
  return n;
}

void finisce_senza_chiusura(Gioco& g, const char* messaggio) {
  g.tk.imposta_puntatore(Puntatore::predefinito);
  g.tk.messaggio(messaggio);
}

void nuova_partita(Gioco& g) {
  StatoTavolo& st = g.st;
  st.nmano = 1;
  for (auto& foglio : st.punti) foglio.svuota();
  st.totale.riempi(0);
  // A replayed deal keeps the deck, dealer and first seat read from the options file.
  if (!g.tk.spunta(kRipeti)) {
    g.tk.cancella();
    Mescola(st, g.rng);
    g.passi.Scelta_Cartaro();
    g.tk.imposta_abilitata(kRipeti, false);
  }
}

void gioca_turni(Gioco& g) {
  StatoTavolo& st = g.st;
  // Cards leave the hands only to join the table: a turn that leaves fewer in
  // the hands laid or attached something. A reshuffle sets the stock back to
  // its first position.
  int in_mano = carte_nelle_mani(st);
  int cima = st.cima_tallone;
  int rimescolate = 0;
  for (;;) {
    g.passi.Posiziona_Players();
    if (st.turno >= 2 && st.turno <= 4) {
      g.passi.Gioco2(st.turno);
    } else {
      g.passi.Gioco1();
    }
    if (st.ncarte[st.turno] == 0) return;  // the seat that just played has closed
    // A hand nobody can ever close ends here, with no closer.
    if (g.passi.mano_morta()) {
      finisce_senza_chiusura(g, MESSAGGIO_MANO_MORTA);
      return;
    }
    if (carte_nelle_mani(st) < in_mano) {
      in_mano = carte_nelle_mani(st);
      rimescolate = 0;
    } else if (st.cima_tallone < cima && ++rimescolate >= RIMESCOLATE_SENZA_CALATE) {
      finisce_senza_chiusura(g, MESSAGGIO_MANO_FERMA);
      return;
    }
    cima = st.cima_tallone;
    st.turno = posto_dopo(st.turno);
  }
}

void fine_mano(Gioco& g) {
  StatoTavolo& st = g.st;
  st.mano_in_corso = false;
  g.passi.scopro_carte();
  ritardo(g, 0.3F);
  g.passi.risultato();
  g.tk.imposta_abilitata(kContinua, true);
  const bool in_corso = st.totale[1] < PUNTI_VITTORIA && st.totale[2] < PUNTI_VITTORIA;
  if (!in_corso) g.tk.imposta_abilitata(kContinua, false);
  g.tk.imposta_puntatore(Puntatore::predefinito);
  // Once the game is over "Continua" stays disabled and this wait never ends.
  st.continua = FALSO;
  while (st.continua == FALSO) g.tk.servi_eventi();
}

}  // namespace

void Main(Gioco& g) {
  StatoTavolo& st = g.st;
  // Play goes at the speed the menu shows checked: the stored one, or one
  // chosen since (on the title screen too). With none checked, the slowest.
  st.fattore_velocita = 0.5F;
  for (int voce = 1; voce <= 3; ++voce) {
    if (g.tk.spunta(Controllo{Nome::velocità, voce})) st.fattore_velocita = static_cast<float>(voce) * 0.5F;
  }
  g.tk.imposta_abilitata(kNomiGiocatori, true);
  g.tk.imposta_abilitata(kContinua, false);
  nuova_partita(g);
  for (;;) {
    ritardo(g, 0.01F);
    g.passi.Gioco_Imposta();
    g.passi.daicarte();
    gioca_turni(g);
    fine_mano(g);
    st.nmano = static_cast<std::uint16_t>(st.nmano + 1);
    st.cartaro = posto_dopo(st.cartaro);
    st.turno = posto_dopo(st.cartaro);
    g.tk.cancella();
  }
}

int intervallo_ritardo(float tempo, float fattore_velocita) {
  // Formed in double precision from the single-precision inputs: 0.01 units at
  // factor 0.5 give 129 ms, not 130.
  // A pause always ends: a factor of 0 (before the game loop sets it) is taken
  // as the slowest speed, and a length of 0 still waits one millisecond.
  const double fattore = fattore_velocita > 0.0F ? static_cast<double>(fattore_velocita) : 0.5;
  const double ms = static_cast<double>(tempo) * 6500.0 / fattore;
  if (!(ms >= 1.0)) return 1;
  if (ms >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(ms);
}

void ritardo(Gioco& g, float tempo) {
  g.st.tempo_scaduto = FALSO;
  g.tk.imposta_timer(intervallo_ritardo(tempo, g.st.fattore_velocita), true);
  while (g.st.tempo_scaduto == FALSO) g.tk.servi_eventi();
}

// The timer stops with the pause it ends: between pauses nothing wakes the
// game while it waits for the player.
void Timer1_Timer(Gioco& g) {
  g.st.tempo_scaduto = VERO;
  g.tk.imposta_timer(g.tk.intervallo_timer(), false);
}

}  // namespace gavorello
