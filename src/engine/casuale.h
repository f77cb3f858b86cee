// The pseudo-random generator behind the shuffles: reset to a fixed state,
// reseed from the clock, draw values in [0, 1).
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace gavorello {

class Casuale {
 public:
  virtual ~Casuale() = default;
  // Puts the generator in the fixed state that a negative seed selects.
  virtual void azzera(int seme) = 0;
  // Reseeds from the clock reading.
  virtual void semina_da_orologio() = 0;
  // Next value, uniform in [0, 1).
  virtual double prossimo() = 0;
};

// The game's generator. The clock is a parameter so that tests can fix the
// readings and replay a game.
class CasualeStandard final : public Casuale {
 public:
  using Orologio = std::function<std::uint64_t()>;
  CasualeStandard();
  explicit CasualeStandard(Orologio orologio);

  void azzera(int seme) override;
  void semina_da_orologio() override;
  double prossimo() override;

 private:
  Orologio orologio_;
  std::uint64_t stato_seme_ = 0;
  std::mt19937_64 motore_;
};

// Clock readings for tests: hands out the given readings one per reseed,
// then keeps counting up from the last one.
CasualeStandard::Orologio orologio_fisso(std::vector<std::uint64_t> letture);

}  // namespace gavorello
