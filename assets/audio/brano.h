// Our songs are written as note lists (files *.brano in assets/music): a few
// settings, sections of melody and chords, and the form that strings the
// sections together. This turns such a list into a General MIDI file with a
// simple accompaniment made from the chords.
//
//   titolo Santa Lucia
//   tempo 138              quarter notes per minute
//   misura 3/8             the bar; 3/8 and 3/4 waltz, 6/8 two beats of three, 2/4 and 4/4 march
//   melodia 73 100 64      GM program (0-127), channel volume, pan
//   accordi 24 62 44       the chords on the off-beats
//   basso 32 80 80         the bass on the beats
//   tamburello 40          optional: a tambourine on the quavers, at this velocity
//   sezione A              starts a section; its lines follow
//   m G4/8. G4/16 C5/8 |   melody: note name and octave (C4 = middle C), "/" and the
//                          length (1 2 4 8 16, "." dotted); without a length the last
//                          one again; R a rest; "~" ties into the next note; "|" a bar line
//   a C | G7 | Am/4. Dm |  chords: root, then m 7 m7 dim 6; a length, or up to the next bar line
//   forma intro A A B fine
//   # a comment, to the end of the line
//
// Every bar line must fall on the bar, and a section's melody and chords must
// both fill whole bars: a slip in the writing stops the build with its line.
#pragma once

#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio/midi.h"

namespace gavorello::audio {

inline constexpr int DIVISIONE = 480;  // ticks per quarter note

struct ErroreBrano : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Brano {
  std::string titolo;
  std::vector<TracciaMidi> tracce;
  double durata_s = 0;  // to the end of the last note
};

// Throws ErroreBrano naming `nome` and the line.
Brano leggi_brano(std::istream& testo, const std::string& nome);

}  // namespace gavorello::audio
