#include "audio/onda.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

namespace gavorello::audio {

namespace {

constexpr double PI = std::numbers::pi;

// A fixed-seed generator: the build makes the same files every time.
class Rumore {
 public:
  explicit Rumore(std::uint32_t seme) : stato_(seme) {}
  // Uniform in [-1, 1).
  double campione() {
    stato_ ^= stato_ << 13;
    stato_ ^= stato_ >> 17;
    stato_ ^= stato_ << 5;
    return static_cast<double>(stato_) / 2147483648.0 - 1.0;
  }

 private:
  std::uint32_t stato_;
};

// Second-order filter, coefficients after the usual audio cookbook forms.
class Biquad {
 public:
  static Biquad passa_banda(double centro, double q) {
    const double w = 2 * PI * centro / FREQUENZA_CAMPIONI;
    const double alfa = std::sin(w) / (2 * q);
    return Biquad(alfa, 0, -alfa, 1 + alfa, -2 * std::cos(w), 1 - alfa);
  }
  static Biquad passa_alto(double taglio, double q) {
    const double w = 2 * PI * taglio / FREQUENZA_CAMPIONI;
    const double alfa = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alfa, -2 * c, 1 - alfa);
  }
  static Biquad passa_basso(double taglio, double q) {
    const double w = 2 * PI * taglio / FREQUENZA_CAMPIONI;
    const double alfa = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alfa, -2 * c, 1 - alfa);
  }

  double operator()(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
      : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}
  double b0_, b1_, b2_, a1_, a2_;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Scales to the given peak (fraction of full scale) and converts to 16 bits.
Campioni normalizza(const std::vector<double>& s, double picco) {
  double massimo = 0;
  for (const double v : s) massimo = std::max(massimo, std::fabs(v));
  const double k = massimo > 0 ? picco / massimo : 0;
  Campioni out;
  out.reserve(s.size());
  for (const double v : s) out.push_back(static_cast<std::int16_t>(std::lround(std::clamp(v * k, -1.0, 1.0) * 32767)));
  return out;
}

// Quarter-sine fade over the last `durata` seconds, so no sound ends in a click.
void sfuma_fine(std::vector<double>& s, double durata) {
  const auto n = static_cast<std::size_t>(durata * FREQUENZA_CAMPIONI);
  for (std::size_t k = 0; k < n && k < s.size(); ++k) {
    s[s.size() - 1 - k] *= std::sin(PI / 2 * static_cast<double>(k) / static_cast<double>(n));
  }
}

void scrivi_le(std::ofstream& f, std::uint32_t v, int byte) {
  for (int k = 0; k < byte; ++k) f.put(static_cast<char>((v >> (8 * k)) & 0xFF));
}

}  // namespace

