// The two sound devices on SDL2_mixer: the short sounds as chunks on mixer
// channels, the songs as MIDI music through the General MIDI soundfont.
// Both open the audio output the first time they need it; without an audio
// device, a soundfont or the file asked for they stay silent, with no message.
#pragma once

#include <memory>

#include "sound/dispositivi.h"

namespace gavorello {

// Wave device. Each "Play" starts the loaded sound from its beginning on a
// free channel, so a sound still playing goes on; "Close" (and the next
// "Open") lets a sound that is playing end by itself.
std::unique_ptr<DispositivoMci> crea_onda_sdl();

// Sequencer. A song that plays to its end reports 1; one stopped by "Close"
// or "Open" reports 4, one replaced by a new "Play" 2, a "Play" with no song
// loaded 8. The report comes from the audio thread (or from inside the
// command that stopped the song): the receiver must only queue it.
std::unique_ptr<DispositivoMci> crea_sequencer_sdl();

}  // namespace gavorello
