/*
 * Encodes tracks of timed MIDI events into a Standard MIDI File, and decodes such a file back into
 * notes timed in seconds. Writing sorts each track by tick and, within a tick, by rango, then
 * stores delta times as variable-length numbers and adds an end-of-track event if one is missing.
 * Reading walks every chunk with Lettore, a cursor that reports failure instead of passing its
 * end. It pairs note-ons with their note-offs and gathers the tempo changes of all tracks into one
 * map, which turns ticks into seconds at the end.
 */
#include "audio/midi.h"

#include <algorithm>
#include <fstream>
#include <map>

namespace gavorello::audio {

namespace {

// Appends the low `byte` bytes of v, most significant first: v 6 with 4 bytes gives 00 00 00 06.
void be(Byte& b, std::uint32_t v, int byte) {
  for (int k = byte - 1; k >= 0; --k) b.push_back(static_cast<std::uint8_t>((v >> (8 * k)) & 0xFF));
}

// Writes v as a variable-length number: seven bits per byte, with the top bit set on all but the
// last. Groups are collected low first and then reversed, so 200 becomes 81 48 and 0 becomes a
// single 00.
void vlq(Byte& b, std::uint32_t v) {
  Byte inverso;
  inverso.push_back(static_cast<std::uint8_t>(v & 0x7F));
  while ((v >>= 7) != 0) inverso.push_back(static_cast<std::uint8_t>(0x80 | (v & 0x7F)));
  b.insert(b.end(), inverso.rbegin(), inverso.rend());
}

// Order at the same tick: meta and controllers first, then notes ending, then notes starting.
int rango(const EventoMidi& e) {
  // Empty data ranks with the meta events.
  if (e.dati.empty()) return 0;
  const int tipo = e.dati[0] & 0xF0;
  // End-of-track goes after everything else at its tick; other meta events go first.
  if (e.dati[0] == 0xFF) return e.dati.size() > 1 && e.dati[1] == 0x2F ? 4 : 0;
  // A note-on with velocity zero counts as a note ending.
  if (tipo == 0x80 || (tipo == 0x90 && e.dati.size() > 2 && e.dati[2] == 0)) return 2;
  if (tipo == 0x90) return 3;
  return 1;
}

// A read cursor over [inizio, fine) of a byte buffer, with the end clamped to the buffer size. It
// holds a reference, so the buffer must outlive it.
class Lettore {
 public:
  explicit Lettore(const Byte& d, std::size_t inizio = 0, std::size_t fine = SIZE_MAX)
      : d_(d), p_(inizio), fine_(std::min(fine, d.size())) {}
  bool finito() const { return p_ >= fine_; }
  std::size_t posizione() const { return p_; }
  std::optional<std::uint32_t> be(int byte) {
    if (p_ + static_cast<std::size_t>(byte) > fine_) return std::nullopt;
    std::uint32_t v = 0;
    for (int k = 0; k < byte; ++k) v = (v << 8) | d_[p_++];
    return v;
  }
  // Reads at most four bytes of a variable-length number; a fourth byte with its top bit set, or
  // the end of the range, yields nothing.
  std::optional<std::uint32_t> vlq() {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
      if (p_ >= fine_) return std::nullopt;
      const std::uint8_t b = d_[p_++];
      v = (v << 7) | (b & 0x7F);
      if ((b & 0x80) == 0) return v;
    }
    return std::nullopt;
  }
  std::optional<std::uint8_t> byte() {
    if (p_ >= fine_) return std::nullopt;
    return d_[p_++];
  }
  bool salta(std::uint32_t n) {
    if (p_ + n > fine_) return false;
    p_ += n;
    return true;
  }

 private:
  const Byte& d_;
  std::size_t p_;
  std::size_t fine_;
};

// A matched note, still in ticks, before conversion to seconds.
struct NotaGrezza {
  int canale, nota, velocita;
  std::uint32_t inizio, fine;
};

}  // namespace

