// gavorello-sim: plays hands or whole games headless and checks every turn.
//
//   gavorello-sim --hands N --seed S [--folder DIR] [--trace FILE]
//   gavorello-sim --games N --seed S [--folder DIR] [--trace FILE]
//   gavorello-sim --game G --seed S [...]        replays game G of seed S alone
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "sim/simulatore.h"

namespace {

// Returns 2, the exit status for bad arguments, so every parse failure in main can simply return
// this call.
int uso() {
  std::fprintf(stderr,
               "usage: gavorello-sim (--hands N | --games N | --game G) --seed S [--folder DIR] [--trace FILE]\n");
  return 2;
}

// Accepts a value only when from_chars succeeds and consumes the whole text, so "12x", an empty
// string or an out-of-range number fail; the target type decides the range, so "-1" fails for the
// unsigned seed.
template <typename T>
bool numero(const char* testo, T& valore) {
  const std::string_view s(testo);
  const auto [fine, errore] = std::from_chars(s.data(), s.data() + s.size(), valore);
  return errore == std::errc{} && fine == s.data() + s.size();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace gavorello;
  OpzioniSimulazione o;
  bool seme = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a(argv[i]);
    // Every option takes a value, so a final option with none is a usage error; the value is then
    // consumed by advancing i.
    if (i + 1 >= argc) return uso();
    const char* v = argv[++i];
    if (a == "--hands") {
      if (!numero(v, o.mani) || o.mani < 1) return uso();
    } else if (a == "--games") {
      if (!numero(v, o.partite) || o.partite < 1) return uso();
    } else if (a == "--game") {
      std::int64_t g = 0;
      // Parsed into a local because sola_partita is an optional, and game numbers start at 1.
      if (!numero(v, g) || g < 1) return uso();
      o.sola_partita = g;
    } else if (a == "--seed") {
      if (!numero(v, o.seme)) return uso();
      seme = true;
    } else if (a == "--folder") {
      o.cartella = v;
    } else if (a == "--trace") {
      o.traccia = v;
    } else {
      return uso();
    }
  }
  // Exactly one mode must be chosen; since mani and partite default to 0, "--hands 5 --games 2"
  // gives 2 and no mode gives 0, both rejected, as is a missing --seed.
  const int modi = (o.mani > 0) + (o.partite > 0) + (o.sola_partita.has_value());
  if (!seme || modi != 1) return uso();

  try {
    const RisultatoSimulazione r = simula(o);
    // Guards against a zero elapsed time, which would divide by zero.
    const double al_secondo = r.secondi > 0 ? static_cast<double>(r.mani) / r.secondi : 0.0;
    // Reached only when simula returned without throwing, so cards_conserved=yes means no check
    // failed.
    std::printf("games=%lld hands=%lld dead_hands=%lld stopped_hands=%lld turns=%lld cards_conserved=yes play=%016llx "
                "hands_per_second=%.0f\n",
                static_cast<long long>(r.partite), static_cast<long long>(r.mani),
                static_cast<long long>(r.mani_morte), static_cast<long long>(r.mani_ferme),
                static_cast<long long>(r.turni),
                static_cast<unsigned long long>(r.firma_gioco), al_secondo);
  } catch (const FallimentoSimulazione& f) {
    std::fprintf(stderr, "FAILED in game %lld, hand %lld, turn %lld: %s\n", static_cast<long long>(f.partita),
                 static_cast<long long>(f.mano), static_cast<long long>(f.turno), f.what());
    // The failing game number and the seed are enough to rerun that game alone, since each game's
    // random streams depend only on these two.
    std::fprintf(stderr, "replay: gavorello-sim --game %lld --seed %llu\n", static_cast<long long>(f.partita),
                 static_cast<unsigned long long>(o.seme));
    std::printf("cards_conserved=no\n");
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gavorello-sim: %s\n", e.what());
    return 1;
  }
  return 0;
}
