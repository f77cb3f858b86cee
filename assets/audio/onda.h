// Synthesised sounds and the WAV files that hold them (16-bit PCM, mono).
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace gavorello::audio {

inline constexpr int FREQUENZA_CAMPIONI = 44100;

using Campioni = std::vector<std::int16_t>;

// A card slid off the deck and snapped onto the table: about 0.2 s.
Campioni fruscio_carta();

// The tie signal: three soft bell notes rising, about 1.1 s.
Campioni segnale_pareggio();

// Writes a mono 16-bit PCM WAV file; false when it cannot be written.
bool scrivi_wav(const std::filesystem::path& file, const Campioni& campioni, int frequenza = FREQUENZA_CAMPIONI);

// Peak and RMS level in dB below full scale, for checking what we make.
struct Livelli {
  double picco_db = 0;
  double rms_db = 0;
  double durata_s = 0;
};
Livelli misura(const Campioni& campioni, int frequenza = FREQUENZA_CAMPIONI);

}  // namespace gavorello::audio
