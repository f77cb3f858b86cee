/*
 * Tests the menu handlers for game speed, for the rules, help and About panes, and for "Ripeti
 * ultima mano". The helpers scegli and clic queue a choice or a pane click and then service
 * events, so each handler runs through the window's routing rather than by a direct call. Each
 * test builds its own Banco, sets the state it needs, acts, and then checks the speed factor,
 * check marks, pane visibility, the pane brought to front, or the messages shown. Only the
 * out-of-range speed test calls a handler directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/banco.h"
#include "window/menu.h"

namespace gavorello {
namespace {

// The three pane controls, in the order visibili reports them, plus the replay item.
const Controllo kRegole{Nome::TxtItaliano};
const Controllo kAiuto{Nome::TxtHelp};
const Controllo kInfo{Nome::Text4};
const Controllo kRipeti{Nome::menu_replay};

// Speed items form an indexed group, and the cases treat indexes 1 to 3 as the real items.
Controllo velocita(int i) { return Controllo{Nome::velocità, i}; }

// Choices reach the handlers as the window delivers them, through its routing.
void scegli(Banco& b, Controllo voce) {
  b.tk.scegli(voce);
  b.tk.servi_eventi();
}

// Like scegli, but for a click on a pane's own control instead of a menu item.
void clic(Banco& b, Nome pannello) {
  b.tk.clic_pannello(pannello);
  b.tk.servi_eventi();
}

// Reports the visible panes in the fixed order rules, help, About, so expected vectors must follow
// that order; the replay item is never examined.
std::vector<Controllo> visibili(const Banco& b) {
  std::vector<Controllo> v;
  for (const Controllo c : {kRegole, kAiuto, kInfo}) {
    if (b.tk.visibile(c)) v.push_back(c);
  }
  return v;
}

// --- Game speed ------------------------------------------------------------------------------------

struct CasoVelocita {
  // voce is the item chosen and fattore is the factor expected afterwards: 1 gives 0.5, 2 gives
  // 1.0, 3 gives 1.5.
  int voce;
  float fattore;

  friend void PrintTo(const CasoVelocita& c, std::ostream* os) { *os << "voce " << c.voce; }
};

class Velocita : public ::testing::TestWithParam<CasoVelocita> {};

TEST_P(Velocita, FattoreESpuntaSoloPerQuestaPartita) {
  const CasoVelocita c = GetParam();
  Banco b;
  b.st.indice_velocita = 2;  // as read at start-up, which checked "Media"
  // Factor 0.5 does not match item 2, so the voce2 case proves the factor is set from the choice
  // and not just left alone.
  b.st.fattore_velocita = 0.5F;
  b.tk.imposta_spunta(velocita(2), true);

  scegli(b, velocita(c.voce));
  EXPECT_FLOAT_EQ(b.st.fattore_velocita, c.fattore);
  // Exactly one of the three items ends checked, the one chosen.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(b.tk.spunta(velocita(i)), i == c.voce) << "voce " << i;
  // Nothing is stored: the next save writes the speed read at start-up.
  EXPECT_EQ(b.st.indice_velocita, 2);
  // The temporary folder stays empty, which shows no file is written by a speed choice.
  EXPECT_TRUE(std::filesystem::is_empty(b.cartella.percorso()));
}

INSTANTIATE_TEST_SUITE_P(Voci, Velocita,
                         ::testing::Values(CasoVelocita{1, 0.5F}, CasoVelocita{2, 1.0F}, CasoVelocita{3, 1.5F}),
                         [](const auto& i) { return "voce" + std::to_string(i.param.voce); });

TEST(VelocitaFuoriLimite, UnaVoceCheNonEsisteNonCambiaNulla) {
  Banco b;
  b.st.fattore_velocita = 1.0F;
  b.tk.imposta_spunta(velocita(2), true);
  // Indexes 0, 4 and -1 have no menu item, so they can only reach the handler by a direct call,
  // which must leave both factor and check mark as they were.
  for (const int voce : {0, 4, -1}) velocità_Click(b.g, voce);
  EXPECT_FLOAT_EQ(b.st.fattore_velocita, 1.0F);
  EXPECT_TRUE(b.tk.spunta(velocita(2)));
}

// --- The rules, help and About panes ---------------------------------------------------------------

struct CasoPannelli {
  const char* nome;
  std::vector<Nome> comandi;
  std::vector<Controllo> mostrati;  // at the end: none, or the one pane

  friend void PrintTo(const CasoPannelli& c, std::ostream* os) { *os << c.nome; }
};

class Pannelli : public ::testing::TestWithParam<CasoPannelli> {};

// The at-most-one rule must hold after every command, not just the last.
TEST_P(Pannelli, AlPiuUnoVisibileEQuelloMostratoInPrimoPiano) {
  const CasoPannelli c = GetParam();
  Banco b;
  for (const Nome comando : c.comandi) {
    scegli(b, Controllo{comando});
    EXPECT_LE(visibili(b).size(), 1U);
  }
  EXPECT_EQ(visibili(b), c.mostrati);
  // When a pane ends up showing, it must be the last one brought to front.
  if (!c.mostrati.empty()) {
    ASSERT_FALSE(b.tk.portati_davanti.empty());
    EXPECT_EQ(b.tk.portati_davanti.back(), c.mostrati.front());
  }
}

// Repeating a pane's command hides that pane again, while a different command replaces what is
// showing; "help_due_volte_poi_regole" ends with the rules alone.
INSTANTIATE_TEST_SUITE_P(
    Comandi, Pannelli,
    ::testing::Values(
        CasoPannelli{"regole", {Nome::istruzioni}, {kRegole}},
        CasoPannelli{"regole_due_volte", {Nome::istruzioni, Nome::istruzioni}, {}},
        CasoPannelli{"help_sopra_le_regole", {Nome::istruzioni, Nome::menu_help}, {kAiuto}},
        CasoPannelli{"info_sopra_l_help", {Nome::menu_help, Nome::menu_about}, {kInfo}},
        CasoPannelli{"regole_sopra_le_info", {Nome::menu_about, Nome::istruzioni}, {kRegole}},
        CasoPannelli{"info_due_volte", {Nome::menu_about, Nome::menu_about}, {}},
        CasoPannelli{"help_due_volte_poi_regole", {Nome::menu_help, Nome::menu_help, Nome::istruzioni}, {kRegole}}),
    [](const auto& i) { return std::string(i.param.nome); });

// Whatever shows, a pane command leaves only its own pane up (or none).
TEST(ComandiDeiPannelli, OgniComandoNascondeGliAltriDue) {
  // Each command starts with the other two panes shown and its own hidden.
  for (const auto& [comando, proprio] : {std::pair{Nome::istruzioni, kRegole}, std::pair{Nome::menu_help, kAiuto},
                                         std::pair{Nome::menu_about, kInfo}}) {
    Banco b;
    for (const Controllo c : {kRegole, kAiuto, kInfo}) {
      if (c != proprio) b.tk.mostra(c, true);
    }
    scegli(b, Controllo{comando});
    EXPECT_EQ(visibili(b), std::vector<Controllo>{proprio});
  }
}

struct CasoClic {
  Nome pannello;
  std::vector<Controllo> restano;

  friend void PrintTo(const CasoClic& c, std::ostream* os) { *os << static_cast<int>(c.pannello); }
};

class ClicSuiPannelli : public ::testing::TestWithParam<CasoClic> {};

TEST_P(ClicSuiPannelli, NascondeIlPannelloCliccato) {
  const CasoClic c = GetParam();
  Banco b;
  // All three panes are up before the click.
  for (const Controllo p : {kRegole, kAiuto, kInfo}) b.tk.mostra(p, true);
  clic(b, c.pannello);
  EXPECT_EQ(visibili(b), c.restano);
}

// A click on the rules hides help as well, so only About remains.
INSTANTIATE_TEST_SUITE_P(Clic, ClicSuiPannelli,
                         ::testing::Values(CasoClic{Nome::TxtItaliano, {kInfo}},  // the rules take help away too
                                           CasoClic{Nome::TxtHelp, {kRegole, kInfo}},
                                           CasoClic{Nome::Text4, {kRegole, kAiuto}}),
                         [](const auto& i) {
                           return i.param.pannello == Nome::TxtItaliano ? std::string("regole")
                                  : i.param.pannello == Nome::TxtHelp   ? std::string("help")
                                                                        : std::string("info");
                         });

// --- "Ripeti ultima mano" ------------------------------------------------------------------------------

TEST(RipetiUltimaMano, SenzaUnaManoSalvataRifiutaENonSpunta) {
  Banco b;
  // With no saved hand, each of the two choices gives the same refusal, and the item never becomes
  // checked.
  b.st.mano_salvata = FALSO;
  scegli(b, kRipeti);
  scegli(b, kRipeti);
  EXPECT_EQ(b.tk.messaggi, (std::vector<std::string>(2, "Nessuna mano è stata ancora giocata")));
  EXPECT_FALSE(b.tk.spunta(kRipeti));
}

TEST(RipetiUltimaMano, ConUnaManoSalvataAvverteESpunta) {
  const std::string avviso =
      "Nel punteggio finale saranno riportati i risultati della mano ripetuta\n"
      "Questi sostituiranno quelli della mano precedente";
  Banco b;
  // With a saved hand, each choice shows the warning again, and the check mark is set and then
  // kept.
  b.st.mano_salvata = VERO;
  scegli(b, kRipeti);
  EXPECT_EQ(b.tk.messaggi, std::vector<std::string>{avviso});
  EXPECT_TRUE(b.tk.spunta(kRipeti));
  // Chosen again: the warning again, and the check mark stays.
  scegli(b, kRipeti);
  EXPECT_EQ(b.tk.messaggi, (std::vector<std::string>(2, avviso)));
  EXPECT_TRUE(b.tk.spunta(kRipeti));
}

}  // namespace
}  // namespace gavorello
