// What the table shows during play is what a fresh painting of the same state
// shows: seeded games played through the real window's painting (offscreen),
// compared pixel for pixel after each of the user's actions (a draw, a card
// raised or lowered, a lay taken or refused), at the end of every turn, and
// after the hand's end, with the table painted afresh from the state on a
// second window.
#include <gtest/gtest.h>

#include <QImage>
#include <QMainWindow>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "automa/giocatore_automatico.h"
#include "engine/casuale.h"
#include "engine/gioco.h"
#include "engine/ciclo.h"
#include "sound/dispositivo_muto.h"
#include "support/banco.h"
#include "support/toolkit_finto.h"
#include "test_qt_registro.h"
#include "window/avvio.h"
#include "window/form1.h"
#include "window/input.h"
#include "window/nomi.h"
#include "window/pittura.h"
#include "window/qt/qt_toolkit.h"

namespace gavorello {
namespace {

// Events, clock, menus and controls from the fake; painting and text from a
// real window, so the game runs on virtual time and paints for real.
class ToolkitSpecchio final : public Toolkit {
 public:
  ToolkitSpecchio(ToolkitFinto& eventi, QtToolkit& pittura) : f_(eventi), q_(pittura) {}

  void accoda_evento(std::function<void(GestoreEventi&)> e) override { f_.accoda_evento(std::move(e)); }
  void imposta_scala(float l, float a) override {
    f_.imposta_scala(l, a);
    q_.imposta_scala(l, a);
  }
  float larghezza_scala() const override { return q_.larghezza_scala(); }
  float altezza_scala() const override { return q_.altezza_scala(); }
  void imposta_colore_sfondo(Colore c) override {
    f_.imposta_colore_sfondo(c);
    q_.imposta_colore_sfondo(c);
  }
  Colore colore_sfondo() const override { return q_.colore_sfondo(); }
  void cancella() override {
    f_.cancella();
    q_.cancella();
  }
  void dipingi(Archivio a, int i, float x, float y, float w, float h) override { q_.dipingi(a, i, x, y, w, h); }
  void riquadro_pieno(float x1, float y1, float x2, float y2, Colore c) override { q_.riquadro_pieno(x1, y1, x2, y2, c); }
  void cornice(float x1, float y1, float x2, float y2, Colore c) override { q_.cornice(x1, y1, x2, y2, c); }
  void linea(float x1, float y1, float x2, float y2, Colore c) override { q_.linea(x1, y1, x2, y2, c); }
  void imposta_posizione(float x, float y) override { q_.imposta_posizione(x, y); }
  float posizione_x() const override { return q_.posizione_x(); }
  float posizione_y() const override { return q_.posizione_y(); }
  void imposta_font(const std::string& n) override { q_.imposta_font(n); }
  std::string font() const override { return q_.font(); }
  void imposta_dimensione_font(float p) override { q_.imposta_dimensione_font(p); }
  float dimensione_font() const override { return q_.dimensione_font(); }
  void imposta_colore_testo(Colore c) override { q_.imposta_colore_testo(c); }
  void stampa(const std::string& t, bool a_capo) override { q_.stampa(t, a_capo); }
  float larghezza_testo(const std::string& t) const override { return q_.larghezza_testo(t); }
  float altezza_riga() const override { return q_.altezza_riga(); }
  Puntatore puntatore() const override { return f_.puntatore(); }
  void imposta_puntatore(Puntatore p) override { f_.imposta_puntatore(p); }
  void imposta_timer(int ms, bool attivo) override { f_.imposta_timer(ms, attivo); }
  int intervallo_timer() const override { return f_.intervallo_timer(); }
  bool timer_attivo() const override { return f_.timer_attivo(); }
  void beep() override { f_.beep(); }
  bool spunta(Controllo v) const override { return f_.spunta(v); }
  void imposta_spunta(Controllo v, bool s) override { f_.imposta_spunta(v, s); }
  bool abilitata(Controllo v) const override { return f_.abilitata(v); }
  void imposta_abilitata(Controllo v, bool a) override { f_.imposta_abilitata(v, a); }
  std::string didascalia(Controllo v) const override { return f_.didascalia(v); }
  void imposta_didascalia(Controllo v, const std::string& t) override { f_.imposta_didascalia(v, t); }
  void aggiungi_voce(Controllo v) override { f_.aggiungi_voce(v); }
  bool esiste(Controllo c) const override { return f_.esiste(c); }
  bool visibile(Controllo c) const override { return f_.visibile(c); }
  void mostra(Controllo c, bool v) override { f_.mostra(c, v); }
  void sposta(Controllo c, float l, float t) override { f_.sposta(c, l, t); }
  void in_primo_piano(Controllo c) override { f_.in_primo_piano(c); }
  std::string testo(Controllo c) const override { return f_.testo(c); }
  void imposta_testo(Controllo c, const std::string& t) override { f_.imposta_testo(c, t); }
  void aggiungi_controllo(Controllo c) override { f_.aggiungi_controllo(c); }
  std::vector<Controllo> elenco_controlli() const override { return f_.elenco_controlli(); }
  std::optional<float> proprieta(Controllo c, Proprieta p) const override { return f_.proprieta(c, p); }
  void imposta_proprieta(Controllo c, Proprieta p, float v) override { f_.imposta_proprieta(c, p, v); }
  float larghezza_esterna() const override { return f_.larghezza_esterna(); }
  float altezza_esterna() const override { return f_.altezza_esterna(); }
  bool minimizzata() const override { return f_.minimizzata(); }