Byte codifica_smf(const std::vector<TracciaMidi>& tracce, int divisione) {
  Byte b;
  b.insert(b.end(), {'M', 'T', 'h', 'd'});
  be(b, 6, 4);
  // Format 0 for a single track and 1 otherwise; the division is ticks per quarter note.
  be(b, tracce.size() == 1 ? 0 : 1, 2);
  be(b, static_cast<std::uint32_t>(tracce.size()), 2);
  be(b, static_cast<std::uint32_t>(divisione), 2);
  for (const TracciaMidi& t : tracce) {
    std::vector<EventoMidi> eventi = t.eventi;
    // stable_sort keeps the push order of events that share both tick and rank.
    std::stable_sort(eventi.begin(), eventi.end(), [](const EventoMidi& a, const EventoMidi& c) {
      return a.tick != c.tick ? a.tick < c.tick : rango(a) < rango(c);
    });
    // A track whose last sorted event is end-of-track is left as is; otherwise one is appended
    // with a zero delta after the last event.
    const bool ha_fine = !eventi.empty() && rango(eventi.back()) == 4;
    Byte corpo;
    std::uint32_t prima = 0;
    for (const EventoMidi& e : eventi) {
      vlq(corpo, e.tick - prima);
      prima = e.tick;
      if (e.dati.size() >= 2 && e.dati[0] == 0xFF) {
        // Meta event: type, length, data.
        corpo.push_back(0xFF);
        corpo.push_back(e.dati[1]);
        // The stored meta event has no length, so it is written here from the size of the data.
        vlq(corpo, static_cast<std::uint32_t>(e.dati.size() - 2));
        corpo.insert(corpo.end(), e.dati.begin() + 2, e.dati.end());
      } else {
        corpo.insert(corpo.end(), e.dati.begin(), e.dati.end());
      }
    }
    if (!ha_fine) corpo.insert(corpo.end(), {0x00, 0xFF, 0x2F, 0x00});
    b.insert(b.end(), {'M', 'T', 'r', 'k'});
    // The chunk length is known only once the body is built.
    be(b, static_cast<std::uint32_t>(corpo.size()), 4);
    b.insert(b.end(), corpo.begin(), corpo.end());
  }
  return b;
}

// Returns false if the file cannot be opened or the write fails.
bool scrivi_file(const std::filesystem::path& file, const Byte& dati) {
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(dati.data()), static_cast<std::streamsize>(dati.size()));
  return static_cast<bool>(f);
}

