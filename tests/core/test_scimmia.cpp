// The monkey test: whole games through the game's own start-up and loop on the
// fake toolkit, with a sensible player at seat 1 and a stream of random window
// events on top (presses with every button anywhere in and just outside the
// table, moves, every menu item, keys, typing in the name boxes, resizes,
// message boxes answered either way, song ends). Every turn is checked.
//
// GAVORELLO_SEME_SCIMMIA=S replays seed S; GAVORELLO_EVENTI_SCIMMIA=N sets the
// number of random events (20,000 by default).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "automa/giocatore_automatico.h"
#include "engine/casuale.h"
#include "engine/controlli.h"
#include "engine/gioco.h"
#include "engine/stato.h"
#include "sound/dispositivi.h"
#include "sound/dispositivo_muto.h"
#include "support/banco.h"
#include "support/toolkit_finto.h"
#include "window/avvio.h"
#include "window/form1.h"
#include "window/progetto_finestra.h"

namespace gavorello {
namespace {

std::uint64_t da_ambiente(const char* nome, std::uint64_t predefinito) {
  const char* v = std::getenv(nome);
  return v != nullptr && *v != '\0' ? std::strtoull(v, nullptr, 10) : predefinito;
}

struct Guasto : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One run of the program: a fresh window, state and folder, as a player who
// starts the game.
class Corsa {
 public:
  Corsa(std::mt19937_64& rng, std::int64_t& eventi, std::int64_t& mani_finite, std::int64_t& partite_finite,
        std::int64_t& turni)
      : rng_(rng),
        eventi_(eventi),
        mani_finite_(mani_finite),
        partite_finite_(partite_finite),
        turni_(turni),
        casuale_(orologio(rng())),
        g_(st_, tk_, casuale_, onda_, sequencer_, cartella_.percorso()),
        giocatore_(st_, rng()) {
    g_.passi = passi_del_gioco(g_);
    avvolgi();
    tk_.registra_disegni = false;
    giocatore_.prova_calate_rifiutate(false);
    tk_.limite_inattivita_ms = 24LL * 3600 * 1000;
    tk_.collega(&form_);
    tk_.prima_di_servire = [this] { servi(); };
  }

  bool finita() const { return finita_; }
  std::string stato() const {
    return "nmano " + std::to_string(st_.nmano) + " fine_mano " + std::to_string(fine_mano_) + " continua " +
           std::to_string(tk_.abilitata(Controllo{Nome::menu_continue})) + " azione " + std::to_string(st_.azione) +
           " attesa " + std::to_string(st_.attesa_utente) + " turno " + std::to_string(st_.turno) + " ncarte " +
           std::to_string(st_.ncarte[1]) + "," + std::to_string(st_.ncarte[2]) + "," + std::to_string(st_.ncarte[3]) +
           "," + std::to_string(st_.ncarte[4]) + " cliccato " + std::to_string(st_.cliccato);
  }

  // Runs until the player quits, closes the window or the game is over.
  void gioca() {
    Form_Load(g_);
    tk_.ridimensiona(CLIENT_TWIPS_LARGHEZZA + ToolkitFinto::CORNICE_LARGHEZZA,
                     CLIENT_TWIPS_ALTEZZA + ToolkitFinto::CORNICE_ALTEZZA);
    tk_.servi_eventi();
    try {
      Form_Activate(g_);
    } catch (const Uscita&) {
    } catch (const std::logic_error& e) {
      throw Guasto(e.what());
    }
    Form_Unload(g_);
  }

 private:
  static CasualeStandard::Orologio orologio(std::uint64_t seme) {
    return [x = seme]() mutable { return x = x * 6364136223846793005ULL + 1442695040888963407ULL; };
  }

  int casuale(int da, int a) { return std::uniform_int_distribution<int>(da, a)(rng_); }
  float reale(float da, float a) { return std::uniform_real_distribution<float>(da, a)(rng_); }