 protected:
  void servi_eventi_impl() override { f_.servi_eventi(); }
  Risposta messaggio_impl(const std::string& t, Pulsanti p) override { return f_.messaggio(t, p); }

 private:
  ToolkitFinto& f_;
  QtToolkit& q_;
};

// A real window's table at the design client size, in the table green.
void prepara_finestra(QtToolkit& tk) {
  tk.finestra().show();
  prova::sbriga_eventi();
  tk.ridimensiona_client(QSize(1024, 779));
  tk.imposta_scala(LARGHEZZA_LOGICA, ALTEZZA_LOGICA);
  tk.imposta_colore_sfondo(VERDE_TAVOLO);
}

// Where two pictures differ, for a readable failure; equal rows are told by
// their bytes, so an equal picture costs one pass.
std::string differenze(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.format() != b.format()) return "sizes differ";
  const int larghezza = a.width();
  const auto byte_riga = static_cast<std::size_t>(larghezza) * sizeof(QRgb);
  int n = 0;
  QRect dove;
  for (int y = 0; y < a.height(); ++y) {
    const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    if (std::memcmp(ra, rb, byte_riga) == 0) continue;
    for (int x = 0; x < larghezza; ++x) {
      if (ra[x] != rb[x]) {
        ++n;
        dove |= QRect(x, y, 1, 1);
      }
    }
  }
  if (n == 0) return {};
  return std::to_string(n) + " pixels differ, within " + std::to_string(dove.x()) + "," + std::to_string(dove.y()) +
         " " + std::to_string(dove.width()) + "x" + std::to_string(dove.height());
}

class Coerenza {
 public:
  explicit Coerenza(std::uint64_t seme) : giocatore_(st_, seme) {
    prepara_finestra(reale_);
    prepara_finestra(fresca_);
    g_.passi = passi_del_gioco(g_);
    finto_.collega(&form_);
    finto_.imposta_dimensioni_esterne(15360.0F + ToolkitFinto::CORNICE_LARGHEZZA,
                                      11688.0F + ToolkitFinto::CORNICE_ALTEZZA);
    st_.fattore_carte = 1.0F;
    st_.fattore_velocita = 1.5F;
    st_.centro_x = 400;
    st_.centro_y = 300;
    st_.larghezza_carta = 60;
    st_.altezza_carta = 94.2505F;
    st_.divisore_passo = 3;
    for (int s = 1; s <= POSTI; ++s) st_.nomi[s] = std::string("NOME") + std::to_string(s);
    // Every turn, and the hand's end, is checked against a fresh painting.
    auto gioco1 = g_.passi.Gioco1;
    auto gioco2 = g_.passi.Gioco2;
    auto risultato = g_.passi.risultato;
    g_.passi.Gioco1 = [this, gioco1] {
      ++turni_;
      gioco1();
      // The discard that ended the turn is checked here, with the turn.
      azione_.reset();
      confronta("after the user's turn");
    };
    g_.passi.Gioco2 = [this, gioco2](std::uint8_t trn) {
      ++turni_;
      gioco2(trn);
      confronta("after the turn of seat " + std::to_string(trn));
    };
    g_.passi.risultato = [this, risultato] {
      confronta("with the computer hands face up");
      risultato();
      ++mani_;
    };
    finto_.prima_di_servire = [this] { guida(); };
  }

  // Plays until `mani` hands are over; stops at the first difference.
  void gioca(int mani) {
    mani_volute_ = mani;
    try {
      Main(g_);
    } catch (const Uscita&) {
    }
  }

  int mani() const { return mani_; }
  bool nomi_confermati() const { return nomi_confermati_; }
  int turni() const { return turni_; }
  // The user's actions compared, by kind.
  enum Tipo { pesca, alzata, abbassata, calata, rifiutata, altra, TIPI };
  int confrontate(Tipo t) const { return confrontate_[t]; }
  int rimescolate() const { return rimescolate_; }
  const std::string& errore() const { return errore_; }

