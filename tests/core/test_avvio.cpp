/*
 * Drives the window's start-up through a fake toolkit: options are written to config.kvt, then
 * Form_Load and Form_Resize bring the window up, and Form_Activate runs the title wait, the dealer
 * choice and the game on queued events. Form_Activate throws Uscita once the fake has nothing left
 * to deliver, so every test expects that throw and then checks what was left behind. The cases
 * cover the speed read from the file or chosen at the title, the layout values and the title
 * panel, which events end the title wait, proportional scaling on resize, and leaving by closing
 * the window or by the Esci command.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <fstream>
#include <string>

#include "engine/ciclo.h"
#include "support/banco.h"
#include "window/avvio.h"
#include "window/progetto_finestra.h"

namespace gavorello {
namespace {

// The design outer size is the client area plus the fake's frame; resizing to exactly this size
// must give a ratio of 1.
constexpr float ESTERNA_W = CLIENT_TWIPS_LARGHEZZA + ToolkitFinto::CORNICE_LARGHEZZA;
constexpr float ESTERNA_H = CLIENT_TWIPS_ALTEZZA + ToolkitFinto::CORNICE_ALTEZZA;

// The file is opened in binary mode so the CR LF pairs reach it as written; the first field is the
// saved speed and the last is the size factor.
void scrivi_opzioni(const std::filesystem::path& cartella, int velocita, int fattore) {
  std::ofstream f(cartella / "config.kvt", std::ios::binary);
  f << " " << velocita << " \r\nTU\r\nOVEST\r\nNORD\r\nEST\r\n 1 \r\n 0 \r\n " << fattore << " \r\n";
}

// The window as it comes up: loaded, shown at its design size (first resize).
struct Finestra : Banco {
  // The options are written before Form_Load so that loading reads them; the defaults are speed 2
  // and factor 100.
  explicit Finestra(int velocita = 2, int fattore = 100) {
    scrivi_opzioni(cartella.percorso(), velocita, fattore);
    Form_Load(g);
    Form_Resize(g);
  }
  // Yields -1 when the fake holds no value for the property, so a missing control fails the
  // comparison instead of reading as 0.
  float prop(Controllo c, Proprieta p) const { return tk.proprieta(c, p).value_or(-1); }
  // The title screen paints no green background, so any background drawn in VERDE_TAVOLO shows
  // that the title wait ended and the table was painted.
  bool sfondo_verde_dipinto() const {
    for (const Disegno& d : tk.disegni_di(Disegno::Tipo::sfondo)) {
      if (d.colore == VERDE_TAVOLO) return true;
    }
    return false;
  }
};

// The dealer choice runs on deck clicks until a draw has a single highest value.
void clic_sul_mazzo(Finestra& f) {
  // Queues 40 deck clicks, and each one acts only while the game waits on the deck with no card
  // chosen. A click copies the deck card at indice_scelta into carta_scelta, and 40 is an upper
  // bound on the draws the choice may take.
  for (int i = 0; i < 40; ++i) {
    f.tk.evento([&f](GestoreEventi&) { f.st.carta_scelta = static_cast<std::uint8_t>(f.st.mazzo[f.st.indice_scelta]); },
                {.se = [&f] { return f.st.azione == ATTESA_MAZZO && f.st.carta_scelta == 0; }});
  }
}

// The two pauses are the first two timer intervals in ms. They match the pause table's factors:
// speed 1 gives 1300 and 129, as with factor 0.5, and speed 3 gives 433 and 43, as with factor
// 1.5.
struct CasoVelocita {
  const char* nome;
  int salvata;
  int scelta_al_titolo;  // 0: none
  int pausa_cartaro;     // the pause that ends the dealer choice (0.1 units)
  int pausa_mano;        // the start of the first hand (0.01 units)
  friend void PrintTo(const CasoVelocita& c, std::ostream* os) { *os << c.nome; }
};

class VelocitaInGioco : public ::testing::TestWithParam<CasoVelocita> {};

TEST_P(VelocitaInGioco, SiGiocaAllaVelocitaSpuntata) {
  const CasoVelocita& c = GetParam();
  Finestra f(c.salvata);
  // Only the saved speed's item among the three is checked when the window comes up.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(f.tk.spunta(Controllo{Nome::velocità, i}), i == c.salvata) << "voce " << i;
  // A choice made at the title wins over the saved one: saved 1 and chosen 3 gives 433 and 43.
  if (c.scelta_al_titolo != 0) f.tk.scegli(Controllo{Nome::velocità, c.scelta_al_titolo});
  // The panel click ends the title wait and the deck clicks settle the dealer choice, so the game
  // reaches its first hand.
  f.tk.clic_quadro();
  clic_sul_mazzo(f);
  EXPECT_THROW(Form_Activate(f.g), Uscita);
  // Guards the two index reads below.
  ASSERT_GE(f.tk.intervalli_timer.size(), 2U);
  EXPECT_EQ(f.tk.intervalli_timer[0], c.pausa_cartaro);
  EXPECT_EQ(f.tk.intervalli_timer[1], c.pausa_mano);
}

INSTANTIATE_TEST_SUITE_P(Velocita, VelocitaInGioco,
                         ::testing::Values(CasoVelocita{"bassa_salvata", 1, 0, 1300, 129},
                                           CasoVelocita{"media_salvata", 2, 0, 650, 64},
                                           CasoVelocita{"alta_salvata", 3, 0, 433, 43},
                                           CasoVelocita{"alta_scelta_al_titolo", 1, 3, 433, 43},
                                           CasoVelocita{"bassa_scelta_al_titolo", 3, 1, 1300, 129}),
                         [](const auto& i) { return std::string(i.param.nome); });

struct CasoMisure {
  int fattore;
  float w;
  float h;
  friend void PrintTo(const CasoMisure& c, std::ostream* os) { *os << "fattore " << c.fattore; }
};

class MisureDiProgetto : public ::testing::TestWithParam<CasoMisure> {};

// The centre stays at 400 by 300 whatever the factor, while the card size scales with it: factor
// 100 gives 60 by about 94.25, and factor 200 doubles both.
TEST_P(MisureDiProgetto, ValoriDellaDisposizione) {
  const CasoMisure c = GetParam();
  Finestra f(2, c.fattore);
  EXPECT_THROW(Form_Activate(f.g), Uscita);  // nothing ends the title wait
  EXPECT_FLOAT_EQ(f.st.centro_x, 400);
  EXPECT_FLOAT_EQ(f.st.centro_y, 300);
  EXPECT_NEAR(f.st.larghezza_carta, c.w, 1e-3);
  EXPECT_NEAR(f.st.altezza_carta, c.h, 1e-3);
  EXPECT_EQ(f.st.divisore_passo, 3);
}

INSTANTIATE_TEST_SUITE_P(Fattori, MisureDiProgetto,
                         ::testing::Values(CasoMisure{100, 60.0F, 94.2505F}, CasoMisure{200, 120.0F, 188.501F}),
                         [](const auto& i) { return "fattore" + std::to_string(i.param.fattore); });

// The window is loaded and given an outer size of 2000 by 1500 but never resized, yet activation
// still yields the design centre and card size.
TEST(FormActivate, UnaFinestraApertaRidottaAIconaPrendeLeMisureDiProgetto) {
  Banco b;
  Form_Load(b.g);
  b.tk.imposta_dimensioni_esterne(2000, 1500);  // odd size, and no resize came
  EXPECT_THROW(Form_Activate(b.g), Uscita);
  EXPECT_FLOAT_EQ(b.st.centro_x, 400);
  EXPECT_FLOAT_EQ(b.st.centro_y, 300);
  EXPECT_NEAR(b.st.larghezza_carta, 60.0F, 1e-3);
  EXPECT_NEAR(b.st.altezza_carta, 94.2505F, 1e-3);
}

// At the title the panel is shown at left 200 and brought to the front last. Player boxes 2 to 4
// exist hidden with box 1's width, the three text controls sit hidden at 0,0, and the background
// is silver with no green painted.
TEST(FormActivate, PreparaIControlliEMostraIlQuadroAlCentro) {
  Finestra f;
  EXPECT_THROW(Form_Activate(f.g), Uscita);
  const Controllo quadro{Nome::quadro};
  EXPECT_TRUE(f.tk.visibile(quadro));
  EXPECT_NEAR(f.prop(quadro, Proprieta::left), 200.0F, 1e-3);
  EXPECT_NEAR(f.prop(quadro, Proprieta::top), 152.155F, 1e-2);
  EXPECT_EQ(f.tk.portati_davanti.back(), quadro);
  for (int k = 2; k <= 4; ++k) {
    const Controllo box{Nome::TxtPlayer, k};
    ASSERT_TRUE(f.tk.esiste(box));
    EXPECT_FALSE(f.tk.visibile(box));
    EXPECT_FLOAT_EQ(f.prop(box, Proprieta::width), f.prop(Controllo{Nome::TxtPlayer, 1}, Proprieta::width));
  }
  for (const Nome n : {Nome::TxtItaliano, Nome::TxtHelp, Nome::Text4}) {
    EXPECT_FALSE(f.tk.visibile(Controllo{n}));
    EXPECT_FLOAT_EQ(f.prop(Controllo{n}, Proprieta::left), 0);
    EXPECT_FLOAT_EQ(f.prop(Controllo{n}, Proprieta::top), 0);
  }
  EXPECT_EQ(f.tk.colore_sfondo(), ARGENTO);
  EXPECT_FALSE(f.sfondo_verde_dipinto());
}

// --- The title wait --------------------------------------------------------------

struct CasoTitolo {
  const char* nome;
  std::function<void(ToolkitFinto&)> azione;
  bool finisce;
  friend void PrintTo(const CasoTitolo& c, std::ostream* os) { *os << c.nome; }
};

class AttesaTitolo : public ::testing::TestWithParam<CasoTitolo> {};

// When the wait ends, the table is painted green, the panel is hidden and the background turns
// green; a menu command or a mouse move leaves the panel up.
TEST_P(AttesaTitolo, FinisceConUnClicOUnTastoNonConUnMenu) {
  const CasoTitolo& c = GetParam();
  Finestra f;
  c.azione(f.tk);
  EXPECT_THROW(Form_Activate(f.g), Uscita);
  EXPECT_EQ(f.sfondo_verde_dipinto(), c.finisce);
  EXPECT_EQ(f.tk.visibile(Controllo{Nome::quadro}), !c.finisce);
  EXPECT_EQ(f.tk.colore_sfondo() == VERDE_TAVOLO, c.finisce);
}

INSTANTIATE_TEST_SUITE_P(
    Eventi, AttesaTitolo,
    ::testing::Values(CasoTitolo{"pressione_sul_tavolo", [](ToolkitFinto& tk) { tk.premi(TASTO_SINISTRO, 700, 550); },
                                 true},
                      CasoTitolo{"pressione_destra", [](ToolkitFinto& tk) { tk.premi(TASTO_DESTRO, 10, 10); }, true},
                      CasoTitolo{"clic_sul_quadro", [](ToolkitFinto& tk) { tk.clic_quadro(); }, true},
                      CasoTitolo{"tasto_sul_quadro", [](ToolkitFinto& tk) { tk.tasto_quadro('x'); }, true},
                      CasoTitolo{"comando_di_menu",
                                 [](ToolkitFinto& tk) { tk.scegli(Controllo{Nome::menu_continue}); }, false},
                      CasoTitolo{"mossa_del_mouse", [](ToolkitFinto& tk) { tk.muovi(400, 300); }, false}),
    [](const auto& i) { return std::string(i.param.nome); });

// --- Resizing --------------------------------------------------------------------

struct CasoResize {
  const char* nome;
  float w;
  float h;
  bool minimizzata;
  float rw;  // expected ratio of widths and lefts
  float rh;  // expected ratio of heights and tops
  friend void PrintTo(const CasoResize& c, std::ostream* os) { *os << c.nome; }
};

class Ridimensiona : public ::testing::TestWithParam<CasoResize> {};

// Boxes 2 to 4 are added at run time and box 4 and card 7 are moved, all in the 800 by 600 scale
// units, so both kinds of control are checked. Their sizes are recorded before the resize.
TEST_P(Ridimensiona, ScalaOgniControlloInProporzione) {
  const CasoResize& c = GetParam();
  Finestra f;
  Toolkit& tk = f.tk;
  for (int k = 2; k <= 4; ++k) tk.aggiungi_controllo(Controllo{Nome::TxtPlayer, k});
  const Controllo box{Nome::TxtPlayer, 4};  // added at run time: scaled too
  tk.sposta(box, 100, 50);
  const Controllo carta{Nome::carta, 7};
  tk.sposta(carta, 10, 20);
  const float box_w = f.prop(box, Proprieta::width), box_h = f.prop(box, Proprieta::height);
  const float carta_w = f.prop(carta, Proprieta::width), carta_h = f.prop(carta, Proprieta::height);

  f.tk.imposta_dimensioni_esterne(c.w, c.h);
  // The minimized case goes through the fake's event handling instead of a direct Form_Resize
  // call.
  if (c.minimizzata) {
    f.tk.minimizza(true);
    f.tk.servi_eventi();
  } else {
    Form_Resize(f.g);
  }

  // Read back in the twips of the new client area, so the ratios show.
  tk.imposta_scala(f.tk.larghezza_client(), f.tk.altezza_client());
  // Converts the 800 by 600 units into client twips. For example, with solo_larghezza box 4's left
  // is expected at 100 times ux times 2.
  const float ux = c.minimizzata ? 1 : CLIENT_TWIPS_LARGHEZZA / 800.0F;
  const float uy = c.minimizzata ? 1 : CLIENT_TWIPS_ALTEZZA / 600.0F;
  if (!c.minimizzata) {
    EXPECT_NEAR(f.prop(box, Proprieta::left), 100 * ux * c.rw, 0.1);
    EXPECT_NEAR(f.prop(box, Proprieta::top), 50 * uy * c.rh, 0.1);
    EXPECT_NEAR(f.prop(box, Proprieta::width), box_w * ux * c.rw, 0.1);
    EXPECT_NEAR(f.prop(box, Proprieta::height), box_h * uy * c.rh, 0.1);
    EXPECT_NEAR(f.prop(carta, Proprieta::left), 10 * ux * c.rw, 0.1);
    EXPECT_NEAR(f.prop(carta, Proprieta::width), carta_w * ux * c.rw, 0.1);
    EXPECT_NEAR(f.prop(carta, Proprieta::top), 20 * uy * c.rh, 0.1);
    EXPECT_NEAR(f.prop(carta, Proprieta::height), carta_h * uy * c.rh, 0.1);
    // larghezza_prec and altezza_prec record the outer size last handled.
    EXPECT_FLOAT_EQ(f.g.larghezza_prec, c.w);
    EXPECT_FLOAT_EQ(f.g.altezza_prec, c.h);
  } else {
    // While minimized, the previous size stays at the design outer size, since nothing is
    // rescaled.
    EXPECT_FLOAT_EQ(f.g.larghezza_prec, ESTERNA_W);
    EXPECT_FLOAT_EQ(f.g.altezza_prec, ESTERNA_H);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Misure, Ridimensiona,
    ::testing::Values(CasoResize{"stessa_misura", ESTERNA_W, ESTERNA_H, false, 1, 1},
                      CasoResize{"solo_larghezza", ESTERNA_W * 2, ESTERNA_H, false, 2, 1},
                      CasoResize{"solo_altezza", ESTERNA_W, ESTERNA_H * 1.5F, false, 1, 1.5F},
                      CasoResize{"entrambe", ESTERNA_W * 0.5F, ESTERNA_H * 2, false, 0.5F, 2},
                      CasoResize{"ridotta_a_icona", 1000, 500, true, 1, 1}),
    [](const auto& i) { return std::string(i.param.nome); });

// Form_Resize resets the scale to 800 by 600 even after something else set it to 123 by 456.
TEST(Ridimensiona, RiportaLoSpazioA800Per600) {
  Finestra f;
  f.tk.imposta_scala(123, 456);
  f.tk.imposta_dimensioni_esterne(ESTERNA_W, ESTERNA_H);
  Form_Resize(f.g);
  EXPECT_FLOAT_EQ(f.tk.larghezza_scala(), 800);
  EXPECT_FLOAT_EQ(f.tk.altezza_scala(), 600);
}

// A doubled resize arrives once centro_x is set, and larghezza_prec, checked again when a result
// is scored, follows it. The centre and card size stay at their design values.
TEST(Ridimensiona, IValoriDellaDisposizioneNonCambianoDopoLAvvio) {
  Finestra f;
  f.tk.clic_quadro();
  f.tk.ridimensiona(ESTERNA_W * 2, ESTERNA_H * 2, {.se = [&f] { return f.st.centro_x > 0; }});
  f.g.passi.risultato = [&f] { EXPECT_FLOAT_EQ(f.g.larghezza_prec, ESTERNA_W * 2); };
  EXPECT_THROW(Form_Activate(f.g), Uscita);
  EXPECT_FLOAT_EQ(f.st.centro_x, 400);
  EXPECT_NEAR(f.st.larghezza_carta, 60.0F, 1e-3);
  EXPECT_FLOAT_EQ(f.g.larghezza_prec, ESTERNA_W * 2);
}

// --- Leaving -----------------------------------------------------------------------

TEST(Uscita, ChiudereLaFinestraEsceDaOgniAttesa) {
  {
    // Closing during the title wait leaves at once with no confirmation message, and the panel
    // stays shown.
    Finestra f;  // during the title wait
    f.tk.chiudi();
    EXPECT_THROW(Form_Activate(f.g), Uscita);
    EXPECT_TRUE(f.tk.visibile(Controllo{Nome::quadro}));
    EXPECT_TRUE(f.tk.messaggi.empty());
  }
  {
    // A close at 50 ms cuts the pause short: the fake clock stops at 50 instead of running to the
    // pause's end.
    Finestra f;  // in the middle of a pause
    f.tk.clic_quadro();
    f.tk.chiudi({.ora_ms = 50});
    EXPECT_THROW(Form_Activate(f.g), Uscita);
    EXPECT_EQ(f.tk.ora_ms(), 50);
  }
}

// Each Esci asks for confirmation. The first answer, No, keeps the game going until the second
// Esci at 100 ms, whose Yes leaves, and the last recorded drawing is of type cancella.
TEST(Uscita, EsciChiedeConfermaEConNoNonSuccedeNulla) {
  Finestra f;
  f.tk.clic_quadro();
  f.tk.risposte = {Risposta::no, Risposta::si};
  f.tk.scegli(Controllo{Nome::esci}, {.ora_ms = 10});
  f.tk.scegli(Controllo{Nome::esci}, {.ora_ms = 100});
  EXPECT_THROW(Form_Activate(f.g), Uscita);
  ASSERT_EQ(f.tk.messaggi.size(), 2U);
  EXPECT_EQ(f.tk.messaggi[0], "Uscire da Gavorello?");
  EXPECT_EQ(f.tk.ora_ms(), 100);  // the first answer, No, let the game go on
  EXPECT_EQ(f.tk.disegni.back().tipo, Disegno::Tipo::cancella);
}

}  // namespace
}  // namespace gavorello
