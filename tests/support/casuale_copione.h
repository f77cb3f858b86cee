// A random generator for tests: hands out scripted values, then walks the
// given slots in order, and records how it was reset and reseeded.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "engine/casuale.h"

namespace gavorello {

class CasualeCopione final : public Casuale {
 public:
  // After the script runs out, values go round `dopo` in order (each a value in [0, 1)).
  CasualeCopione(std::deque<double> copione, std::vector<double> dopo) : copione_(std::move(copione)), dopo_(std::move(dopo)) {}

  void azzera(int seme) override { chiamate.push_back("azzera " + std::to_string(seme)); }
  void semina_da_orologio() override { chiamate.push_back("semina"); }
  double prossimo() override {
    if (chiamate.empty() || chiamate.back() != "prossimo") chiamate.emplace_back("prossimo");
    ++estrazioni;
    if (!copione_.empty()) {
      const double v = copione_.front();
      copione_.pop_front();
      return v;
    }
    if (dopo_.empty()) return 0.0;
    return dopo_[i_++ % dopo_.size()];
  }

  // "azzera N", "semina" and "prossimo" (runs of draws collapsed), in order.
  std::vector<std::string> chiamate;
  int estrazioni = 0;

 private:
  std::deque<double> copione_;
  std::vector<double> dopo_;
  std::size_t i_ = 0;
};

// The value that draws slot k of n slots numbered from `primo` (k*n+primo style draws).
inline double valore_per(int slot, int primo, int n) { return (static_cast<double>(slot - primo) + 0.5) / n; }

}  // namespace gavorello
