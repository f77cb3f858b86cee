#include "sim/simulatore.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/carte.h"
#include "engine/casuale.h"
#include "engine/ciclo.h"
#include "engine/controlli.h"
#include "engine/gioco.h"
#include "engine/opzioni.h"
#include "engine/stato.h"
#include "sim/toolkit_simulato.h"
#include "sound/dispositivo_muto.h"
#include "window/form1.h"
#include "window/progetto_finestra.h"

namespace gavorello {

namespace {

// --- Seeds -------------------------------------------------------------------------------

std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Each game of a seed has its own streams, so one game can be replayed alone.
std::uint64_t seme_di(std::uint64_t seme, std::int64_t partita, std::uint64_t sale) {
  std::uint64_t x = seme * 0x100000001B3ULL + static_cast<std::uint64_t>(partita) * 0x9E3779B97F4A7C15ULL + sale;
  return splitmix(x);
}

// --- The trace ---------------------------------------------------------------------------

class Traccia {
 public:
  explicit Traccia(const std::filesystem::path& percorso) {
    if (percorso.empty()) return;
    f_ = std::fopen(percorso.c_str(), "wb");
    if (f_ == nullptr) throw std::runtime_error("cannot write the trace file " + percorso.string());
    std::setvbuf(f_, nullptr, _IOFBF, 1 << 20);
  }
  ~Traccia() {
    if (f_ != nullptr) std::fclose(f_);
  }
  Traccia(const Traccia&) = delete;
  Traccia& operator=(const Traccia&) = delete;

  bool attiva() const { return f_ != nullptr; }
  void riga(const std::string& s) {
    std::fwrite(s.data(), 1, s.size(), f_);
    std::fputc('\n', f_);
  }
  void chiudi() {
    if (f_ != nullptr && std::fclose(f_) != 0) throw std::runtime_error("the trace file could not be written whole");
    f_ = nullptr;
  }

 private:
  std::FILE* f_ = nullptr;
};

void aggiungi_numero(std::string& s, long v) { s += std::to_string(v); }

template <typename F>
void lista(std::string& s, int da, int a, F valore) {
  s += '[';
  for (int i = da; i <= a; ++i) {
    if (i > da) s += ',';
    aggiungi_numero(s, valore(i));
  }
  s += ']';
}

std::string stato_json(const StatoTavolo& st) {
  std::string s;
  s.reserve(1200);
  s += "{\"hands\":[";
  for (int posto = 1; posto <= POSTI; ++posto) {
    if (posto > 1) s += ',';
    const Mano& m = st.carte[posto];
    lista(s, 1, st.ncarte[posto], [&](int k) { return m[k] % SEGNO_SELEZIONE; });
  }
  s += "],\"pile\":";
  lista(s, 1, st.npozzo, [&](int k) { return st.pozzo[k]; });
  s += ",\"stock\":";
  lista(s, CARTE_MAZZO - carte_nel_tallone(st) + 1, CARTE_MAZZO, [&](int p) { return st.mazzo[p]; });
  s += ",\"rows\":[";
  for (int posto = 1; posto <= POSTI; ++posto) {
    if (posto > 1) s += ',';
    const Riga& r = st.tavolo[posto];
    lista(s, 1, st.ntavolo[posto], [&](int c) { return r[c]; });
  }
  s += "]}";
  return s;
}

// --- Cards as the policy sees them ---------------------------------------------------------

int valore(int codice) { return ValCarta(static_cast<std::uint8_t>(codice)); }
int seme(int codice) { return Seme(static_cast<std::uint8_t>(codice)); }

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

class GiocatoreSimulato {
 public:
  GiocatoreSimulato(Gioco& g, ToolkitSimulato& tk, std::uint64_t seme, std::int64_t& rifiutate)
      : g_(g), st_(g.st), tk_(tk), rng_(seme), rifiutate_(rifiutate) {}

  // The game waits in the user's turn: one window event.
  void agisci(std::int64_t turno_corrente) {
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
    tk_.consegna_evento(evento);
  }

