/*
 * Builds the game context from references to the state, toolkit, generator and two sound devices.
 * It then fills a PassiGioco with lambdas, each forwarding one loop step to the game's own
 * operation on that context.
 */
#include "engine/gioco.h"

#include <utility>

#include "engine/mano.h"
#include "engine/mano_morta.h"
#include "engine/punteggio.h"
#include "engine/scelta_cartaro.h"
#include "engine/turno_utente.h"
#include "players/turno_computer.h"
#include "window/pittura.h"
#include "window/righe.h"

namespace gavorello {

Gioco::Gioco(StatoTavolo& stato, Toolkit& toolkit, Casuale& casuale, DispositivoMci& onda, DispositivoMci& sequencer,
             std::filesystem::path cartella_programma)
    : st(stato), tk(toolkit), rng(casuale), MMCw(onda), MMC1(sequencer), cartella(std::move(cartella_programma)) {}

// Every lambda captures g by reference, so the returned steps stay usable only while that Gioco
// lives.
PassiGioco passi_del_gioco(Gioco& g) {
  PassiGioco p;
  p.Scelta_Cartaro = [&g] { Scelta_Cartaro(g); };
  p.Gioco_Imposta = [&g] { Gioco_Imposta(g); };
  p.daicarte = [&g] { daicarte(g); };
  p.Posiziona_Players = [&g] { Posiziona_Players(g); };
  p.Gioco1 = [&g] { Gioco1(g); };
  p.Gioco2 = [&g](std::uint8_t trn) { Gioco2(g, trn); };
  p.scopro_carte = [&g] { scopro_carte(g); };
  p.risultato = [&g] { risultato(g); };
  // The dead-hand test reads only the table state.
  p.mano_morta = [&g] { return mano_morta(g.st); };
  return p;
}

}  // namespace gavorello
