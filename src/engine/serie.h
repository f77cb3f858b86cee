// Fixed-size arrays indexed from a first index (normally slot 0 unused, as the
// game counts from 1). An index out of range never touches memory outside the
// array: a read gives a zero value, a write is dropped, and the event is counted
// so that tests and the simulation can insist that it never happens.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace gavorello {

// Number of out-of-range accesses since the start (or the last reset).
std::uint64_t& accessi_fuori_limite();

template <typename T, int Primo, int Ultimo>
class Serie {
  static_assert(Ultimo >= Primo);

 public:
  static constexpr int primo = Primo;
  static constexpr int ultimo = Ultimo;

  T& operator[](int i) {
    if (i < Primo || i > Ultimo) return fuori();
    return v_[static_cast<std::size_t>(i - Primo)];
  }
  const T& operator[](int i) const {
    if (i < Primo || i > Ultimo) return const_cast<Serie*>(this)->fuori();
    return v_[static_cast<std::size_t>(i - Primo)];
  }

  void riempi(const T& valore) { v_.fill(valore); }
  auto begin() { return v_.begin(); }
  auto end() { return v_.end(); }
  auto begin() const { return v_.begin(); }
  auto end() const { return v_.end(); }

  friend bool operator==(const Serie&, const Serie&) = default;

 private:
  T& fuori() {
    ++accessi_fuori_limite();
    scarto_ = T{};
    return scarto_;
  }

  std::array<T, static_cast<std::size_t>(Ultimo - Primo + 1)> v_{};
  T scarto_{};
};

}  // namespace gavorello
