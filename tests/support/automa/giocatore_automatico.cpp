#include "automa/giocatore_automatico.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <random>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/carte.h"
#include "engine/stato.h"

namespace gavorello {

namespace {

using Evento = std::function<void(GestoreEventi&)>;

// --- Cards as the policy sees them ---------------------------------------------------------

struct Combinazione {
  int inizio, fine;  // row positions of its first and last card
};

std::vector<Combinazione> combinazioni(const StatoTavolo& st, int riga) {
  std::vector<Combinazione> v;
  int inizio = 1;
  for (int c = 1; c <= st.ntavolo[riga]; ++c) {
    if (st.tavolo[riga][c] == FINE_COMBINAZIONE) {
      v.push_back({inizio, c - 1});
      inizio = c + 1;
    }
  }
  return v;
}

// Whether a card fits a meld of the row by the attaching rules.
bool si_attacca(const StatoTavolo& st, int riga, const Combinazione& m, int codice) {
  const Riga& r = st.tavolo[riga];
  const int n = m.fine - m.inizio + 1;
  if (n < 2) return false;
  const int ultima = r[m.fine];
  if (seme(ultima) == seme(r[m.fine - 1])) {
    if (seme(codice) != seme(ultima)) return false;
    const int primo = valore(r[m.inizio]);
    const int ultimo = valore(ultima);
    const int v = valore(codice);
    return v == ultimo + 1 || v == primo - 1 || (ultimo == 13 && v == 1) || (primo == 1 && v == 13);
  }
  if (n != 3) return false;
  const int a = seme(r[m.fine]), b = seme(r[m.fine - 1]), c = seme(r[m.fine - 2]);
  if (a == b || b == c || a == c) return false;
  return valore(codice) == valore(ultima) && seme(codice) == 10 - a - b - c;
}

// Whether cards make a new meld: a run of one suit in consecutive values (the
// King-Ace step counts, as in Q K A or K A 2) or a set of one value in
// different suits.
bool e_combinazione(std::vector<int> codici) {
  if (codici.size() < 3) return false;
  std::sort(codici.begin(), codici.end(), [](int a, int b) { return valore(a) < valore(b); });
  // The run reads from the first gap on, as the rows order it.
  std::size_t taglio = 0;
  for (std::size_t i = 1; i < codici.size() && taglio == 0; ++i) {
    if (valore(codici[i]) != valore(codici[i - 1]) + 1) taglio = i;
  }
  std::rotate(codici.begin(), codici.begin() + static_cast<std::ptrdiff_t>(taglio), codici.end());
  bool scala = true;
  for (std::size_t i = 1; i < codici.size(); ++i) {
    const int prima = valore(codici[i - 1]);
    const int dopo = valore(codici[i]);
    scala = scala && seme(codici[i]) == seme(codici[0]) && (dopo == prima + 1 || (prima == 13 && dopo == 1));
  }
  if (scala) return true;
  if (codici.size() > 4) return false;
  std::set<int> semi;
  for (const int c : codici) {
    if (valore(c) != valore(codici[0])) return false;
    semi.insert(seme(c));
  }
  return semi.size() == codici.size();
}

// --- The user's seat -------------------------------------------------------------------------

}  // namespace

struct GiocatoreAutomatico::Impl {
  Impl(StatoTavolo& st, std::uint64_t seme) : st_(st), rng_(seme) {}

  // The game waits in the user's turn: one window event.
  Evento agisci(std::int64_t turno_corrente) {
    if (turno_corrente != turno_) {
      turno_ = turno_corrente;
      azioni_ = 0;
      provata_sbagliata_ = false;
      suggerimento_ = false;
      piano_.clear();
      tentate_.clear();
    }
    if (++azioni_ > 400) throw std::logic_error("the user's turn does not end");
    verifica_rifiuto();
    if (piano_.empty()) pianifica();
    auto evento = std::move(piano_.front());
    piano_.erase(piano_.begin());
    return evento;
  }

  float cx() const { return st_.centro_x; }
  float cy() const { return st_.centro_y; }
  float W() const { return st_.larghezza_carta; }
  float H() const { return st_.altezza_carta; }
  float passo() const { return W() / static_cast<float>(st_.divisore_passo); }

