// Standard MIDI Files: writing our songs, and reading them back to check them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gavorello::audio {

using Byte = std::vector<std::uint8_t>;

struct EventoMidi {
  std::uint32_t tick = 0;
  Byte dati;  // status byte and data, or a meta event from 0xFF on
};

struct TracciaMidi {
  std::vector<EventoMidi> eventi;  // any order; sorted when written
};

// A type 1 file (type 0 with a single track). At the same tick, notes ending
// go before notes starting, so that a repeated note is heard twice.
Byte codifica_smf(const std::vector<TracciaMidi>& tracce, int divisione);

bool scrivi_file(const std::filesystem::path& file, const Byte& dati);

struct NotaLetta {
  int canale = 0;
  int nota = 0;
  int velocita = 0;
  double inizio_s = 0;
  double fine_s = 0;
};

struct SmfLetto {
  int formato = 0;
  int tracce = 0;
  int divisione = 0;
  std::vector<NotaLetta> note;
  double durata_s = 0;  // up to the last event of any track
};

// Nothing when the data is no well-formed file with ticks per quarter note.
std::optional<SmfLetto> leggi_smf(const Byte& dati);

}  // namespace gavorello::audio
