// A simple player for seat 1, for the simulation and the monkey test: it reads
// the table and answers each wait of the user's turn with the window events a
// person would make (mouse moves and presses at computed places): it draws,
// selects, lays new melds and attaches single cards in both rows, now and then
// tries a lay the rules refuse (and checks that nothing changed), and discards.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "window/toolkit.h"

namespace gavorello {

struct StatoTavolo;

class GiocatoreAutomatico {
 public:
  GiocatoreAutomatico(StatoTavolo& st, std::uint64_t seme);
  ~GiocatoreAutomatico();
  GiocatoreAutomatico(const GiocatoreAutomatico&) = delete;
  GiocatoreAutomatico& operator=(const GiocatoreAutomatico&) = delete;

  // The next event while the user's turn waits; `turno` tells one turn from
  // the next. Throws std::logic_error when the turn does not end, or when a
  // lay the rules refuse changed the table.
  std::function<void(GestoreEventi&)> prossimo_evento(std::int64_t turno);

  std::int64_t calate_rifiutate_provate() const;
  // Off where other events may change the table between a refused lay and
  // its check (the monkey test).
  void prova_calate_rifiutate(bool si);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace gavorello
