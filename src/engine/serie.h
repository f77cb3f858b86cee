// Fixed-size arrays indexed from a first index (normally slot 0 unused, as the
// game counts from 1). An index out of range never touches memory outside the
// array: a read gives a zero value, a write is dropped, and the event is counted
// so that tests and the simulation can insist that it never happens.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <forward_list>
#include <memory>

namespace gavorello {

// Number of out-of-range accesses since the start (or the last reset).
std::uint64_t& accessi_fuori_limite();

template <typename T, int Primo, int Ultimo>
class Serie {
  static_assert(Ultimo >= Primo);

 public:
  static constexpr int primo = Primo;
  static constexpr int ultimo = Ultimo;

  Serie() = default;
  // Copies carry the contents only: the slots handed out for out-of-range
  // accesses belong to the array they were taken from.
  Serie(const Serie& altra) : v_(altra.v_) {}
  Serie& operator=(const Serie& altra) {
    v_ = altra.v_;
    return *this;
  }
  Serie(Serie&&) noexcept = default;
  Serie& operator=(Serie&&) noexcept = default;
  ~Serie() = default;

  T& operator[](int i) {
    if (i < Primo || i > Ultimo) return fuori();
    return v_[static_cast<std::size_t>(i - Primo)];
  }
  const T& operator[](int i) const {
    if (i < Primo || i > Ultimo) return fuori();
    return v_[static_cast<std::size_t>(i - Primo)];
  }

  void riempi(const T& valore) { v_.fill(valore); }
  auto begin() { return v_.begin(); }
  auto end() { return v_.end(); }
  auto begin() const { return v_.begin(); }
  auto end() const { return v_.end(); }

  friend bool operator==(const Serie& a, const Serie& b) { return a.v_ == b.v_; }

 private:
  // Every out-of-range access gets a slot of its own holding a zero value: a
  // write to it is lost, and no later access (read or write) can change what
  // an earlier one handed out. Slots are only ever made by a fault, which is
  // counted, so they cost nothing in a sound run.
  T& fuori() const {
    ++accessi_fuori_limite();
    if (!scarti_) scarti_ = std::make_unique<std::forward_list<T>>();
    scarti_->emplace_front();
    return scarti_->front();
  }

  std::array<T, static_cast<std::size_t>(Ultimo - Primo + 1)> v_{};
  mutable std::unique_ptr<std::forward_list<T>> scarti_;
};

}  // namespace gavorello