 private:
  void confronta(const std::string& quando) {
    if (!errore_.empty()) return;
    ++confronti_;
    // The fresh window: the same font, then the whole table from the state.
    fresca_.cancella();
    fresca_.imposta_font(reale_.font());
    Gioco gf(st_, fresca_, rng_, onda_, sequencer_, {});
    ridisegna_tavolo(gf);
    const std::string d = differenze(reale_.immagine_tavolo(), fresca_.immagine_tavolo());
    if (d.empty()) return;
    errore_ = "hand " + std::to_string(st_.nmano) + ", turn " + std::to_string(turni_) + ", " + quando + ": " + d;
    if (const char* cartella = std::getenv("GAVORELLO_TEST_PNG")) {
      reale_.immagine_tavolo().save(QString::fromStdString(std::string(cartella) + "/coerenza-gioco.png"));
      fresca_.immagine_tavolo().save(QString::fromStdString(std::string(cartella) + "/coerenza-fresca.png"));
    }
    finto_.richiedi_uscita();
  }

  // As in a replayed game, where the names panel can be opened at any time:
  // opened and confirmed at the end of a hand, it leaves the table (faces up,
  // score table) as it was.
  void conferma_nomi_a_fine_mano() {
    if (!errore_.empty()) return;
    const QImage prima = reale_.immagine_tavolo();
    finto_.imposta_abilitata(Controllo{Nome::personalize_players}, true);
    personalize_players_Click(g_);
    Form_MouseDown(g_, TASTO_SINISTRO, 0, 80, 120);
    if (st_.azione != NOMI_CONFERMATI) {
      errore_ = "the names were not confirmed";
      return;
    }
    nomi_confermati_ = true;
    const std::string d = differenze(prima, reale_.immagine_tavolo());
    if (!d.empty()) errore_ = "names confirmed at the end of hand " + std::to_string(st_.nmano) + ": " + d;
  }

  // An action of the user's, as the press that made it left the state.
  struct Azione {
    std::uint8_t codice;
    bool gia_alzata;  // a selection press on a card already raised
    int carte;    // cards held before it
  };

  // The events of the user's turn, each press noted for the comparison that
  // follows it once the game waits again.
  void dai_evento(std::function<void(GestoreEventi&)> e) {
    finto_.evento([this, e = std::move(e)](GestoreEventi& h) {
      const int carte = st_.ncarte[1];
      e(h);
      if (st_.azione == NESSUNA_AZIONE) return;
      const bool gia_alzata = st_.azione == SELEZIONA && st_.carta_clic >= 1 && st_.carta_clic <= carte &&
                          st_.carte[1][st_.carta_clic] > SEGNO_SELEZIONE;
      azione_ = Azione{st_.azione, gia_alzata, carte};
    });
  }

  void confronta_azione() {
    const Azione a = *azione_;
    azione_.reset();
    // The hint to draw lies over the table until the draw clears it: no fresh
    // painting shows it.
    if (st_.pescato == FALSO && st_.pescare_mostrato) return;
    std::string nome;
    Tipo tipo = altra;
    switch (a.codice) {
      case PESCA_POZZO:
      case PESCA_TALLONE:
        tipo = pesca;
        nome = a.codice == PESCA_POZZO ? "a draw from the pile" : "a draw from the stock";
        break;
      case SELEZIONA:
        tipo = a.gia_alzata ? abbassata : alzata;
        nome = a.gia_alzata ? "a card lowered" : "a card raised";
        break;
      case CALA_PROPRIE:
      case CALA_COMPAGNO:
        tipo = st_.ncarte[1] == a.carte ? rifiutata : calata;
        nome = std::string(tipo == rifiutata ? "a refused" : "a") + " lay in row " +
               (a.codice == CALA_PROPRIE ? "1" : "3");
        break;
      default: nome = "a press on the hand"; break;
    }
    ++confrontate_[tipo];
    confronta("after " + nome);
    // Once a turn, right after the draw: one card raised and lowered again,
    // which leaves the state (and so the rest of the game) as it was.
    const int n = st_.ncarte[1];
    if ((a.codice == PESCA_POZZO || a.codice == PESCA_TALLONE) && n >= 2) {
      const int k = 1 + turni_ % n;
      for (int volta = 0; volta < 2; ++volta) inseriti_.push_back(k);
    }
  }

  // A right press on the k-th card of the hand, where a person would point.
  void premi_carta(int k) {
    const float passo = st_.larghezza_carta / static_cast<float>(st_.divisore_passo);
    const float x = st_.centro_x - 7.5F * passo + (static_cast<float>(k) - 0.5F) * passo;
    const float y = 2 * st_.centro_y - 20 - st_.altezza_carta / 2;
    finto_.muovi(x, y);
    dai_evento([x, y](GestoreEventi& h) { h.Form_MouseDown(TASTO_DESTRO, 0, x, y); });
  }

