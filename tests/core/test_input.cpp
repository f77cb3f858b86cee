/*
 * Checks how the window's mouse handlers read presses and moves on the table. Form_MouseDown turns
 * a press into an action code and a recorded click X, depending on the button, the position, the
 * turn, whether the user has drawn and the pointer shape. It also covers the dealer choice waiting
 * for the deck, and the confirm area of the names panel. Form_MouseMove is checked for when it
 * shows the up arrow. Each test builds a PartitaDiProva, sets fields of its state st and toolkit
 * tk, calls one handler through g, and reads back st, tk and the recorded drawings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "support/partita_di_prova.h"
#include "window/input.h"

namespace gavorello {
namespace {

// A value no case ever presses at, so a case that expects it proves the press left x_clic alone
// rather than recording a coordinate.
constexpr float NESSUNA_X = -1;  // x_clic untouched

// One row of the press table, with the user's hand size in ncarte and the action and x_clic
// expected after the press.
struct CasoPressione {
  const char* nome;
  std::int16_t tasto;
  float x, y;
  Puntatore puntatore;
  int turno;
  bool pescato;
  int ncarte;
  std::uint8_t azione;  // expected action code
  float x_clic;         // expected x_clic, or NESSUNA_X
  // Lets gtest print only the case name in failure messages.
  friend void PrintTo(const CasoPressione& c, std::ostream* os) { *os << c.nome; }
};

class Pressioni : public ::testing::TestWithParam<CasoPressione> {};

// Every case resets the action, x_clic and cliccato before pressing, so the expectations measure
// this press alone and not state left by in_gioco.
TEST_P(Pressioni, CodiceDAzioneEXDelClic) {
  const CasoPressione& c = GetParam();
  PartitaDiProva p;
  p.in_gioco();
  p.st.turno = static_cast<std::uint8_t>(c.turno);
  p.st.pescato = c.pescato ? VERO : FALSO;
  p.st.ncarte[1] = static_cast<std::uint8_t>(c.ncarte);
  p.st.azione = NESSUNA_AZIONE;
  p.st.x_clic = NESSUNA_X;
  p.st.cliccato = FALSO;
  p.tk.imposta_puntatore(c.puntatore);
  // Shows the help pane first, so the check below proves that the press hid it.
  p.tk.mostra(Controllo{Nome::TxtHelp}, true);
  Form_MouseDown(p.g, c.tasto, 0, c.x, c.y);
  EXPECT_EQ(p.st.azione, c.azione);
  EXPECT_FLOAT_EQ(p.st.x_clic, c.x_clic);
  // Every press ends the title wait and puts the panes away.
  EXPECT_EQ(p.st.cliccato, VERO);
  EXPECT_FALSE(p.tk.visibile(Controllo{Nome::TxtHelp}));
  // No text is drawn because nobody waits for the user here; the PESCARE hint needs attesa_utente,
  // as the next test shows.
  EXPECT_TRUE(p.di(Disegno::Tipo::testo).empty());
}

constexpr auto SX = TASTO_SINISTRO;
constexpr auto DX = TASTO_DESTRO;
constexpr auto CE = TASTO_CENTRALE;
constexpr auto NORM = Puntatore::predefinito;
constexpr auto SU = Puntatore::freccia_su;

// At the design size: piles in the band Y 252.875..347.125, discard pile X
// 340..400, stock 400..460; the hand's cards from X 250 + 20(i - 1), 60 wide,
// Y 485.75..580 (a selected one 25 higher); the meld areas are the strips where
// the rows are painted, X 290..698, own Y 358.5..452.75, partner's Y
// 147.25..241.5.
INSTANTIATE_TEST_SUITE_P(
    Regioni, Pressioni,
    ::testing::Values(
        CasoPressione{"pozzo", SX, 370, 300, NORM, 1, false, 13, PESCA_POZZO, NESSUNA_X},
        CasoPressione{"tallone_col_tasto_centrale", CE, 430, 300, NORM, 1, false, 13, PESCA_TALLONE, NESSUNA_X},
        CasoPressione{"fra_le_pile_esattamente", SX, 400, 300, NORM, 1, false, 13, NESSUNA_AZIONE, 400},
        CasoPressione{"sul_bordo_della_banda", SX, 370, 252.875F, NORM, 1, false, 13, NESSUNA_AZIONE, 370},
        CasoPressione{"sotto_le_pile", SX, 370, 348, NORM, 1, false, 13, NESSUNA_AZIONE, 370},
        CasoPressione{"bordo_sinistro_del_pozzo", SX, 340, 300, NORM, 1, false, 13, NESSUNA_AZIONE, 340},
        CasoPressione{"prima_di_pescare_la_mano_non_cala", SX, 300, 530, NORM, 1, false, 13, NESSUNA_AZIONE, 300},
        CasoPressione{"prima_di_pescare_area_propria", SX, 300, 420, NORM, 1, false, 13, CALA_PROPRIE, 300},
        CasoPressione{"prima_di_pescare_area_del_compagno", SX, 300, 200, NORM, 1, false, 13, CALA_COMPAGNO, 300},
        CasoPressione{"a_sinistra_delle_strisce", SX, 20, 200, NORM, 1, false, 13, NESSUNA_AZIONE, 20},
        CasoPressione{"bordo_alto_area_propria", SX, 300, 358.5F, NORM, 1, false, 13, NESSUNA_AZIONE, 300},
        CasoPressione{"bordo_basso_area_propria", SX, 300, 452.75F, NORM, 1, false, 13, NESSUNA_AZIONE, 300},
        CasoPressione{"scarto", SX, 260, 500, NORM, 1, true, 13, SCARTA, 260},
        CasoPressione{"faccia_dell_ultima_carta", SX, 545, 500, NORM, 1, true, 13, SCARTA, 545},
        CasoPressione{"oltre_l_ultima_carta", SX, 550, 500, NORM, 1, true, 13, NESSUNA_AZIONE, NESSUNA_X},
        CasoPressione{"sopra_la_riga_della_mano", SX, 260, 485.75F, NORM, 1, true, 13, NESSUNA_AZIONE, NESSUNA_X},
        CasoPressione{"mano_vuota", SX, 260, 500, NORM, 1, true, 0, NESSUNA_AZIONE, NESSUNA_X},
        CasoPressione{"area_propria_senza_freccia", SX, 300, 420, NORM, 1, true, 13, NESSUNA_AZIONE, NESSUNA_X},
        CasoPressione{"area_propria_con_la_freccia", SX, 300, 420, SU, 1, true, 13, CALA_PROPRIE, 300},
        CasoPressione{"freccia_sulla_mano_non_cala", SX, 300, 490, SU, 1, true, 13, NESSUNA_AZIONE, 300},
        CasoPressione{"parte_alta_della_riga_propria", SX, 300, 362, SU, 1, true, 13, CALA_PROPRIE, 300},
        CasoPressione{"fine_della_riga_piena", SX, 697, 200, SU, 1, true, 13, CALA_COMPAGNO, 697},
        CasoPressione{"oltre_la_riga_piena", SX, 698, 200, SU, 1, true, 13, NESSUNA_AZIONE, 698},
        CasoPressione{"fra_le_righe", SX, 300, 300, SU, 1, true, 13, NESSUNA_AZIONE, 300},
        CasoPressione{"area_compagno_con_la_freccia", SX, 300, 200, SU, 1, true, 13, CALA_COMPAGNO, 300},
        CasoPressione{"seleziona", DX, 260, 500, NORM, 1, true, 13, SELEZIONA, 260},
        CasoPressione{"seleziona_con_una_carta", DX, 260, 500, NORM, 1, true, 1, NESSUNA_AZIONE, NESSUNA_X},
        CasoPressione{"turno_altrui", SX, 370, 300, NORM, 2, false, 13, NESSUNA_AZIONE, NESSUNA_X},
        CasoPressione{"turno_altrui_scarto", SX, 260, 500, NORM, 3, true, 13, NESSUNA_AZIONE, NESSUNA_X}),
    [](const auto& i) { return std::string(i.param.nome); });

// The same right press on the hand before the draw shows the PESCARE hint only once attesa_utente
// is set, and in neither case does it produce an action.
TEST(Pressione, PescareSoloMentreIlTurnoAttendeLaPescata) {
  PartitaDiProva p;
  p.in_gioco();
  p.st.pescato = FALSO;
  Form_MouseDown(p.g, TASTO_DESTRO, 0, 260, 500);
  EXPECT_TRUE(p.di(Disegno::Tipo::testo).empty());  // nobody waits: no hint
  p.st.attesa_utente = true;
  Form_MouseDown(p.g, TASTO_DESTRO, 0, 260, 500);
  const auto testi = p.di(Disegno::Tipo::testo);
  ASSERT_EQ(testi.size(), 1U);
  EXPECT_EQ(testi[0].testo, "PESCARE");
  // The hint is placed at X 40, on the pressed Y of 500.
  EXPECT_FLOAT_EQ(testi[0].x, 40);
  EXPECT_FLOAT_EQ(testi[0].y, 500);
  EXPECT_EQ(p.st.azione, NESSUNA_AZIONE);
  ASSERT_TRUE(p.st.pescare_mostrato);
  // pescare_x2 and pescare_y2 hold the hint's far corner, so they must reach at least the
  // toolkit's measured width and line height past its origin.
  EXPECT_GE(p.st.pescare_x2, 40 + p.tk.larghezza_testo("PESCARE"));
  EXPECT_GE(p.st.pescare_y2, 500 + p.tk.altezza_riga());
}

// --- The dealer choice waits for the deck ------------------------------------------------

struct Scelta : PartitaDiProva {
  // The chosen card starts at 0 and the index at 7, so a press that takes the deck shows up as
  // carta_scelta becoming 7.
  Scelta() {
    in_gioco();
    st.azione = ATTESA_MAZZO;
    st.indice_scelta = 7;
    st.carta_scelta = 0;
  }
};

TEST(SceltaCartaro, SoloIlMazzoDaUnaCarta) {
  // Repeats with both pointer shapes and with seat 2's turn and the user's, so the choice depends
  // on neither.
  for (const Puntatore puntatore : {NORM, SU}) {
    for (const int turno : {2, 1}) {
      Scelta s;
      s.st.turno = static_cast<std::uint8_t>(turno);
      s.tk.imposta_puntatore(puntatore);
      // Presses anywhere else, with any button, keep the choice waiting.
      for (const auto& [x, y] : {std::pair{370.0F, 500.0F}, {300.0F, 200.0F}, {370.0F, 300.0F}, {260.0F, 420.0F}}) {
        // Every button at each point, all sent before a single check, so any one of them taking
        // the deck would fail the test.
        for (const std::int16_t tasto : {SX, DX, CE}) Form_MouseDown(s.g, tasto, 0, x, y);
      }
      EXPECT_EQ(s.st.azione, ATTESA_MAZZO);
      EXPECT_EQ(s.st.carta_scelta, 0);
      // A left press at 400,300 takes the deck, though in play that point lies exactly between the
      // piles and yields nothing. The action stays ATTESA_MAZZO and no text is drawn.
      Form_MouseDown(s.g, SX, 0, 400, 300);
      EXPECT_EQ(s.st.carta_scelta, 7);
      EXPECT_EQ(s.st.azione, ATTESA_MAZZO);
      EXPECT_TRUE(s.di(Disegno::Tipo::testo).empty());
    }
  }
}

// With Shape1 index 1 shown, the same press on the deck leaves carta_scelta at 0.
TEST(SceltaCartaro, IlMazzoNonRispondeSottoIlPannelloDeiNomi) {
  Scelta s;
  s.tk.mostra(Controllo{Nome::Shape1, 1}, true);
  Form_MouseDown(s.g, SX, 0, 400, 300);
  EXPECT_EQ(s.st.carta_scelta, 0);
}

// --- The names confirmation -------------------------------------------------------------------

struct CasoConferma {
  const char* nome;
  // abilitata sets whether the personalize_players entry is enabled. pannello shows or hides the
  // four player boxes and both Shape1 controls together.
  bool abilitata;
  bool pannello;
  float x, y;
  bool conferma;
  friend void PrintTo(const CasoConferma& c, std::ostream* os) { *os << c.nome; }
};

class Conferme : public ::testing::TestWithParam<CasoConferma> {};

TEST_P(Conferme, LAreaDiConfermaAgisceSoloColPannello) {
  const CasoConferma& c = GetParam();
  PartitaDiProva p;
  p.in_gioco();
  p.st.azione = ATTESA_MAZZO;
  p.tk.imposta_abilitata(Controllo{Nome::personalize_players}, c.abilitata);
  for (int k = 1; k <= 4; ++k) p.tk.mostra(Controllo{Nome::TxtPlayer, k}, c.pannello);
  p.tk.mostra(Controllo{Nome::Shape1, 0}, c.pannello);
  p.tk.mostra(Controllo{Nome::Shape1, 1}, c.pannello);
  // Places Shape1 index 1 at 75,115, where the confirm area begins. The "sul_bordo" case at X 75
  // expects no confirmation, so the left edge is excluded.
  p.tk.sposta(Controllo{Nome::Shape1, 1}, 75, 115);
  Form_MouseDown(p.g, SX, 0, c.x, c.y);
  // A confirmation switches the action to NOMI_CONFERMATI and records exactly one clear drawing.
  // Any other press leaves both untouched.
  EXPECT_EQ(p.st.azione, c.conferma ? NOMI_CONFERMATI : ATTESA_MAZZO);
  EXPECT_EQ(p.di(Disegno::Tipo::cancella).size(), c.conferma ? 1U : 0U);
  if (c.conferma) {
    for (int k = 1; k <= 4; ++k) EXPECT_FALSE(p.tk.visibile(Controllo{Nome::TxtPlayer, k}));
    EXPECT_FALSE(p.tk.visibile(Controllo{Nome::Shape1, 0}));
    EXPECT_FALSE(p.tk.visibile(Controllo{Nome::Shape1, 1}));
    // A hand in play comes back at once: the user's cards are painted again.
    EXPECT_FALSE(p.di(Disegno::Tipo::immagine).empty());
  }
}

// The confirm area at the design size: X 75..135, Y 115..124.86.
INSTANTIATE_TEST_SUITE_P(Nomi, Conferme,
                         ::testing::Values(CasoConferma{"confermati", true, true, 80, 120, true},
                                           CasoConferma{"pannello_nascosto", true, false, 80, 120, false},
                                           CasoConferma{"voce_disabilitata", false, true, 80, 120, false},
                                           CasoConferma{"sul_bordo", true, true, 75, 120, false},
                                           CasoConferma{"fuori", true, true, 80, 130, false}),
                         [](const auto& i) { return std::string(i.param.nome); });

// --- Mouse moves and the up arrow ------------------------------------------------------------

struct CasoMovimento {
  const char* nome;
  float x, y;
  // turno and azione give the state before the move, and atteso is the pointer expected after it.
  int turno;
  std::uint8_t azione;
  Puntatore atteso;
  friend void PrintTo(const CasoMovimento& c, std::ostream* os) { *os << c.nome; }
};

class Movimenti : public ::testing::TestWithParam<CasoMovimento> {};

TEST_P(Movimenti, LaFrecciaSulleAreeDelleCalate) {
  const CasoMovimento& c = GetParam();
  PartitaDiProva p;
  p.in_gioco();
  p.st.turno = static_cast<std::uint8_t>(c.turno);
  p.st.azione = c.azione;
  // The pointer starts as the hourglass, so every case shows the move replacing it: with the up
  // arrow inside a meld area on the user's turn, otherwise with the default pointer. The default
  // also wins on another seat's turn and during the dealer choice.
  p.tk.imposta_puntatore(Puntatore::clessidra);
  Form_MouseMove(p.g, 0, 0, c.x, c.y);
  EXPECT_EQ(p.tk.puntatore(), c.atteso);
}

// The up arrow shows over the meld areas: at the design size X 290..698, Y
// 358.5..452.75 or 147.25..241.5.
INSTANTIATE_TEST_SUITE_P(
    Zona, Movimenti,
    ::testing::Values(CasoMovimento{"area_propria", 300, 420, 1, 0, SU},
                      CasoMovimento{"area_compagno", 590, 200, 1, 0, SU},
                      CasoMovimento{"bordo_sinistro", 290, 420, 1, 0, NORM},
                      CasoMovimento{"parte_alta_della_riga_propria", 300, 360, 1, 0, SU},
                      CasoMovimento{"fine_della_riga_piena", 697, 420, 1, 0, SU},
                      CasoMovimento{"bordo_destro", 698, 420, 1, 0, NORM},
                      CasoMovimento{"sotto_la_zona", 300, 452.75F, 1, 0, NORM},
                      CasoMovimento{"sulla_mano", 300, 500, 1, 0, NORM},
                      CasoMovimento{"turno_altrui_la_clessidra_se_ne_va", 300, 420, 3, 0, NORM},
                      CasoMovimento{"durante_la_scelta_del_cartaro", 300, 420, 1, ATTESA_MAZZO, NORM}),
    [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace gavorello