 private:
  using Evento = std::function<void(GestoreEventi&)>;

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
  float y_area(int riga) const { return riga == 1 ? cy() + H() + 20 + H() / 4 : H() + 50 + H() / 2; }
  bool in_zona(float x) const {
    const float x1 = cx() - 110;
    return x1 + 1 < x && x < x1 + 13 * passo() + 26 * W() / 36 - 1;
  }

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
    if (provata_sbagliata_ || n < 4 || std::uniform_int_distribution<int>(1, 25)(rng_) != 1) return false;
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
    for (const int riga : {1, 3}) {
      if (st_.ntavolo[riga] == 0 || st_.ntavolo[riga] + 2 > MAX_TAVOLO) continue;
      float inizio = cx() - 110;
      for (const Combinazione& m : combinazioni(st_, riga)) {
        const float larga = static_cast<float>(m.fine - m.inizio + 1 + 2) * s;
        const float x = inizio + larga / 2;
        inizio += larga;
        if (!in_zona(x)) continue;
        for (int k = 1; k <= n; ++k) {
          const int c = h[static_cast<std::size_t>(k - 1)];
          if (!si_attacca(st_, riga, m, c)) continue;
          const auto chiave = (1ULL << 63) | (static_cast<std::uint64_t>(riga) << 32) |
                              (static_cast<std::uint64_t>(m.inizio) << 16) | static_cast<std::uint64_t>(c);
          if (!tentate_.insert(chiave).second) continue;
          seleziona_e_cala({k}, riga, x);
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
        if (d == c) continue;
        if (valore(d) == valore(c)) ++compagni;
        if (seme(d) == seme(c) && std::abs(valore(d) - valore(c)) <= 2) ++compagni;
      }
      if (compagni < minimo) {
        minimo = compagni;
        scelta = k;
      }
    }
    premi(TASTO_SINISTRO, x_carta(scelta), y_mano());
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

  Gioco& g_;
  StatoTavolo& st_;
  ToolkitSimulato& tk_;
  std::mt19937_64 rng_;
  std::int64_t& rifiutate_;
  std::int64_t turno_ = -1;
  int azioni_ = 0;
  bool provata_sbagliata_ = false;
  bool suggerimento_ = false;
  std::vector<Evento> piano_;
  std::set<std::uint64_t> tentate_;  // lays tried this turn, so none is tried twice
  bool rifiuto_atteso_ = false;
  Istantanea rifiuto_;
};

// --- A whole game, as a player who starts the program ------------------------------------------

class Partita {
 public:
  Partita(const OpzioniSimulazione& o, std::int64_t numero, std::int64_t numero_in_traccia, Traccia& traccia,
          RisultatoSimulazione& r)
      : o_(o),
        numero_(numero),
        numero_traccia_(numero_in_traccia),
        traccia_(traccia),
        r_(r),
        rng_(orologio(seme_di(o.seme, numero, 1))),
        g_(st_, tk_, rng_, onda_, sequencer_, o.cartella),
        giocatore_(g_, tk_, seme_di(o.seme, numero, 2), r.calate_rifiutate_provate) {
    g_.passi = passi_del_gioco(g_);
    avvolgi_passi();
    tk_.collega(&form_);
    tk_.giocatore = [this] { attesa(); };
  }
  Partita(const Partita&) = delete;
  Partita& operator=(const Partita&) = delete;

  // True when the game ran to its end; false when the run stopped in it.
  bool gioca() {
    // What the window's start-up does before the game loop: the options, the
    // drawing space and the layout values at the design size.
    Set_Read(g_);
    tk_.imposta_scala(LARGHEZZA_LOGICA, ALTEZZA_LOGICA);
    st_.centro_x = LARGHEZZA_LOGICA / 2;
    st_.centro_y = ALTEZZA_LOGICA / 2;
    st_.larghezza_carta = 1152.0F / CLIENT_TWIPS_LARGHEZZA * LARGHEZZA_LOGICA * st_.fattore_carte;
    st_.altezza_carta = 1836.0F / CLIENT_TWIPS_ALTEZZA * ALTEZZA_LOGICA * st_.fattore_carte;
    st_.divisore_passo = 3;
    try {
      Main(g_);
    } catch (const Uscita&) {
    } catch (const std::logic_error& e) {
      throw FallimentoSimulazione(e.what(), numero_, st_.nmano, turno_mano_);
    }
    if (finita_) ++r_.partite;
    return finita_;
  }

 private:
  static CasualeStandard::Orologio orologio(std::uint64_t seme) {
    return [x = seme]() mutable { return splitmix(x); };
  }

  void fallisci(const std::string& cosa) { throw FallimentoSimulazione(cosa, numero_, st_.nmano, turno_mano_); }

