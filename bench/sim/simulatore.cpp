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
#include "engine/mano_morta.h"
#include "engine/opzioni.h"
#include "engine/stato.h"
#include "automa/giocatore_automatico.h"
#include "sim/toolkit_simulato.h"
#include "sound/dispositivo_muto.h"
#include "window/form1.h"
#include "window/progetto_finestra.h"

namespace gavorello {

namespace {

// --- Seeds -------------------------------------------------------------------------------

std::uint64_t splitmix(std::uint64_t& x) {
  // One SplitMix64 step: x advances by the golden-ratio increment and is updated in place, so
  // repeated calls give a stream, and the result is mixed by two xor-shift-multiply rounds.
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Each game of a seed has its own streams, so one game can be replayed alone.
std::uint64_t seme_di(std::uint64_t seme, std::int64_t partita, std::uint64_t sale) {
  // Salt 1 feeds the game's random clock and salt 2 the automatic player, so game 7 of a seed gets
  // the same streams in a full run as with --game 7.
  std::uint64_t x = seme * 0x100000001B3ULL + static_cast<std::uint64_t>(partita) * 0x9E3779B97F4A7C15ULL + sale;
  return splitmix(x);
}

// --- The trace ---------------------------------------------------------------------------

class Traccia {
 public:
  explicit Traccia(const std::filesystem::path& percorso) {
    // With an empty path no file is opened and attiva stays false; riga writes without checking,
    // so every caller tests attiva first.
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
    // A failing fclose means buffered lines were lost; f_ is cleared either way so the destructor
    // does not close it twice.
    if (f_ != nullptr && std::fclose(f_) != 0) throw std::runtime_error("the trace file could not be written whole");
    f_ = nullptr;
  }

 private:
  std::FILE* f_ = nullptr;
};

void aggiungi_numero(std::string& s, long v) { s += std::to_string(v); }

// Writes valore(i) for i from da to a inclusive as a JSON array; da=1, a=3 gives "[v1,v2,v3]", and
// a below da gives "[]".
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
    // Hand cards are written modulo SEGNO_SELEZIONE, so the trace records them without that part
    // of their value.
    lista(s, 1, st.ncarte[posto], [&](int k) { return m[k] % SEGNO_SELEZIONE; });
  }
  s += "],\"pile\":";
  lista(s, 1, st.npozzo, [&](int k) { return st.pozzo[k]; });
  // Runs games of the real game loop headless and checks each turn. simula makes a fresh Partita
  // for each game number, sharing only the result totals and the trace; each Partita owns its
  // table state, ToolkitSimulato, DispositivoMuto devices, random stream and GiocatoreAutomatico,
  // the last two seeded from the seed and game number. Partita wraps the game's step functions so
  // that each turn is counted, checked, folded into the fingerprint and optionally traced as one
  // JSON line. Whenever the game waits with no event queued, the toolkit calls attesa, which
  // answers with the player's event, a deck click, Continue or a quit. The first failed check
  // throws FallimentoSimulazione with game, hand and turn.
  s += ",\"stock\":";
  // The stock is the last carte_nel_tallone positions of mazzo; with 3 cards left it lists the
  // final three, and with none da exceeds CARTE_MAZZO and the list is empty.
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

// --- A whole game, as a player who starts the program ------------------------------------------

class Partita {
 public:
  // Members initialise in declaration order, so st_, tk_, rng_ and both DispositivoMuto exist
  // before g_ takes them, and form_ follows g_.
  Partita(const OpzioniSimulazione& o, std::int64_t numero, std::int64_t numero_in_traccia, Traccia& traccia,
          RisultatoSimulazione& r)
      : o_(o),
        numero_(numero),
        numero_traccia_(numero_in_traccia),
        traccia_(traccia),
        r_(r),
        rng_(orologio(seme_di(o.seme, numero, 1))),
        g_(st_, tk_, rng_, onda_, sequencer_, o.cartella),
        giocatore_(st_, seme_di(o.seme, numero, 2)) {
    // The wrappers capture the original steps, so the steps must be built before avvolgi_passi
    // runs.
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
    // Only a game that reached its end counts, but the totals are taken either way.
    if (finita_) ++r_.partite;
    r_.totali_ultima_partita = {st_.totale[1], st_.totale[2]};
    r_.calate_rifiutate_provate += giocatore_.calate_rifiutate_provate();
    return finita_;
  }

 private:
  static CasualeStandard::Orologio orologio(std::uint64_t seme) {
    // The lambda owns its copy of the seed state, advancing it on each call.
    return [x = seme]() mutable { return splitmix(x); };
  }

  void fallisci(const std::string& cosa) { throw FallimentoSimulazione(cosa, numero_, st_.nmano, turno_mano_); }