Campioni fruscio_carta() {
  constexpr double DURATA = 0.20;
  constexpr double FINE_SCIVOLATA = 0.125;  // the card leaves the deck ...
  constexpr double SCATTO = 0.128;          // ... and lands
  const auto n = static_cast<std::size_t>(DURATA * FREQUENZA_CAMPIONI);
  std::vector<double> s(n, 0.0);

  Rumore rumore(0x5eed'ca17U);
  // The slide: paper rubbing on paper, a bright band of noise whose grain
  // comes from a slow random swell.
  Biquad banda_scivolata = Biquad::passa_banda(4200, 0.8);
  Biquad togli_cupo = Biquad::passa_alto(1500, 0.7);
  Biquad grana = Biquad::passa_basso(90, 0.7);
  // The snap: a shorter, lower burst with a soft thump of the card on the cloth.
  Biquad banda_scatto = Biquad::passa_banda(2300, 1.2);
  Biquad corpo = Biquad::passa_basso(600, 0.7);

  for (std::size_t k = 0; k < n; ++k) {
    const double t = static_cast<double>(k) / FREQUENZA_CAMPIONI;
    const double r = rumore.campione();
    double v = 0;
    if (t < FINE_SCIVOLATA + 0.01) {
      const double attacco = std::min(1.0, t / 0.012);
      const double rilascio = t < FINE_SCIVOLATA ? 1.0 - 0.45 * t / FINE_SCIVOLATA
                                                 : 0.55 * (1.0 - (t - FINE_SCIVOLATA) / 0.01);
      const double onda = 0.65 + 0.35 * std::clamp(grana(rumore.campione()) * 6.0, -1.0, 1.0);
      v += 0.55 * togli_cupo(banda_scivolata(r)) * attacco * rilascio * onda;
    } else {
      grana(rumore.campione());
    }
    if (t >= SCATTO) {
      const double dt = t - SCATTO;
      v += 1.6 * banda_scatto(r) * std::exp(-dt / 0.007);
      v += 0.35 * corpo(r) * std::exp(-dt / 0.012);
      v += 0.12 * std::sin(2 * PI * 170 * dt) * std::exp(-dt / 0.015);
    }
    s[k] = v;
  }
  sfuma_fine(s, 0.02);
  return normalizza(s, 0.45);  // about -7 dBFS: overlapping cards in a fast deal stay clear of clipping
}

Campioni segnale_pareggio() {
  constexpr double DURATA = 1.15;
  struct Nota {
    double inizio;
    double frequenza;
    double forza;
  };
  // G5, C6, E6: a gentle rising major chord, spread out.
  constexpr Nota NOTE[] = {{0.00, 783.99, 0.9}, {0.15, 1046.50, 0.85}, {0.30, 1318.51, 1.0}};
  // Partials of a small bell: the fundamental and a few softer, partly
  // inharmonic overtones that fade sooner.
  struct Parziale {
    double rapporto;
    double ampiezza;
    double decadimento;
  };
  constexpr Parziale PARZIALI[] = {{1.0, 1.0, 0.42}, {2.0, 0.30, 0.20}, {2.76, 0.10, 0.12}, {4.07, 0.04, 0.07}};

  const auto n = static_cast<std::size_t>(DURATA * FREQUENZA_CAMPIONI);
  std::vector<double> s(n, 0.0);
  for (const Nota& nota : NOTE) {
    const auto primo = static_cast<std::size_t>(nota.inizio * FREQUENZA_CAMPIONI);
    for (std::size_t k = primo; k < n; ++k) {
      const double dt = static_cast<double>(k - primo) / FREQUENZA_CAMPIONI;
      const double attacco = std::min(1.0, dt / 0.004);
      double v = 0;
      for (const Parziale& p : PARZIALI) {
        v += p.ampiezza * std::sin(2 * PI * nota.frequenza * p.rapporto * dt) * std::exp(-dt / p.decadimento);
      }
      s[k] += nota.forza * attacco * v;
    }
  }
  sfuma_fine(s, 0.15);
  return normalizza(s, 0.5);  // about -6 dBFS
}

bool scrivi_wav(const std::filesystem::path& file, const Campioni& campioni, int frequenza) {
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  const auto dati = static_cast<std::uint32_t>(campioni.size() * 2);
  f.write("RIFF", 4);
  scrivi_le(f, 36 + dati, 4);
  f.write("WAVEfmt ", 8);
  scrivi_le(f, 16, 4);                                         // size of the format block
  scrivi_le(f, 1, 2);                                          // PCM
  scrivi_le(f, 1, 2);                                          // mono
  scrivi_le(f, static_cast<std::uint32_t>(frequenza), 4);      // samples per second
  scrivi_le(f, static_cast<std::uint32_t>(frequenza * 2), 4);  // bytes per second
  scrivi_le(f, 2, 2);                                          // bytes per frame
  scrivi_le(f, 16, 2);                                         // bits per sample
  f.write("data", 4);
  scrivi_le(f, dati, 4);
  for (const std::int16_t v : campioni) scrivi_le(f, static_cast<std::uint16_t>(v), 2);
  return static_cast<bool>(f);
}

Livelli misura(const Campioni& campioni, int frequenza) {
  Livelli l;
  if (campioni.empty()) return l;
  double picco = 0;
  double somma = 0;
  for (const std::int16_t v : campioni) {
    const double x = v / 32768.0;
    picco = std::max(picco, std::fabs(x));
    somma += x * x;
  }
  l.picco_db = 20 * std::log10(std::max(picco, 1e-9));
  l.rms_db = 10 * std::log10(std::max(somma / static_cast<double>(campioni.size()), 1e-18));
  l.durata_s = static_cast<double>(campioni.size()) / frequenza;
  return l;
}

}  // namespace gavorello::audio
