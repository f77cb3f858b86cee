// The two sound devices on SDL2_mixer: the short sounds as chunks on mixer
// channels, the songs as MIDI music through the General MIDI soundfont.
// Both open the audio output the first time they play; without an audio
// device, a soundfont or the file asked for they stay silent, with no message.
//
// The output is open only while something plays: once every sound and song
// has ended it closes after a short rest, and the next play opens it again.
// SDL's audio thread wakes at every buffer while the output is open, paused
// or not, so a game waiting for its player would otherwise never sleep. The
// memory a song took goes back to the system when the output closes after it,
// and a song leaves no thread behind.
#pragma once

#include <chrono>
#include <memory>

#include "sound/dispositivi.h"

namespace gavorello {

// How long the output stays open once everything has fallen silent: through
// a deal and the computer seats' turns it stays open, a few seconds into the
// player's turn it is closed.
inline constexpr std::chrono::milliseconds RIPOSO_AUDIO{2000};

// Wave device. Each "Play" starts the opened sound from its beginning on a
// free channel, so a sound still playing goes on; "Close" (and the next
// "Open") lets a sound that is playing end by itself. The file is read at
// the first "Play" after its "Open", so loading with the sound off costs
// nothing.
std::unique_ptr<DispositivoMci> crea_onda_sdl();

// Sequencer. A song that plays to its end reports 1; one stopped by "Close"
// or "Open" reports 4, one replaced by a new "Play" 2. A "Play" with no song
// that can be read reports 8, and so does a song that ends before a quarter
// of a second of it has played (the synthesiser takes any file, even an
// empty one, and ends it at once). The report comes from the audio thread (or
// from inside the command that stopped the song): the receiver must only
// queue it.
std::unique_ptr<DispositivoMci> crea_sequencer_sdl();

// Whether the audio output is open now (for tests and measures).
bool uscita_audio_aperta();

}  // namespace gavorello
