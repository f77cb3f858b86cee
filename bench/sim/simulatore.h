// The headless simulation: whole hands and games of the real game loop on a
// toolkit that paints nothing and runs on virtual time. Seat 1 is played by a
// simple policy through real presses on the table; seats 2..4 are the
// computer players. Every turn is checked, and can be written to a trace.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace gavorello {

struct StatoTavolo;

struct OpzioniSimulazione {
  std::int64_t mani = 0;      // stop after this many hands (0: no limit by hands)
  std::int64_t partite = 0;   // stop after this many whole games (0: no limit by games)
  std::uint64_t seme = 1;
  std::optional<std::int64_t> sola_partita;  // play only this game of the seed
  std::filesystem::path cartella;             // the program folder; empty: no files
  std::filesystem::path traccia;              // the trace file; empty: none
  // For tests of the checks themselves: called after every turn, before the
  // table is checked (a test plants a fault here).
  std::function<void(StatoTavolo&)> dopo_ogni_turno;
};

struct RisultatoSimulazione {
  std::int64_t partite = 0;  // whole games finished
  std::int64_t mani = 0;
  std::int64_t turni = 0;
  std::int64_t calate_rifiutate_provate = 0;  // lays the policy knew the rules refuse
  std::int64_t mani_morte = 0;  // hands that ended because no seat could close them any more
  std::int64_t mani_ferme = 0;  // hands going nowhere, ended after ten reshuffles with nothing laid
  // A fingerprint of the play: every table after every turn, folded in order.
  // The same seed gives the same fingerprint until the way the game plays changes.
  std::uint64_t firma_gioco = 0xcbf29ce484222325ULL;
  std::array<int, 2> totali_ultima_partita{};  // partnerships 1 and 2 when the last game stopped
  double secondi = 0;
};

// A check that failed: what, and where, so that the run can be replayed.
struct FallimentoSimulazione : std::runtime_error {
  FallimentoSimulazione(const std::string& cosa, std::int64_t in_partita, std::int64_t in_mano, std::int64_t al_turno)
      : std::runtime_error(cosa), partita(in_partita), mano(in_mano), turno(al_turno) {}
  std::int64_t partita, mano, turno;
};

// Plays as the options say; throws FallimentoSimulazione on the first failed check.
RisultatoSimulazione simula(const OpzioniSimulazione& opzioni);

}  // namespace gavorello