  // The player: the title is gone, the deck clicks, the user's turn, Continua.
  void guida() {
    if (!errore_.empty() || !finto_.copione_vuoto()) return;
    if (st_.npozzo == 1 && npozzo_ == MAX_POZZO) ++rimescolate_;
    npozzo_ = st_.npozzo;
    if (st_.attesa_utente) {
      if (azione_) confronta_azione();
      if (!errore_.empty()) return;
      if (!inseriti_.empty()) {
        premi_carta(inseriti_.front());
        inseriti_.pop_front();
      } else {
        dai_evento(giocatore_.prossimo_evento(turni_));
      }
    } else if (st_.azione == ATTESA_MAZZO && st_.carta_scelta == 0) {
      finto_.premi(TASTO_SINISTRO, st_.centro_x, st_.centro_y);
    } else if (st_.mano_scoperta && !st_.mano_in_corso && !finto_.timer_attivo() && mani_ > 0) {
      // The wait for "Continua": the next hand, or the end of the game.
      if (mani_ >= mani_volute_ || !finto_.abilitata(Controllo{Nome::menu_continue})) {
        conferma_nomi_a_fine_mano();
        finto_.richiedi_uscita();
      } else {
        finto_.scegli(Controllo{Nome::menu_continue});
      }
    }
  }

  QtToolkit reale_;
  QtToolkit fresca_;
  ToolkitFinto finto_;
  ToolkitSpecchio specchio_{finto_, reale_};
  StatoTavolo st_;
  CasualeStandard rng_{orologio_fisso({1000, 2000, 3000, 4000, 5000, 6000, 7000})};
  DispositivoMuto onda_, sequencer_;
  Gioco g_{st_, specchio_, rng_, onda_, sequencer_, {}};
  Form1 form_{g_};
  GiocatoreAutomatico giocatore_;
  int turni_ = 0;
  int mani_ = 0;
  int mani_volute_ = 0;
  int confronti_ = 0;
  std::array<int, TIPI> confrontate_{};
  int rimescolate_ = 0;
  int npozzo_ = 0;
  bool nomi_confermati_ = false;
  std::optional<Azione> azione_;
  std::deque<int> inseriti_;  // hand positions to press, before the player's next event
  std::string errore_;
};

// Seed 7 plays seven hands with no reshuffle; seed 13 reshuffles the pile
// three times, at the discards of seats 2, 1 and 3, each time with melds
// under the message and the back it clears.
struct Seme {
  std::uint64_t seme;
  int rimescolate;  // at least, or the seed no longer shows what it is here for

  friend void PrintTo(const Seme& s, std::ostream* os) { *os << "seed " << s.seme; }
};

std::vector<Seme> semi_della_prova() {
  if (const char* s = std::getenv("GAVORELLO_SEME_COERENZA")) return {{std::strtoull(s, nullptr, 10), 0}};
  return {{7, 0}, {13, 3}};
}

class TavoloCoerente : public ::testing::TestWithParam<Seme> {};

// A whole game for each seed; GAVORELLO_SEME_COERENZA=S plays seed S instead.
TEST_P(TavoloCoerente, OgniAzioneEOgniTurnoLascianoIlTavoloComeUnaPitturaNuova) {
  Coerenza c(GetParam().seme);
  c.gioca(1000);
  EXPECT_EQ(c.errore(), "");
  EXPECT_GE(c.mani(), 2);
  EXPECT_TRUE(c.nomi_confermati());
  EXPECT_GE(c.rimescolate(), GetParam().rimescolate);
  // Every kind of action was compared at least once.
  const char* nomi[] = {"draws", "cards raised", "cards lowered", "lays", "refused lays"};
  for (int t = Coerenza::pesca; t < Coerenza::altra; ++t) {
    EXPECT_GT(c.confrontate(static_cast<Coerenza::Tipo>(t)), 0) << nomi[t];
  }
  std::printf("compared after %d turns over %d hands (%d reshuffles), and after %d draws, %d cards raised, %d "
              "lowered, %d lays, %d refused lays\n",
              c.turni(), c.mani(), c.rimescolate(), c.confrontate(Coerenza::pesca), c.confrontate(Coerenza::alzata),
              c.confrontate(Coerenza::abbassata), c.confrontate(Coerenza::calata),
              c.confrontate(Coerenza::rifiutata));
}

INSTANTIATE_TEST_SUITE_P(Semi, TavoloCoerente, ::testing::ValuesIn(semi_della_prova()),
                         [](const auto& i) { return "seme" + std::to_string(i.param.seme); });

}  // namespace
}  // namespace gavorello