std::optional<SmfLetto> leggi_smf(const Byte& dati) {
  Lettore l(dati);
  // The header chunk must come first, with a length of 6.
  if (l.be(4) != 0x4D546864U || l.be(4) != 6U) return std::nullopt;
  SmfLetto smf;
  const auto formato = l.be(2), tracce = l.be(2), divisione = l.be(2);
  // Only formats 0 and 1 with a nonzero ticks-per-quarter division are accepted; a set top bit
  // would mean SMPTE timing.
  if (!formato || !tracce || !divisione || *formato > 1 || (*divisione & 0x8000U) != 0 || *divisione == 0) {
    return std::nullopt;
  }
  smf.formato = static_cast<int>(*formato);
  smf.tracce = static_cast<int>(*tracce);
  smf.divisione = static_cast<int>(*divisione);

  // With no tempo event, timing uses 500000 microseconds per quarter; a tempo at tick 0 replaces
  // that value. Changes from every track share this map.
  std::map<std::uint32_t, std::uint32_t> tempi{{0, 500000}};  // tick -> microseconds per quarter
  std::vector<NotaGrezza> note;
  std::uint32_t ultimo_tick = 0;
  for (int t = 0; t < smf.tracce; ++t) {
    if (l.be(4) != 0x4D54726BU) return std::nullopt;
    const auto lunghezza = l.be(4);
    if (!lunghezza) return std::nullopt;
    const std::size_t fine = l.posizione() + *lunghezza;
    if (fine > dati.size()) return std::nullopt;
    // Each track is read within its own chunk bounds, so its events cannot run into the next
    // chunk.
    Lettore tr(dati, l.posizione(), fine);
    std::uint32_t tick = 0;
    // The last status byte, kept for running status: a data byte in its place reuses it.
    std::uint8_t stato = 0;
    // Notes still open when the track ends are dropped, and a note-off with no open note is
    // ignored.
    std::map<std::pair<int, int>, std::pair<std::uint32_t, int>> aperte;  // (channel, note) -> (start, velocity)
    bool chiusa = false;
    while (!tr.finito() && !chiusa) {
      const auto delta = tr.vlq();
      if (!delta) return std::nullopt;
      tick += *delta;
      ultimo_tick = std::max(ultimo_tick, tick);
      auto primo = tr.byte();
      if (!primo) return std::nullopt;
      if (*primo == 0xFF) {
        const auto tipo = tr.byte();
        const auto len = tr.vlq();
        if (!tipo || !len) return std::nullopt;
        // Only a three-byte tempo event is kept; other meta events are skipped by their length.
        if (*tipo == 0x51 && *len == 3) {
          const auto us = tr.be(3);
          if (!us) return std::nullopt;
          tempi[tick] = *us;
        } else if (*tipo == 0x2F) {
          chiusa = true;
          if (!tr.salta(*len)) return std::nullopt;
        } else if (!tr.salta(*len)) {
          return std::nullopt;
        }
        continue;
      }
      // System exclusive data is skipped by its length.
      if (*primo == 0xF0 || *primo == 0xF7) {
        const auto len = tr.vlq();
        if (!len || !tr.salta(*len)) return std::nullopt;
        continue;
      }
      std::optional<std::uint8_t> d1;
      if ((*primo & 0x80) != 0) {
        stato = *primo;
        d1 = tr.byte();
      } else {
        if (stato == 0) return std::nullopt;
        d1 = primo;
      }
      if (!d1) return std::nullopt;
      const int tipo = stato & 0xF0;
      const int canale = stato & 0x0F;
      std::optional<std::uint8_t> d2;
      // Program change and channel pressure carry one data byte, and every other channel message
      // carries two.
      if (tipo != 0xC0 && tipo != 0xD0) {
        d2 = tr.byte();
        if (!d2) return std::nullopt;
      }
      if (tipo == 0x90 && *d2 > 0) {
        // A second note-on for a sounding key replaces its start and velocity.
        aperte[{canale, *d1}] = {tick, *d2};
      } else if (tipo == 0x80 || tipo == 0x90) {
        if (const auto it = aperte.find({canale, *d1}); it != aperte.end()) {
          note.push_back({canale, *d1, it->second.second, it->second.first, tick});
          aperte.erase(it);
        }
      }
    }
    // A track without an end-of-track event makes the whole file fail.
    if (!chiusa) return std::nullopt;
    // Moves the outer cursor past the whole chunk, wherever end-of-track fell within it.
    if (!l.salta(*lunghezza)) return std::nullopt;
  }

  // Converts an absolute tick to seconds by summing each stretch at the tempo in force. At 480
  // ticks per quarter, with 500000 at tick 0 and 250000 at tick 480, tick 960 gives 0.5 + 0.125 =
  // 0.625 s.
  const auto secondi = [&](std::uint32_t tick) {
    double s = 0;
    std::uint32_t da = 0;
    std::uint32_t us = 500000;
    for (const auto& [t, v] : tempi) {
      if (t >= tick) break;
      s += static_cast<double>(t - da) * us / 1e6 / smf.divisione;
      da = t;
      us = v;
    }
    return s + static_cast<double>(tick - da) * us / 1e6 / smf.divisione;
  };
  for (const NotaGrezza& n : note) {
    smf.note.push_back({n.canale, n.nota, n.velocita, secondi(n.inizio), secondi(n.fine)});
  }
  // Uses the highest tick reached by any track, each counted from its own start.
  smf.durata_s = secondi(ultimo_tick);
  return smf;
}

}  // namespace gavorello::audio
