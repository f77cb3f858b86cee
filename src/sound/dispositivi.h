// The two sound devices the game drives: a wave device for the short sounds and
// a sequencer for the songs. Each is opened on a file by name, played, closed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace gavorello {

enum class ComandoMci { Open, Play, Close };

// Completion codes of a play, as the sequencer reports them.
inline constexpr std::int16_t MCI_SUCCESSFUL = 1;
inline constexpr std::int16_t MCI_SUPERSEDED = 2;
inline constexpr std::int16_t MCI_ABORTED = 4;
inline constexpr std::int16_t MCI_FAILURE = 8;

class DispositivoMci {
 public:
  virtual ~DispositivoMci() = default;
  // The file the next "Open" opens.
  virtual void imposta_file(const std::string& percorso) = 0;
  // A failing command (no device, missing file) is silently ignored.
  virtual void comando(ComandoMci c) = 0;
  // Start position of the next play, in milliseconds from the beginning.
  virtual void imposta_da(long posizione) = 0;
  // Every "Play" starts a play of its own, numbered 1, 2, 3 ...; this is the
  // number of the last one started (0 before any).
  virtual std::uint32_t riproduzione() const = 0;
  // Called when a play ends, with its completion code and the number of the
  // play it ends; may come from another thread, so the receiver must only
  // queue it. By the time it is handled another play may have started.
  virtual void alla_fine(std::function<void(std::int16_t codice, std::uint32_t riproduzione)> notifica) = 0;
};

}  // namespace gavorello
