// The one table-state object: every field that more than one operation reads
// or writes. Arrays count from 1; slot 0 of seat and partnership arrays stays
// empty (the names count from 1 only).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/costanti.h"
#include "engine/serie.h"

namespace gavorello {

template <typename T>
using PerPosto = Serie<T, 0, POSTI>;  // seats 1..4
template <typename T>
using PerCoppia = Serie<T, 0, 2>;  // partnerships 1..2

using Mano = Serie<std::int16_t, 0, MAX_CARTE_MANO>;
// A meld row holds at most MAX_TAVOLO positions between operations. One more
// is room for an attach at work: the card goes in as a one-card meld (card and
// separator) before the rules take one position back, so a row of 29
// positions still takes a card.
using Riga = Serie<std::int16_t, 0, MAX_TAVOLO + 1>;

// One partnership's column of the score sheet, hands counted from 1. It grows
// with the game, so every hand has its cell however long the game goes on; a
// hand not played yet reads 0. Hand 0 and below are no hand (a counted fault).
class FoglioPunti {
 public:
  std::int16_t& operator[](int mano) {
    if (mano < 1) {
      ++accessi_fuori_limite();
      scarto_ = 0;
      return scarto_;
    }
    if (static_cast<std::size_t>(mano) > v_.size()) v_.resize(static_cast<std::size_t>(mano), 0);
    return v_[static_cast<std::size_t>(mano) - 1];
  }
  std::int16_t operator[](int mano) const {
    if (mano < 1) {
      ++accessi_fuori_limite();
      return 0;
    }
    return static_cast<std::size_t>(mano) <= v_.size() ? v_[static_cast<std::size_t>(mano) - 1] : std::int16_t{0};
  }
  // The last hand that has a cell (0 for an empty sheet).
  int mani() const { return static_cast<int>(v_.size()); }
  void svuota() { v_.clear(); }

 private:
  std::vector<std::int16_t> v_;
  std::int16_t scarto_ = 0;
};

struct StatoTavolo {
  // Hands and patterns.
  PerPosto<Mano> carte;
  PerPosto<std::uint8_t> ncarte;
  PerPosto<std::string> schema;  // 52 characters, "*" where the seat holds that face

  // Deck, stock and discard pile.
  Serie<std::int16_t, 0, CARTE_MAZZO> mazzo;
  // The deck exactly as the last hand was dealt from it. A reshuffle rewrites
  // mazzo(53..104) with the pile, so mazzo then holds some codes twice; the
  // options file and a replayed hand take the deal from here instead.
  Serie<std::int16_t, 0, CARTE_MAZZO> mazzo_dato;
  std::int16_t cima_tallone = 0;
  Serie<std::int16_t, 0, MAX_POZZO> pozzo;
  std::int16_t npozzo = 0;

  // Meld rows.
  PerPosto<Riga> tavolo;
  PerPosto<std::uint8_t> ntavolo;
  // Kept by the painting, not by the rules: the position of the last card the
  // strip of seat 1 or 3 showed when it was last painted (0 = none). A strip is
  // painted over its old picture, so one that got shorter must clear what its
  // old last card leaves beyond the new end. Forgotten once the row is empty.
  PerPosto<std::uint8_t> ultima_carta_dipinta;

  // Turn, dealer and handshake with the window.
  std::uint8_t turno = 0;
  std::uint8_t cartaro = 0;
  std::uint8_t azione = 0;
  float x_clic = 0;
  // Beside x_clic, for a press on the user's hand: the position of the card
  // painted uppermost under it (a raised card's top, the whole face of the
  // last card), 0 when the press named none.
  std::uint8_t carta_clic = 0;
  Flag pescato = FALSO;
  std::int16_t nselezionate = 0;
  Flag esito_calata = FALSO;
  std::int16_t pos_ultima = 0;
  std::uint8_t fonte_pescata = 0;
  std::string schema_iniziale;
  std::uint8_t carta_scelta = 0;
  std::int16_t indice_scelta = 0;
  PerPosto<std::uint8_t> valori_scelta;
  Flag cliccato = FALSO;
  Flag continua = FALSO;
  Flag tempo_scaduto = FALSO;
  // Beside the handshake, kept for the window: whether the user's turn is
  // waiting for an action (the hint "PESCARE" is printed only then); where the
  // hint lies once printed, so that the user's draw can erase it; and whether
  // a dealt hand is on the table (a names confirmation then repaints it).
  bool attesa_utente = false;
  bool pescare_mostrato = false;
  float pescare_x1 = 0, pescare_y1 = 0, pescare_x2 = 0, pescare_y2 = 0;
  bool mano_in_corso = false;
  // The hand is over and the computer hands lie face up (until the next deal).
  bool mano_scoperta = false;

  // Scores.
  PerCoppia<FoglioPunti> punti;  // punti[partnership][hand]
  PerCoppia<std::int16_t> totale;
  std::uint16_t nmano = 0;  // wider than a byte: the sheet has no last hand

  // Options held in memory.
  std::uint8_t indice_velocita = 0;
  float fattore_velocita = 0;
  std::uint8_t fruscio_attivo = 0;
  std::uint8_t canzone_corrente = 0;
  float fattore_carte = 0;
  Serie<std::string, 1, POSTI> nomi;
  Serie<std::string, 1, 2> nomi_coppie;
  Flag mano_salvata = FALSO;
  // What the options file keeps from its reading to write the file back: the
  // card-size factor's digits as read (empty when a default took its place),
  // and whether the file found at start-up is the player's to keep (it could
  // not be read, or is read-only), so that the game never saves over it.
  std::string testo_fattore_carte;
  Flag file_opzioni_protetto = FALSO;

  // Layout values, fixed once when the window is first activated.
  float centro_x = 0;
  float centro_y = 0;
  float larghezza_carta = 0;
  float altezza_carta = 0;
  std::int16_t divisore_passo = 0;
};

// The seat after `posto`, 4 wrapping to 1.
constexpr std::uint8_t posto_dopo(int posto) { return static_cast<std::uint8_t>(posto >= POSTI ? 1 : posto + 1); }

}  // namespace gavorello