  void avvolgi_passi() {
    PassiGioco& p = g_.passi;
    auto gioco1 = p.Gioco1;
    auto gioco2 = p.Gioco2;
    auto imposta = p.Gioco_Imposta;
    auto risultato = p.risultato;
    p.Gioco_Imposta = [this, imposta] {
      turno_mano_ = 0;
      fine_mano_ = false;
      imposta();
    };
    p.Gioco1 = [this, gioco1] { turno(1, [&] { gioco1(); }); };
    p.Gioco2 = [this, gioco2](std::uint8_t trn) { turno(trn, [&] { gioco2(trn); }); };
    p.risultato = [this, risultato] {
      const std::string prima = traccia_.attiva() ? stato_json(st_) : std::string();
      risultato();
      ++r_.mani;
      fine_mano_ = true;
      if (traccia_.attiva()) {
        const int h = st_.nmano;
        traccia_.riga("{\"ev\":\"score\",\"g\":" + std::to_string(numero_traccia_) + ",\"h\":" + std::to_string(h) +
                      ",\"state\":" + prima + ",\"points\":[" + std::to_string(st_.punti[1][h]) + "," +
                      std::to_string(st_.punti[2][h]) + "],\"totals\":[" + std::to_string(st_.totale[1]) + "," +
                      std::to_string(st_.totale[2]) + "]}");
      }
    };
  }

  template <typename F>
  void turno(int posto, F gioca_turno) {
    ++turno_mano_;
    ++turni_partita_;
    const std::string prima = traccia_.attiva() ? stato_json(st_) : std::string();
    gioca_turno();
    ++r_.turni;
    const std::string errore = verifica_tavolo(st_, st_.ncarte[posto] == 0);
    if (!errore.empty()) fallisci("after the turn of seat " + std::to_string(posto) + ": " + errore);
    if (accessi_fuori_limite() != 0) fallisci("an array was indexed out of range");
    if (turno_mano_ > 5000) fallisci("the hand does not end");
    if (traccia_.attiva()) {
      traccia_.riga("{\"ev\":\"turn\",\"g\":" + std::to_string(numero_traccia_) + ",\"h\":" + std::to_string(st_.nmano) +
                    ",\"n\":" + std::to_string(turno_mano_) + ",\"seat\":" + std::to_string(posto) +
                    ",\"before\":" + prima + ",\"after\":" + stato_json(st_) + "}");
    }
  }

  bool basta_mani() const { return o_.partite == 0 && o_.mani > 0 && r_.mani >= o_.mani; }

  // The game waits for the player, outside any pause.
  void attesa() {
    if (st_.attesa_utente) {
      giocatore_.agisci(turni_partita_);
      return;
    }
    if (st_.azione == ATTESA_MAZZO) {
      const float x = st_.centro_x, y = st_.centro_y;
      tk_.consegna_evento([x, y](GestoreEventi& h) {
        h.Form_MouseMove(0, 0, x, y);
        h.Form_MouseDown(TASTO_SINISTRO, 0, x, y);
      });
      return;
    }
    if (fine_mano_) {
      const Controllo continua{Nome::menu_continue};
      if (!tk_.abilitata(continua)) {
        finita_ = true;  // the game is over: the player leaves
        tk_.richiedi_uscita();
      } else if (basta_mani()) {
        tk_.richiedi_uscita();
      } else {
        tk_.consegna_evento([continua](GestoreEventi& h) { h.menu_Click(continua); });
      }
      return;
    }
    fallisci("the game waits for something the player cannot give");
  }

  const OpzioniSimulazione& o_;
  std::int64_t numero_;
  std::int64_t numero_traccia_;
  Traccia& traccia_;
  RisultatoSimulazione& r_;
  StatoTavolo st_;
  ToolkitSimulato tk_;
  CasualeStandard rng_;
  DispositivoMuto onda_;
  DispositivoMuto sequencer_;
  Gioco g_;
  Form1 form_{g_};
  GiocatoreSimulato giocatore_;
  std::int64_t turno_mano_ = 0;
  std::int64_t turni_partita_ = 0;
  bool fine_mano_ = false;
  bool finita_ = false;
};

}  // namespace

RisultatoSimulazione simula(const OpzioniSimulazione& o) {
  RisultatoSimulazione r;
  Traccia traccia(o.traccia);
  accessi_fuori_limite() = 0;
  const auto inizio = std::chrono::steady_clock::now();
  std::int64_t in_traccia = 0;
  for (std::int64_t numero = o.sola_partita.value_or(1);; ++numero) {
    auto partita = std::make_unique<Partita>(o, numero, ++in_traccia, traccia, r);
    const bool finita = partita->gioca();
    if (o.sola_partita) break;
    if (o.partite > 0 && r.partite >= o.partite) break;
    if (o.partite == 0 && r.mani >= o.mani) break;
    if (!finita && o.partite == 0) break;
  }
  traccia.chiudi();
  r.secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
  return r;
}

}  // namespace gavorello
