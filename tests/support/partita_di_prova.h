// A hand in play on the test bench: the design layout, a deck in plain order
// dealt as blocks of 13 (seat s holds positions 13(s-1)+1 .. 13s), the first
// discard and the stock, and helpers to script the user's actions.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "support/dispositivo_finto.h"
#include "support/tavolo_di_prova.h"

namespace gavorello {

struct PartitaDiProva : TavoloDiProva {
  PartitaDiProva() : PartitaDiProva(muto_onda) {}
  explicit PartitaDiProva(DispositivoMci& onda);
  // The same hand on a table of another size.
  explicit PartitaDiProva(Disposizione misure);

  // Sets up the hand in play described above.
  void in_gioco();
  // An action code from the table input, delivered while the user's turn waits.
  void azione(std::uint8_t codice, float x = 0);
  // The same, pressed on the user's card `carta` wherever it lies when the
  // action is delivered.
  void azione_sulla_carta(std::uint8_t codice, std::int16_t carta);
  // The X of the middle of the user's card at hand position `pos`.
  float x_carta(int pos) const;
  // Puts the given codes at seat 1's first hand positions, keeping every card
  // in one place: each code is taken from wherever it was, and the card it
  // displaces goes there instead.
  void dai_a_utente(std::initializer_list<std::int16_t> codici);
  // Lays the given codes as one meld at the end of row `riga`, taking them out
  // of the hands that hold them (the hands close up).
  void metti_in_riga(int riga, const std::vector<std::int16_t>& codici);
};

}  // namespace gavorello