  // A real mouse moves to the place before it presses there.
  void premi(std::int16_t tasto, float x, float y) {
    piano_.emplace_back([x, y](GestoreEventi& h) { h.Form_MouseMove(0, 0, x, y); });
    piano_.emplace_back([tasto, x, y](GestoreEventi& h) { h.Form_MouseDown(tasto, 0, x, y); });
  }
  float x_carta(int pos) const {
    return cx() - 7.5F * passo() + (static_cast<float>(pos) - 0.5F) * passo();
  }
  float y_mano() const { return 2 * cy() - 20 - H() / 2; }
  // Halfway up the strip where a row of melds is painted.
  float y_area(int riga) const { return riga == 1 ? 2 * cy() - 53 - 2 * H() + H() / 2 : H() + 53 + H() / 2; }

  // The user's hand as plain codes, positions from 0, without allocating.
  struct ManoVista {
    std::array<int, MAX_CARTE_MANO> c{};
    int n = 0;
    int operator[](std::size_t i) const { return c[i]; }
    std::size_t size() const { return static_cast<std::size_t>(n); }
    const int* begin() const { return c.data(); }
    const int* end() const { return c.data() + n; }
  };
  ManoVista mano() const {
    ManoVista v;
    v.n = std::min<int>(st_.ncarte[1], MAX_CARTE_MANO);
    for (int k = 1; k <= v.n; ++k) v.c[static_cast<std::size_t>(k - 1)] = st_.carte[1][k] % SEGNO_SELEZIONE;
    return v;
  }

  void seleziona_e_cala(const std::vector<int>& posizioni, int riga, float x) {
    for (const int pos : posizioni) premi(TASTO_DESTRO, x_carta(pos), y_mano());
    premi(TASTO_SINISTRO, x, y_area(riga));
  }

  // A lay the rules refuse, to see that nothing changes.
  bool prova_sbagliata() {
    const int n = st_.ncarte[1];
    if (!prova_rifiuti_ || provata_sbagliata_ || n < 4 || std::uniform_int_distribution<int>(1, 25)(rng_) != 1) {
      return false;
    }
    provata_sbagliata_ = true;
    std::vector<int> pos(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) pos[static_cast<std::size_t>(k - 1)] = k;
    std::shuffle(pos.begin(), pos.end(), rng_);
    const ManoVista h = mano();
    const bool tre = std::uniform_int_distribution<int>(0, 1)(rng_) == 1;
    pos.resize(tre ? 3 : 2);
    std::sort(pos.begin(), pos.end());
    if (tre) {
      std::vector<int> codici;
      for (const int p : pos) codici.push_back(h[static_cast<std::size_t>(p - 1)]);
      if (e_combinazione(codici)) return false;
    }
    const int riga = std::uniform_int_distribution<int>(0, 1)(rng_) == 1 ? 3 : 1;
    if (st_.ntavolo[riga] + 5 > MAX_TAVOLO) return false;
    rifiuto_ = Istantanea(st_);
    rifiuto_atteso_ = true;
    seleziona_e_cala(pos, riga, cx() - 100);
    ++rifiutate_;
    return true;
  }

