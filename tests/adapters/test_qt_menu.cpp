// The menu bar built from the designed table: captions, check marks the game
// alone sets, choosing an item, and song items added while running.
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "test_qt_registro.h"
#include "window/progetto_finestra.h"
#include "window/qt/qt_toolkit.h"

namespace gavorello {
namespace {

// Fixture: a toolkit with the recording handler attached, so menu choices land in registro.voci.
class QtMenu : public ::testing::Test {
 protected:
  void SetUp() override { tk.collega(&registro); }
  void TearDown() override { tk.collega(nullptr); }

  QtToolkit tk;
  prova::Registro registro{tk};
};

// Walks every entry of the designed table: each must exist with its caption, its designed check,
// enabled, and a QAction agreeing with it; the design has exactly one checked entry.
TEST_F(QtMenu, OgniVoceDelProgettoEsisteConLaSuaDidascalia) {
  int spuntate = 0;
  for (const VoceMenu& v : barra_menu()) {
    // Names the failing item in the output, since the loop runs over the whole table.
    SCOPED_TRACE(std::string(v.didascalia));
    ASSERT_TRUE(tk.esiste(v.voce));
    EXPECT_EQ(tk.didascalia(v.voce), v.didascalia);
    EXPECT_EQ(tk.spunta(v.voce), v.spuntata);
    EXPECT_TRUE(tk.abilitata(v.voce));
    // Asserted before the dereference on the next line.
    ASSERT_NE(tk.azione_menu(v.voce), nullptr);
    EXPECT_EQ(tk.azione_menu(v.voce)->isChecked(), v.spuntata);
    spuntate += v.spuntata ? 1 : 0;
  }
  EXPECT_EQ(spuntate, 1);
  // Spot checks of single array entries: the checked one, a speed caption, and the first song
  // item, which starts with no caption.
  EXPECT_TRUE(tk.spunta({Nome::menu_card_rustle, 1}));
  EXPECT_EQ(tk.didascalia({Nome::velocità, 1}), "Bassa");
  EXPECT_EQ(tk.didascalia({Nome::canzoni, 1}), "");
}

// The bar's order and & accelerators, which submenu headings carry a menu and which are direct
// commands, and the speed submenu's three items.
TEST_F(QtMenu, LaBarraHaISottomenuEIComandiDirettiInOrdine) {
  QStringList sulla_barra;
  for (QAction* a : tk.finestra().menuBar()->actions()) sulla_barra << a->text();
  EXPECT_EQ(sulla_barra, (QStringList{"&Partita", "&Regole", "&Opzioni", "&Suoni", "&Musica", "&Info", "&Help",
                                      "&Esci"}));
  for (Nome comando : {Nome::istruzioni, Nome::menu_about, Nome::menu_help, Nome::esci})
    EXPECT_EQ(tk.azione_menu({comando})->menu(), nullptr);
  for (Nome con_sottomenu : {Nome::menu_game, Nome::opzioni, Nome::game_rate, Nome::menu_sounds, Nome::fruscio,
                             Nome::menu_music})
    EXPECT_NE(tk.azione_menu({con_sottomenu})->menu(), nullptr);
  const QList<QAction*> velocita = tk.azione_menu({Nome::game_rate})->menu()->actions();
  ASSERT_EQ(velocita.size(), 3);
  EXPECT_EQ(velocita[2]->text(), QStringLiteral("Alta"));
}

// Choosing an item reports it and leaves its check mark as the game set it.
TEST_F(QtMenu, SceglierUnaVoceNonNeCambiaLaSpunta) {
  // Checked and unchecked items of arrays, a plain item and the quit command; each must be
  // reported once and keep its check.
  const Controllo casi[] = {{Nome::velocità, 2}, {Nome::menu_card_rustle, 1}, {Nome::menu_card_rustle, 0},
                            {Nome::all, 0},      {Nome::menu_replay, 0},      {Nome::esci, 0}};
  for (const Controllo c : casi) {
    const bool prima = tk.spunta(c);
    // Triggering a checkable QAction would normally flip its check; here both the toolkit's state
    // and the action's must keep their value from before.
    tk.azione_menu(c)->trigger();
    ASSERT_FALSE(registro.voci.empty());
    EXPECT_EQ(registro.voci.back(), c);
    EXPECT_EQ(tk.spunta(c), prima);
    EXPECT_EQ(tk.azione_menu(c)->isChecked(), prima);
  }
  // Six triggers, six reports: nothing is reported twice or dropped.
  EXPECT_EQ(registro.voci.size(), std::size(casi));
}

TEST_F(QtMenu, LaSpuntaLaMetteSoloIlGiocoAncheSuPiuVociDelloStessoGruppo) {
  // The handler sets the check of whatever was chosen, so the check comes from the game side only.
  registro.su_menu = [this](Controllo c) { tk.imposta_spunta(c, true); };
  tk.azione_menu({Nome::all, 0})->trigger();
  // Items of different arrays may be checked at once: checking one leaves the other checked.
  tk.imposta_spunta({Nome::canzoni, 1}, true);
  EXPECT_TRUE(tk.spunta({Nome::all, 0}));
  EXPECT_TRUE(tk.spunta({Nome::canzoni, 1}));
  EXPECT_TRUE(tk.azione_menu({Nome::all, 0})->isChecked());
  EXPECT_TRUE(tk.azione_menu({Nome::canzoni, 1})->isChecked());
  tk.imposta_spunta({Nome::all, 0}, false);
  EXPECT_FALSE(tk.azione_menu({Nome::all, 0})->isChecked());
}

// A disabled item's trigger reports nothing; enabling it again makes the same trigger report once.
TEST_F(QtMenu, UnaVoceDisabilitataNonSiPuoScegliere) {
  tk.imposta_abilitata({Nome::menu_continue}, false);
  EXPECT_FALSE(tk.abilitata({Nome::menu_continue}));
  tk.azione_menu({Nome::menu_continue})->trigger();
  EXPECT_TRUE(registro.voci.empty());
  tk.imposta_abilitata({Nome::menu_continue}, true);
  tk.azione_menu({Nome::menu_continue})->trigger();
  EXPECT_EQ(registro.voci.size(), 1U);
}

// Songs are added after the last one: each new item starts enabled, unchecked, with an empty
// caption, and goes at the end of the music submenu and of elenco_controlli.
TEST_F(QtMenu, LeCanzoniAggiunteVengonoDopoLUltima) {
  tk.imposta_didascalia({Nome::canzoni, 1}, "Tarantella");
  tk.aggiungi_voce({Nome::canzoni, 2});
  tk.imposta_didascalia({Nome::canzoni, 2}, "Perché");
  tk.aggiungi_voce({Nome::canzoni, 3});
  ASSERT_TRUE(tk.esiste({Nome::canzoni, 3}));
  EXPECT_EQ(tk.didascalia({Nome::canzoni, 2}), "Perché");
  EXPECT_EQ(tk.didascalia({Nome::canzoni, 3}), "");
  EXPECT_TRUE(tk.abilitata({Nome::canzoni, 3}));
  EXPECT_FALSE(tk.spunta({Nome::canzoni, 3}));

  QStringList musica;
  for (QAction* a : tk.azione_menu({Nome::menu_music})->menu()->actions()) musica << a->text();
  // The two fixed items come first, then the songs in the order they were added.
  EXPECT_EQ(musica, (QStringList{"Nessuna", "MODO SEQUENZIALE", "Tarantella", "Perché", ""}));

  tk.azione_menu({Nome::canzoni, 3})->trigger();
  ASSERT_EQ(registro.voci.size(), 1U);
  EXPECT_EQ(registro.voci.back(), (Controllo{Nome::canzoni, 3}));

  const std::vector<Controllo> elenco = tk.elenco_controlli();
  ASSERT_GE(elenco.size(), 2U);
  EXPECT_EQ(elenco[elenco.size() - 2], (Controllo{Nome::canzoni, 2}));
  EXPECT_EQ(elenco.back(), (Controllo{Nome::canzoni, 3}));
}

// Every designed item starts visible; hiding a song or the music heading hides its QAction, and
// showing the song again restores it.
TEST_F(QtMenu, UnaVoceNascostaNonOccupaPosto) {
  for (const VoceMenu& v : barra_menu()) EXPECT_TRUE(tk.visibile(v.voce));
  const Controllo canzone{Nome::canzoni, 1};
  tk.mostra(canzone, false);
  EXPECT_FALSE(tk.visibile(canzone));
  EXPECT_FALSE(tk.azione_menu(canzone)->isVisible());
  tk.mostra({Nome::menu_music}, false);
  EXPECT_FALSE(tk.azione_menu({Nome::menu_music})->isVisible());
  tk.mostra(canzone, true);
  EXPECT_TRUE(tk.visibile(canzone));
}

// Adding an existing item, a submenu heading or a non-menu control leaves the control list as long
// as before; an absent index answers with defaults, and setters on it neither fail nor create it.
TEST_F(QtMenu, VociSconosciuteOGiaPresentiSonoIgnorate) {
  const std::size_t prima = tk.elenco_controlli().size();
  tk.aggiungi_voce({Nome::canzoni, 1});     // already there
  tk.aggiungi_voce({Nome::menu_game, 1});   // opens a submenu: not an array
  tk.aggiungi_voce({Nome::TxtPlayer, 2});   // not a menu item
  EXPECT_EQ(tk.elenco_controlli().size(), prima);
  const Controllo assente{Nome::velocità, 7};
  EXPECT_FALSE(tk.esiste(assente));
  EXPECT_FALSE(tk.spunta(assente));
  EXPECT_FALSE(tk.abilitata(assente));
  EXPECT_EQ(tk.didascalia(assente), "");
  tk.imposta_spunta(assente, true);
  tk.imposta_abilitata(assente, true);
  tk.imposta_didascalia(assente, "x");
  EXPECT_FALSE(tk.esiste(assente));
}

}  // namespace
}  // namespace gavorello