  void avvolgi_passi() {
    PassiGioco& p = g_.passi;
    auto gioco1 = p.Gioco1;
    auto gioco2 = p.Gioco2;
    auto imposta = p.Gioco_Imposta;
    auto risultato = p.risultato;
    // Each new hand restarts the per-hand turn count and clears the hand-end flag before the game
    // sets the hand up.
    p.Gioco_Imposta = [this, imposta] {
      turno_mano_ = 0;
      fine_mano_ = false;
      imposta();
    };
    p.Gioco1 = [this, gioco1] { turno(1, [&] { gioco1(); }); };
    p.Gioco2 = [this, gioco2](std::uint8_t trn) { turno(trn, [&] { gioco2(trn); }); };
    p.risultato = [this, risultato] {
      // The state is captured before risultato so the trace shows the table that was scored.
      const std::string prima = traccia_.attiva() ? stato_json(st_) : std::string();
      bool chiusa = false;
      // A hand is closed when some seat holds no cards.
      for (int posto = 1; posto <= POSTI; ++posto) chiusa = chiusa || st_.ncarte[posto] == 0;
      // With no closer the hand was either dead or stopped by the reshuffles;
      // the loop checks for a dead hand first, so a stopped one is not dead.
      if (!chiusa) ++(mano_morta(st_) ? r_.mani_morte : r_.mani_ferme);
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
    // turni_partita_ keeps counting across hands and is what the automatic player is given.
    ++turno_mano_;
    ++turni_partita_;
    const std::string prima = traccia_.attiva() ? stato_json(st_) : std::string();
    gioca_turno();
    ++r_.turni;
    if (o_.dopo_ogni_turno) o_.dopo_ogni_turno(st_);
    // Checks run after the test hook and before the fingerprint, so a failing turn is never folded
    // in; the flag tells the check whether this seat emptied its hand.
    const std::string errore = verifica_tavolo(st_, st_.ncarte[posto] == 0);
    if (!errore.empty()) fallisci("after the turn of seat " + std::to_string(posto) + ": " + errore);
    if (accessi_fuori_limite() != 0) fallisci("an array was indexed out of range");
    if (turno_mano_ > TURNI_MASSIMI) fallisci("the hand does not end");
    firma(st_);
    if (traccia_.attiva()) {
      traccia_.riga("{\"ev\":\"turn\",\"g\":" + std::to_string(numero_traccia_) + ",\"h\":" + std::to_string(st_.nmano) +
                    ",\"n\":" + std::to_string(turno_mano_) + ",\"seat\":" + std::to_string(posto) +
                    ",\"before\":" + prima + ",\"after\":" + stato_json(st_) + "}");
    }
  }

  // Every hand ends: one that no seat can close any more ends as soon as that
  // is so. A hand still going after this many turns is a fault.
  static constexpr std::int64_t TURNI_MASSIMI = 5000;

  // Folds the table after a turn into the play's fingerprint (FNV-1a).
  void firma(const StatoTavolo& st) {
    // The fingerprint continues from the run's running value, so it covers all turns of all games
    // in order; each value is folded as 16 bits in one xor-multiply step.
    std::uint64_t h = r_.firma_gioco;
    const auto unisci = [&h](int v) {
      h ^= static_cast<std::uint64_t>(static_cast<std::uint16_t>(v));
      h *= 0x100000001b3ULL;
    };
    for (int posto = 1; posto <= POSTI; ++posto) {
      unisci(st.ncarte[posto]);
      for (int k = 1; k <= st.ncarte[posto]; ++k) unisci(st.carte[posto][k]);
      unisci(st.ntavolo[posto]);
      for (int c = 1; c <= st.ntavolo[posto]; ++c) unisci(st.tavolo[posto][c]);
    }
    unisci(st.npozzo);
    // Only the top card of the pile is folded, beside the pile's count.
    unisci(st.pozzo[st.npozzo]);
    unisci(st.cima_tallone);
    r_.firma_gioco = h;
  }

  // The hand limit applies only in hand mode, and stops the game mid-way.
  bool basta_mani() const { return o_.partite == 0 && o_.mani > 0 && r_.mani >= o_.mani; }

  // The game waits for the player, outside any pause.
  void attesa() {
    // Order matters: a pending player choice comes first, then the wait for a deck click at the
    // table centre, then the end-of-hand menu.
    if (st_.attesa_utente) {
      tk_.consegna_evento(giocatore_.prossimo_evento(turni_partita_));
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
        // A disabled Continue means the game is over, so only this path marks it finished.
        finita_ = true;  // the game is over: the player leaves
        tk_.richiedi_uscita();
      } else if (basta_mani()) {
        // Leaving here keeps finita_ false, so gioca reports the game as stopped.
        tk_.richiedi_uscita();
      } else {
        tk_.consegna_evento([continua](GestoreEventi& h) { h.menu_Click(continua); });
      }
      return;
    }
    // Anything else would wait for ever, so it fails.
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
  GiocatoreAutomatico giocatore_;
  std::int64_t turno_mano_ = 0;
  std::int64_t turni_partita_ = 0;
  bool fine_mano_ = false;
  bool finita_ = false;
};

}  // namespace

RisultatoSimulazione simula(const OpzioniSimulazione& o) {
  RisultatoSimulazione r;
  Traccia traccia(o.traccia);
  // The out-of-range counter is shared across games and any nonzero value fails a turn, so it
  // starts at zero.
  accessi_fuori_limite() = 0;
  const auto inizio = std::chrono::steady_clock::now();
  std::int64_t in_traccia = 0;
  // in_traccia numbers games from 1 within this run, so --game G traces its game as 1.
  for (std::int64_t numero = o.sola_partita.value_or(1);; ++numero) {
    auto partita = std::make_unique<Partita>(o, numero, ++in_traccia, traccia, r);
    const bool finita = partita->gioca();
    if (o.sola_partita) break;
    if (o.partite > 0 && r.partite >= o.partite) break;
    if (o.partite == 0 && r.mani >= o.mani) break;
    // In games mode an unfinished game is not counted and the next number is played; in hand mode
    // it ends the run.
    if (!finita && o.partite == 0) break;
  }
  // Closing here makes a lost write throw before any result is returned.
  traccia.chiudi();
  r.secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
  return r;
}

}  // namespace gavorello
