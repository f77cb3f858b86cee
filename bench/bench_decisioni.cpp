// Benchmarks of the game's hot paths, headless: one whole hand, the computer
// seats' three decisions on hands taken from real play, and the user's meld
// check on a full row. The decisions change the table, so every iteration
// works on a fresh copy of its table; BM_CopiaStato times that copy alone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/casuale.h"
#include "engine/gioco.h"
#include "engine/mano.h"
#include "engine/regole.h"
#include "engine/stato.h"
#include "players/decisioni.h"
#include "players/turno_computer.h"
#include "sim/simulatore.h"
#include "sim/toolkit_simulato.h"
#include "sound/dispositivo_muto.h"
#include "window/form1.h"

namespace gavorello {
namespace {

// A table on the virtual-time toolkit, at the design layout.
struct Banco {
  StatoTavolo st;
  ToolkitSimulato tk;
  CasualeStandard rng{[n = std::uint64_t{7}]() mutable { return n += 1000; }};
  DispositivoMuto onda, sequencer;
  Gioco g{st, tk, rng, onda, sequencer, {}};
  Form1 form{g};  // the pause timer's ticks reach the game through it
  Banco() {
    g.passi = passi_del_gioco(g);
    tk.collega(&form);
    st.fattore_velocita = 1.5F;
    st.fattore_carte = 1.0F;
    st.centro_x = 400;
    st.centro_y = 300;
    st.larghezza_carta = 60;
    st.altezza_carta = 94.2505F;
    st.divisore_passo = 3;
    for (int s = 1; s <= 4; ++s) st.nomi[s] = "P" + std::to_string(s);
  }
};

// Tables at the start of computer turns, from hands the computer seats play
// among themselves.
const std::vector<StatoTavolo>& tavoli_di_gioco() {
  static const std::vector<StatoTavolo> tavoli = [] {
    std::vector<StatoTavolo> v;
    Banco b;
    for (int mano = 0; mano < 20; ++mano) {
      b.st.cartaro = static_cast<std::uint8_t>(mano % 4 + 1);
      Gioco_Imposta(b.g);
      daicarte(b.g);
      for (int turno = 0; turno < 60; ++turno) {
        const auto posto = static_cast<std::uint8_t>(turno % 3 + 2);
        b.st.turno = posto;
        v.push_back(b.st);
        Gioco2(b.g, posto);
        if (b.st.ncarte[posto] == 0) break;
      }
    }
    return v;
  }();
  return tavoli;
}

void BM_CopiaStato(benchmark::State& state) {
  const auto& tavoli = tavoli_di_gioco();
  Banco b;
  std::size_t i = 0;
  for (auto _ : state) {
    b.st = tavoli[i++ % tavoli.size()];
    benchmark::DoNotOptimize(b.st.ncarte[1]);
  }
}
BENCHMARK(BM_CopiaStato);

void BM_DecidoCalata(benchmark::State& state) {
  const auto& tavoli = tavoli_di_gioco();
  Banco b;
  std::size_t i = 0;
  for (auto _ : state) {
    b.st = tavoli[i++ % tavoli.size()];
    const std::uint8_t trn = b.st.turno;
    b.st.fonte_pescata = 0;
    b.st.pescato = FALSO;
    b.st.schema_iniziale = b.st.schema[trn];
    decido_calata(b.g, trn);
    benchmark::DoNotOptimize(b.st.fonte_pescata);
  }
}
BENCHMARK(BM_DecidoCalata);

void BM_ProvoAttacco(benchmark::State& state) {
  const auto& tavoli = tavoli_di_gioco();
  Banco b;
  std::size_t i = 0;
  for (auto _ : state) {
    b.st = tavoli[i++ % tavoli.size()];
    const std::uint8_t trn = b.st.turno;
    // The trial card in the hand, as the turn holds it before its passes.
    b.st.pescato = FALSO;
    b.st.ncarte[trn] = static_cast<std::uint8_t>(b.st.ncarte[trn] + 1);
    b.st.carte[trn][b.st.ncarte[trn]] = b.st.pozzo[b.st.npozzo];
    aggiorno_schema(b.st, trn);
    Provo_Attacco(b.g, trn, trn);
    Provo_Attacco(b.g, trn, compagno_di(trn));
    benchmark::DoNotOptimize(b.st.ntavolo[trn]);
  }
}
BENCHMARK(BM_ProvoAttacco);

void BM_ScartoCarta(benchmark::State& state) {
  const auto& tavoli = tavoli_di_gioco();
  Banco b;
  std::size_t i = 0;
  for (auto _ : state) {
    b.st = tavoli[i++ % tavoli.size()];
    const std::uint8_t trn = b.st.turno;
    aggiorno_schema(b.st, trn);
    if (b.st.ncarte[trn] == 0 || b.st.npozzo >= MAX_POZZO) continue;
    scarto_carta(b.g, trn);
    benchmark::DoNotOptimize(b.st.npozzo);
  }
}
BENCHMARK(BM_ScartoCarta);

// The user's own row full: five runs of four (25 positions) and a new run of
// four at its end (30 in all), checked, ordered and tested pair by pair.
void BM_ControlloCalataRigaPiena(benchmark::State& state) {
  Banco b;
  StatoTavolo pieno = b.st;
  int pos = 0;
  // A 2 3 4 of hearts, diamonds, clubs, spades, and of hearts of the other
  // deck: no two of them continue each other.
  for (const int inizio : {1, 14, 27, 40, 53}) {
    for (int k = 0; k < 4; ++k) pieno.tavolo[1][++pos] = static_cast<std::int16_t>(inizio + k);
    pieno.tavolo[1][++pos] = FINE_COMBINAZIONE;
  }
  // The new meld as the hand gave it: 8 7 9 10 of spades of the other deck.
  for (const int c : {99, 98, 100, 101}) pieno.tavolo[1][++pos] = static_cast<std::int16_t>(c);
  pieno.tavolo[1][++pos] = FINE_COMBINAZIONE;
  pieno.ntavolo[1] = static_cast<std::uint8_t>(pos);
  pieno.nselezionate = 4;
  b.st = pieno;
  controllo_calata(b.st, 1, 300);
  if (pos != MAX_TAVOLO || b.st.esito_calata != VERO) state.SkipWithError("the full row is not accepted");
  for (auto _ : state) {
    b.st = pieno;
    controllo_calata(b.st, 1, 300);
    benchmark::DoNotOptimize(b.st.esito_calata);
  }
}
BENCHMARK(BM_ControlloCalataRigaPiena);

// A whole hand of the game loop, seat 1 played through presses by the simple
// player, on virtual time; each iteration another seed.
void BM_ManoIntera(benchmark::State& state) {
  std::uint64_t seme = 1;
  for (auto _ : state) {
    OpzioniSimulazione o;
    o.mani = 1;
    o.seme = seme++;
    const RisultatoSimulazione r = simula(o);
    benchmark::DoNotOptimize(r.turni);
  }
}
BENCHMARK(BM_ManoIntera);

}  // namespace
}  // namespace gavorello

BENCHMARK_MAIN();
