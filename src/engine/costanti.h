// Constants shared by the whole game: card codes, action codes, colours, sizes.
#pragma once

#include <cstdint>

namespace gavorello {

// A flag is a 16-bit integer holding 0 (false) or -1 (true).
using Flag = std::int16_t;
inline constexpr Flag VERO = -1;
inline constexpr Flag FALSO = 0;

// Card codes: 1..52 deck A, 53..104 deck B; 0 is "no card".
inline constexpr int CARTE_MAZZO = 104;
inline constexpr int CARTE_PER_MAZZO = 52;
inline constexpr std::int16_t SEGNO_SELEZIONE = 1000;  // added to a selected card of seat 1
inline constexpr std::int16_t FINE_COMBINAZIONE = 1000;  // closes every meld in a meld row

// Fixed sizes of the table.
inline constexpr int POSTI = 4;              // seats 1..4
inline constexpr int MAX_CARTE_MANO = 14;    // 13 dealt plus one drawn
inline constexpr int MAX_TAVOLO = 30;        // positions of a meld row (one more while an attach works)
inline constexpr int MAX_POZZO = 52;         // discard pile
inline constexpr int MAX_MANI = 10;          // hands the score table shows
inline constexpr int LUNGHEZZA_SCHEMA = 52;  // one character per face

inline constexpr std::int16_t PUNTI_VITTORIA = 1500;
inline constexpr std::uint8_t MUSICA_SEQUENZIALE = 101;

// Action codes from the mouse to the game.
inline constexpr std::uint8_t NESSUNA_AZIONE = 0;
inline constexpr std::uint8_t PESCA_POZZO = 1;
inline constexpr std::uint8_t PESCA_TALLONE = 2;
inline constexpr std::uint8_t SELEZIONA = 3;
inline constexpr std::uint8_t CALA_PROPRIE = 4;
inline constexpr std::uint8_t CALA_COMPAGNO = 5;
inline constexpr std::uint8_t SCARTA = 6;
inline constexpr std::uint8_t ATTESA_MAZZO = 7;
inline constexpr std::uint8_t NOMI_CONFERMATI = 8;

// Draw sources of a computer seat.
inline constexpr std::uint8_t FONTE_POZZO = 1;
inline constexpr std::uint8_t FONTE_TALLONE = 2;

// The logical drawing space.
inline constexpr float LARGHEZZA_LOGICA = 800.0F;
inline constexpr float ALTEZZA_LOGICA = 600.0F;

struct Colore {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend constexpr bool operator==(Colore, Colore) = default;
};

inline constexpr Colore VERDE_TAVOLO{0, 112, 0};
inline constexpr Colore VERDE_NOMI{0, 192, 0};
inline constexpr Colore BIANCO{255, 255, 255};
inline constexpr Colore NERO{0, 0, 0};
inline constexpr Colore ARGENTO{192, 192, 192};
inline constexpr Colore BLU{0, 0, 255};
inline constexpr Colore GIALLO_CHIARO{255, 255, 192};
inline constexpr Colore GIALLO{255, 255, 0};

}  // namespace gavorello
