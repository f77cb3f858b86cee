// The songs the build makes, as the player finds them: the music menu of the
// real window shows each by its own name, blanks and accents included, and
// choosing one plays that very file.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/casuale.h"
#include "engine/gioco.h"
#include "engine/stato.h"
#include "sound/dispositivo_muto.h"
#include "sound/musica.h"
#include "sound/sdl/dispositivi_sdl.h"
#include "support/banco.h"
#include "support/dispositivo_finto.h"
#include "window/qt/qt_toolkit.h"

namespace gavorello {
namespace {

namespace fs = std::filesystem;

TEST(CanzoniDelGioco, IlMenuLeMostraColLoroNomeEOgnunaSuonaIlSuoFile) {
  // The game's songs in a folder of the test's own: choosing a song must not
  // touch the build's game folder.
  CartellaProvvisoria cartella;
  fs::copy(fs::path(GAVORELLO_GAME_DIR) / "music", cartella.percorso() / "music");

  StatoTavolo st;
  QtToolkit tk;
  CasualeStandard rng{orologio_fisso({1000})};
  DispositivoMuto onda;
  std::unique_ptr<DispositivoMci> reale = crea_sequencer_sdl();
  DispositivoFinto sequencer(*reale);
  Gioco g(st, tk, rng, onda, sequencer, cartella.percorso());
  costruisci_menu_canzoni(g);

  std::vector<std::string> nel_menu;
  for (QAction* a : tk.azione_menu({Nome::menu_music})->menu()->actions()) nel_menu.push_back(a->text().toStdString());
  // "Nessuna" and "MODO SEQUENZIALE", then the songs in byte order.
  const std::vector<std::string> canzoni{"Funiculì, funiculà", "La donna è mobile", "Santa Lucia", "Tarantella"};
  ASSERT_GE(nel_menu.size(), 2 + canzoni.size());
  const std::vector<std::string> voci_canzoni(nel_menu.begin() + 2, nel_menu.end());
  EXPECT_TRUE(std::includes(voci_canzoni.begin(), voci_canzoni.end(), canzoni.begin(), canzoni.end()))
      << ::testing::PrintToString(voci_canzoni);
  ASSERT_EQ(g.numero_canzoni, static_cast<int>(voci_canzoni.size()));

  for (int k = 1; k <= g.numero_canzoni; ++k) {
    const std::string nome = tk.didascalia({Nome::canzoni, k});
    if (std::find(canzoni.begin(), canzoni.end(), nome) == canzoni.end()) continue;
    SCOPED_TRACE(nome);
    canzoni_Click(g, k);
    ASSERT_FALSE(sequencer.aperti.empty());
    EXPECT_EQ(fs::path(sequencer.aperti.back()), cartella.percorso() / "music" / (nome + ".mid"));
    EXPECT_EQ(Mix_PlayingMusic(), 1);
  }
  sequencer.comando(ComandoMci::Close);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

}  // namespace
}  // namespace gavorello