  bool cerca_calata() {
    const ManoVista h = mano();
    const int n = static_cast<int>(h.size());
    if (n < 3) return false;
    std::vector<int> migliore;
    // Runs: the longest of each suit, faces held once.
    int lung_migliore = 0, seme_migliore = 0, fine_migliore = 0;
    std::array<std::array<int, 14>, 5> pos_di{};  // [suit][value]: first hand position
    for (int k = n; k >= 1; --k) {
      const int c = h[static_cast<std::size_t>(k - 1)];
      pos_di[static_cast<std::size_t>(seme(c))][static_cast<std::size_t>(valore(c))] = k;
    }
    for (int s = 1; s <= 4; ++s) {
      int lung = 0;
      for (int v = 1; v <= 13; ++v) {
        lung = pos_di[static_cast<std::size_t>(s)][static_cast<std::size_t>(v)] != 0 ? lung + 1 : 0;
        if (lung >= 3 && lung > lung_migliore) {
          lung_migliore = lung;
          seme_migliore = s;
          fine_migliore = v;
        }
      }
    }
    for (int v = fine_migliore - lung_migliore + 1; lung_migliore > 0 && v <= fine_migliore; ++v) {
      migliore.push_back(pos_di[static_cast<std::size_t>(seme_migliore)][static_cast<std::size_t>(v)]);
    }
    // Sets: one card of each suit held for a value.
    for (int v = 1; v <= 13 && migliore.empty(); ++v) {
      int semi = 0;
      for (int s = 1; s <= 4; ++s) semi += pos_di[static_cast<std::size_t>(s)][static_cast<std::size_t>(v)] != 0 ? 1 : 0;
      if (semi < 3) continue;
      for (int s = 1; s <= 4; ++s) {
        if (pos_di[static_cast<std::size_t>(s)][static_cast<std::size_t>(v)] != 0) {
          migliore.push_back(pos_di[static_cast<std::size_t>(s)][static_cast<std::size_t>(v)]);
        }
      }
    }
    if (migliore.empty() || static_cast<int>(migliore.size()) > n) return false;
    // Laying the only cards held but one still needs the selection: a hand of
    // one card cannot select.
    std::sort(migliore.begin(), migliore.end());
    const int m = static_cast<int>(migliore.size());
    std::vector<int> righe{1, 3};
    if (std::uniform_int_distribution<int>(1, 5)(rng_) == 1) std::swap(righe[0], righe[1]);
    for (const int riga : righe) {
      if (st_.ntavolo[riga] + m + 1 > MAX_TAVOLO) continue;
      std::uint64_t chiave = static_cast<std::uint64_t>(riga);
      for (const int p : migliore) chiave = chiave * 131 + static_cast<std::uint64_t>(h[static_cast<std::size_t>(p - 1)]);
      if (!tentate_.insert(chiave).second) continue;
      seleziona_e_cala(migliore, riga, cx() - 100);
      return true;
    }
    return false;
  }

  bool cerca_attacco() {
    const ManoVista h = mano();
    const int n = static_cast<int>(h.size());
    if (n < 2) return false;  // a single card cannot be selected
    const float s = W() / 5;
    const float x0 = cx() - 110;
    for (const int riga : {1, 3}) {
      // An attached card takes one position of the row in the end.
      if (st_.ntavolo[riga] == 0 || st_.ntavolo[riga] + 1 > MAX_TAVOLO) continue;
      const std::vector<Combinazione> tutte = combinazioni(st_, riga);
      for (const Combinazione& m : tutte) {
        for (int k = 1; k <= n; ++k) {
          const int c = h[static_cast<std::size_t>(k - 1)];
          if (!si_attacca(st_, riga, m, c)) continue;
          const auto chiave = (1ULL << 63) | (static_cast<std::uint64_t>(riga) << 32) |
                              (static_cast<std::uint64_t>(m.inizio) << 16) | static_cast<std::uint64_t>(c);
          if (!tentate_.insert(chiave).second) continue;
          // A press on any painted card of the meld: each card shows one step
          // of W / 5, a meld's last card two (its own and its separator's),
          // the row's last card all of it.
          const int pos = std::uniform_int_distribution<int>(m.inizio, m.fine)(rng_);
          const bool ultima_della_riga = &m == &tutte.back() && pos == m.fine;
          const float mostrata = ultima_della_riga ? W() : (pos == m.fine ? 2 * s : s);
          const float dentro = std::uniform_real_distribution<float>(0.1F, 0.9F)(rng_) * mostrata;
          seleziona_e_cala({k}, riga, x0 + static_cast<float>(pos - 1) * s + dentro);
          return true;
        }
      }
    }
    return false;
  }

  void scarta() {
    const ManoVista h = mano();
    const int n = static_cast<int>(h.size());
    // The card with the fewest companions (same value, or same suit within two).
    int scelta = 1;
    int minimo = 1000;
    for (int k = 1; k <= n; ++k) {
      const int c = h[static_cast<std::size_t>(k - 1)];
      int compagni = 0;
      for (const int d : h) {
        // The other copy of the same face never joins it in a meld.
        if (faccia(d) == faccia(c)) continue;
        if (valore(d) == valore(c)) ++compagni;
        if (seme(d) == seme(c) && std::abs(valore(d) - valore(c)) <= 2) ++compagni;
      }
      if (compagni < minimo) {
        minimo = compagni;
        scelta = k;
      }
    }
    // The last card answers over its whole face, not only its strip of the fan.
    const bool faccia = scelta == n && std::uniform_int_distribution<int>(0, 1)(rng_) == 1;
    premi(TASTO_SINISTRO, faccia ? x_carta(n) + 0.6F * (W() - passo()) : x_carta(scelta), y_mano());
  }