  void avvolgi() {
    PassiGioco& p = g_.passi;
    auto gioco1 = p.Gioco1;
    auto gioco2 = p.Gioco2;
    auto risultato = p.risultato;
    auto imposta = p.Gioco_Imposta;
    p.Gioco_Imposta = [this, imposta] {
      fine_mano_ = false;
      imposta();
    };
    p.Gioco1 = [this, gioco1] {
      gioco1();
      dopo_il_turno(1);
    };
    p.Gioco2 = [this, gioco2](std::uint8_t trn) {
      gioco2(trn);
      dopo_il_turno(trn);
    };
    p.risultato = [this, risultato] {
      risultato();
      fine_mano_ = true;
      ++mani_finite_;
    };
  }

  void dopo_il_turno(int posto) {
    ++turni_;
    ++turno_;
    senza_progressi_ = 0;
    const std::string errore = verifica_tavolo(st_, st_.ncarte[posto] == 0);
    if (!errore.empty()) throw Guasto("after the turn of seat " + std::to_string(posto) + ": " + errore);
    if (accessi_fuori_limite() != 0) throw Guasto("an array was indexed out of range");
  }

  // Every servicing: now and then a random event; and when the game waits for
  // the player with nothing else to come, what a player would do.
  void servi() {
    if (!tk_.copione_vuoto()) return;
    if (++senza_progressi_ > 200'000) throw Guasto("a wait does not end");
    if (casuale(1, 100) <= 15) {
      rumore();
      return;
    }
    // A pause waits for its tick: nothing for the player to answer.
    const bool titolo = tk_.visibile(Controllo{Nome::quadro});
    if (tk_.timer_attivo() && st_.tempo_scaduto == FALSO && !titolo) return;
    if (st_.attesa_utente) {
      tk_.evento(giocatore_.prossimo_evento(turno_));
    } else if (tk_.visibile(Controllo{Nome::Shape1, 1})) {
      // The names panel is open: confirm it, or the deck stays deaf under it.
      premi(TASTO_SINISTRO, 80, 120);
    } else if (st_.azione == ATTESA_MAZZO) {
      premi(TASTO_SINISTRO, st_.centro_x, st_.centro_y);
    } else if (st_.cliccato == FALSO && titolo) {
      tk_.clic_quadro();
    } else if (fine_mano_) {
      if (tk_.abilitata(Controllo{Nome::menu_continue})) {
        tk_.scegli(Controllo{Nome::menu_continue});
      } else {
        ++partite_finite_;
        finita_ = true;
        tk_.chiudi();  // the game is over: the player leaves
      }
    }
  }

  void premi(std::int16_t tasto, float x, float y) {
    tk_.evento([tasto, x, y](GestoreEventi& h) {
      h.Form_MouseMove(0, 0, x, y);
      h.Form_MouseDown(tasto, 0, x, y);
    });
  }

  void rumore() {
    ++eventi_;
    const int tipo = casuale(1, 1000);
    if (tipo <= 350) {
      static constexpr std::int16_t tasti[] = {TASTO_SINISTRO, TASTO_DESTRO, TASTO_CENTRALE};
      tk_.premi(tasti[casuale(0, 2)], reale(-20, 820), reale(-20, 620));
    } else if (tipo <= 600) {
      tk_.muovi(reale(-20, 820), reale(-20, 620));
    } else if (tipo <= 760) {
      voce_di_menu();
    } else if (tipo <= 800) {
      if (casuale(0, 1) == 0) {
        tk_.tasto_quadro(casuale(1, 255));
      } else {
        tk_.clic_quadro();
      }
    } else if (tipo <= 860) {
      static const std::vector<std::string> testi{"anna", "Bruno,", "\"x", "àèìòù", "ZZZZZZZZZ", "a b", ""};
      const int k = casuale(1, 4);
      if (casuale(0, 2) == 0) tk_.svuota_casella(k);
      tk_.digita(k, testi[static_cast<std::size_t>(casuale(0, static_cast<int>(testi.size()) - 1))]);
    } else if (tipo <= 900) {
      static constexpr Nome pannelli[] = {Nome::TxtItaliano, Nome::TxtHelp, Nome::Text4};
      tk_.clic_pannello(pannelli[casuale(0, 2)]);
    } else if (tipo <= 950) {
      if (casuale(1, 10) == 1) {
        tk_.minimizza(casuale(0, 1) == 0);
      } else {
        tk_.ridimensiona(reale(100, 40000), reale(100, 40000));
      }
    } else if (tipo <= 990) {
      static constexpr std::int16_t codici[] = {MCI_SUCCESSFUL, MCI_SUPERSEDED, MCI_ABORTED, MCI_FAILURE};
      const std::int16_t codice = codici[casuale(0, 3)];
      tk_.evento([codice](GestoreEventi& h) { h.MMC1_Done(codice); });
    } else if (casuale(1, 200) == 1) {
      tk_.chiudi();
    } else {
      premi(TASTO_SINISTRO, reale(0, 800), reale(0, 600));
    }
  }

  void voce_di_menu() {
    const auto barra = barra_menu();
    const VoceMenu& v = barra[static_cast<std::size_t>(casuale(0, static_cast<int>(barra.size()) - 1))];
    if (v.voce.nome == Nome::esci) {
      // Mostly "No"; now and then the player does leave.
      tk_.risposte.push_back(casuale(1, 50) == 1 ? Risposta::si : Risposta::no);
    }
    tk_.scegli(v.voce);
  }

  std::mt19937_64& rng_;
  std::int64_t& eventi_;
  std::int64_t& mani_finite_;
  std::int64_t& partite_finite_;
  std::int64_t& turni_;
  CartellaProvvisoria cartella_;
  StatoTavolo st_;
  ToolkitFinto tk_;
  CasualeStandard casuale_;
  DispositivoMuto onda_;
  DispositivoMuto sequencer_;
  Gioco g_;
  Form1 form_{g_};
  GiocatoreAutomatico giocatore_;
  std::int64_t turno_ = 0;
  std::int64_t senza_progressi_ = 0;
  bool fine_mano_ = false;
  bool finita_ = false;
};

TEST(Scimmia, PartiteInteriSottoEventiACaso) {
  const std::uint64_t seme = da_ambiente("GAVORELLO_SEME_SCIMMIA", 1);
  const auto obiettivo = static_cast<std::int64_t>(da_ambiente("GAVORELLO_EVENTI_SCIMMIA", 20'000));
  std::mt19937_64 rng(seme);
  std::int64_t eventi = 0, mani = 0, partite = 0, turni = 0, corse = 0;
  accessi_fuori_limite() = 0;
  while (eventi < obiettivo || partite == 0) {
    ++corse;
    Corsa corsa(rng, eventi, mani, partite, turni);
    const std::int64_t mani_prima = mani, eventi_prima = eventi;
    try {
      corsa.gioca();
      if (std::getenv("GAVORELLO_SCIMMIA_DETTAGLI") != nullptr) {
        std::printf("run %lld: %lld events, %lld hands%s\n", static_cast<long long>(corse),
                    static_cast<long long>(eventi - eventi_prima), static_cast<long long>(mani - mani_prima),
                    corsa.finita() ? ", game over" : "");
        std::printf("  %s\n", corsa.stato().c_str());
      }
    } catch (const Guasto& g) {
      FAIL() << g.what() << " (run " << corse << ", after " << eventi << " random events; replay with "
             << "GAVORELLO_SEME_SCIMMIA=" << seme << ")";
    }
    ASSERT_LT(corse, 10'000) << "seed " << seme;
  }
  std::printf("monkey: seed %llu, %lld random events, %lld runs, %lld whole games, %lld hands, %lld turns\n",
              static_cast<unsigned long long>(seme), static_cast<long long>(eventi), static_cast<long long>(corse),
              static_cast<long long>(partite), static_cast<long long>(mani), static_cast<long long>(turni));
  EXPECT_GE(eventi, obiettivo);
  EXPECT_GE(partite, 1);
  EXPECT_EQ(accessi_fuori_limite(), 0U);
}

}  // namespace
}  // namespace gavorello
