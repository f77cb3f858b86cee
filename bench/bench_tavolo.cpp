// Painting a whole table through the real window services, offscreen, at
// 1920 x 1050: the clearing, the user's fourteen cards, three hands of backs,
// the two piles, four full meld rows and the names; and the same table painted
// again from the kept list of operations after a resize, and until it is sharp
// again at a size never shown. Card pictures are rendered before timing
// starts, as they are in play.
//
//   bench_tavolo [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QSize>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/carte.h"
#include "engine/casuale.h"
#include "engine/gioco.h"
#include "engine/stato.h"
#include "sound/dispositivo_muto.h"
#include "window/pittura.h"
#include "window/qt/qt_toolkit.h"
#include "window/righe.h"

namespace gavorello {
namespace {

void servi() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

struct Tavolo {
  explicit Tavolo(QSize client) {
    tk.finestra().show();
    servi();
    tk.ridimensiona_client(client);
    tk.imposta_scala(LARGHEZZA_LOGICA, ALTEZZA_LOGICA);
    st.centro_x = 400;
    st.centro_y = 300;
    st.larghezza_carta = 60;
    st.altezza_carta = 94.2505F;
    st.divisore_passo = 3;
    st.nomi[1] = "TU";
    st.nomi[2] = "OVEST";
    st.nomi[3] = "NORD";
    st.nomi[4] = "EST";
    st.turno = 2;
    for (int posto = 1; posto <= 4; ++posto) {
      st.ncarte[posto] = 14;
      for (int i = 1; i <= 14; ++i) st.carte[posto][i] = static_cast<std::int16_t>((posto * 17 + i * 7) % 104 + 1);
      // A full row: six melds of four cards, each followed by its end mark.
      for (int c = 1; c <= MAX_TAVOLO; ++c) {
        st.tavolo[posto][c] =
            c % 5 == 0 ? FINE_COMBINAZIONE : static_cast<std::int16_t>((posto * 13 + c * 3) % 104 + 1);
      }
      st.ntavolo[posto] = MAX_TAVOLO;
    }
    st.carte[1][3] = static_cast<std::int16_t>(st.carte[1][3] + SEGNO_SELEZIONE);
  }

  void dipingi() {
    tk.imposta_colore_sfondo(VERDE_TAVOLO);
    ridisegno_carte(g);
    for (std::uint8_t s = 2; s <= 4; ++s) ridisegno_dorsi(g, s);
    for (std::uint8_t s = 1; s <= 4; ++s) calo_carte(g, s);
    const float H = st.altezza_carta;
    tk.dipingi(Archivio::carta, 41, 340, 300 - H / 2, 60, H);
    tk.dipingi(Archivio::dorsov, 1, 400, 300 - H / 2, 60, H);
    Posiziona_Players(g);
  }

  // Paints once and waits for the workers to render the rest of the deck.
  void scalda() {
    dipingi();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    dipingi();
  }

  StatoTavolo st;
  QtToolkit tk;
  CasualeStandard rng;
  DispositivoMuto onda, sequencer;
  Gioco g{st, tk, rng, onda, sequencer, std::filesystem::temp_directory_path()};
};

void BM_TavoloIntero(benchmark::State& state) {
  Tavolo t(QSize(1920, 1050));
  t.scalda();
  for (auto _ : state) {
    t.dipingi();
    benchmark::DoNotOptimize(t.tk.elenco_disegni().operazioni().data());
  }
  state.counters["operazioni"] = static_cast<double>(t.tk.elenco_disegni().operazioni().size());
}
BENCHMARK(BM_TavoloIntero)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A resize back and forth between two sizes whose pictures are both rendered:
// each one paints the whole kept table again into a new picture.
void BM_TavoloRidipintoDopoRidimensionamento(benchmark::State& state) {
  Tavolo t(QSize(1600, 900));
  t.scalda();
  t.tk.ridimensiona_client(QSize(1920, 1050));
  t.scalda();
  bool grande = false;
  for (auto _ : state) {
    grande = !grande;
    t.tk.ridimensiona_client(grande ? QSize(1600, 900) : QSize(1920, 1050));
    benchmark::DoNotOptimize(t.tk.immagine_tavolo().constBits());
  }
}
BENCHMARK(BM_TavoloRidipintoDopoRidimensionamento)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A resize to a size never shown before: the pictures of the new size are
// rendered while the table is painted again.
void BM_TavoloRidipintoAUnaMisuraNuova(benchmark::State& state) {
  Tavolo t(QSize(1600, 900));
  t.scalda();
  int passo = 0;
  for (auto _ : state) {
    ++passo;
    t.tk.ridimensiona_client(QSize(1600 + 37 * passo, 900 + 23 * passo));
    benchmark::DoNotOptimize(t.tk.immagine_tavolo().constBits());
  }
}
BENCHMARK(BM_TavoloRidipintoAUnaMisuraNuova)->Unit(benchmark::kMillisecond)->Iterations(8);

// The same, until the table is sharp again: every picture rendered at the new
// size and the table painted with them, as the window does while the game waits.
void BM_TavoloNitidoAUnaMisuraNuova(benchmark::State& state) {
  Tavolo t(QSize(1600, 900));
  t.scalda();
  int passo = 0;
  for (auto _ : state) {
    ++passo;
    t.tk.ridimensiona_client(QSize(1600 + 37 * passo, 900 + 23 * passo));
    while (t.tk.tavolo_provvisorio()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    benchmark::DoNotOptimize(t.tk.immagine_tavolo().constBits());
  }
}
BENCHMARK(BM_TavoloNitidoAUnaMisuraNuova)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace
}  // namespace gavorello

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