  void pianifica() {
    if (st_.pescato == FALSO) {
      if (!suggerimento_ && std::uniform_int_distribution<int>(1, 20)(rng_) == 1) {
        // A right press before drawing shows the hint and changes nothing else.
        suggerimento_ = true;
        premi(TASTO_DESTRO, x_carta(1), y_mano());
        return;
      }
      const bool pozzo = utile(st_.pozzo[st_.npozzo]) || std::uniform_int_distribution<int>(1, 6)(rng_) == 1;
      premi(TASTO_SINISTRO, pozzo ? cx() - W() / 2 : cx() + W() / 2, cy());
      return;
    }
    if (prova_sbagliata() || cerca_calata() || cerca_attacco()) return;
    scarta();
  }

  // Whether the pile's top would make a meld with the hand.
  bool utile(int carta) const {
    const ManoVista h = mano();
    int stesso_valore = 0;
    int vicine = 0;
    for (const int c : h) {
      if (valore(c) == valore(carta) && seme(c) != seme(carta)) ++stesso_valore;
      if (seme(c) == seme(carta) && std::abs(valore(c) - valore(carta)) == 1) ++vicine;
    }
    return stesso_valore >= 2 || vicine >= 2;
  }

  // The table as the policy compares it around a refused lay: hands as sets of
  // cards, melds as sets of cards (a refused new meld may reorder the others).
  struct Istantanea {
    Istantanea() = default;
    explicit Istantanea(const StatoTavolo& st) {
      for (int k = 1; k <= st.ncarte[1]; ++k) mano.insert(st.carte[1][k] % SEGNO_SELEZIONE);
      for (const int riga : {1, 3}) {
        for (const Combinazione& m : combinazioni(st, riga)) {
          std::multiset<int> carte;
          for (int c = m.inizio; c <= m.fine; ++c) carte.insert(st.tavolo[riga][c]);
          righe[static_cast<std::size_t>(riga)].push_back(carte);
        }
      }
      npozzo = st.npozzo;
      cima = st.cima_tallone;
    }
    bool operator==(const Istantanea&) const = default;
    std::multiset<int> mano;
    std::array<std::vector<std::multiset<int>>, 4> righe;
    int npozzo = 0;
    int cima = 0;
  };

  void verifica_rifiuto() {
    // The refused lay ends in one wait; its selection presses in earlier ones.
    if (!rifiuto_atteso_ || !piano_.empty()) return;
    rifiuto_atteso_ = false;
    if (!(Istantanea(st_) == rifiuto_)) throw std::logic_error("a lay the rules refuse changed the table");
  }

  StatoTavolo& st_;
  std::mt19937_64 rng_;
  std::int64_t rifiutate_ = 0;
  bool prova_rifiuti_ = true;
  std::int64_t turno_ = -1;
  int azioni_ = 0;
  bool provata_sbagliata_ = false;
  bool suggerimento_ = false;
  std::vector<Evento> piano_;
  std::set<std::uint64_t> tentate_;  // lays tried this turn, so none is tried twice
  bool rifiuto_atteso_ = false;
  Istantanea rifiuto_;
};


GiocatoreAutomatico::GiocatoreAutomatico(StatoTavolo& st, std::uint64_t seme) : impl_(std::make_unique<Impl>(st, seme)) {}
GiocatoreAutomatico::~GiocatoreAutomatico() = default;

std::function<void(GestoreEventi&)> GiocatoreAutomatico::prossimo_evento(std::int64_t turno) { return impl_->agisci(turno); }

std::int64_t GiocatoreAutomatico::calate_rifiutate_provate() const { return impl_->rifiutate_; }

void GiocatoreAutomatico::prova_calate_rifiutate(bool si) { impl_->prova_rifiuti_ = si; }

}  // namespace gavorello
