/*
 * Tables of the window at design time. kBarra lists the 21 menu items in display order, each with
 * the item it hangs under. crea_controlli lists the picture stores, title picture, panes, first
 * name box, confirm shapes and timer with their design sizes in twips. barra_menu and
 * controlli_progetto hand both tables out as read-only spans, and gruppo_menu tells which item
 * names form a radio group.
 */
#include "window/progetto_finestra.h"

#include <array>
#include <vector>

namespace gavorello {

namespace {

// Builds a Controllo; the index defaults to 0 for names that are not part of an array.
constexpr Controllo V(Nome n, int i = 0) { return Controllo{n, i}; }

// Every parent in the table comes before the items under it; only the "Si" card-sound item starts
// checked.
const std::array<VoceMenu, 21> kBarra{{
    {V(Nome::menu_game), std::nullopt, "&Partita"},
    {V(Nome::menu_replay), V(Nome::menu_game), "Ripeti ultima mano"},
    {V(Nome::menu_continue), V(Nome::menu_game), "Continua"},
    {V(Nome::personalize_players), V(Nome::menu_game), "&Nomi dei giocatori"},
    {V(Nome::istruzioni), std::nullopt, "&Regole"},
    {V(Nome::opzioni), std::nullopt, "&Opzioni"},
    {V(Nome::game_rate), V(Nome::opzioni), "Velocità gioco"},
    {V(Nome::velocità, 1), V(Nome::game_rate), "Bassa"},
    {V(Nome::velocità, 2), V(Nome::game_rate), "Media"},
    {V(Nome::velocità, 3), V(Nome::game_rate), "Alta"},
    {V(Nome::menu_sounds), std::nullopt, "&Suoni"},
    {V(Nome::fruscio), V(Nome::menu_sounds), "Fruscio delle carte"},
    {V(Nome::menu_card_rustle, 0), V(Nome::fruscio), "No"},
    {V(Nome::menu_card_rustle, 1), V(Nome::fruscio), "Si", true},
    {V(Nome::menu_music), std::nullopt, "&Musica"},
    {V(Nome::nomusic, 0), V(Nome::menu_music), "Nessuna"},
    {V(Nome::all, 0), V(Nome::menu_music), "MODO SEQUENZIALE"},
    {V(Nome::canzoni, 1), V(Nome::menu_music), ""},
    {V(Nome::menu_about), std::nullopt, "&Info"},
    {V(Nome::menu_help), std::nullopt, "&Help"},
    {V(Nome::esci), std::nullopt, "&Esci"},
}};

// Fills the controls in the same order they are listed: upright card stores, lying card stores,
// backs, title, panes, name box, confirm shapes and timer.
std::vector<ControlloProgetto> crea_controlli() {
  std::vector<ControlloProgetto> v;
  // Picture stores: upright 1152 x 1836 twips, lying 1836 x 1152.
  for (int i = 1; i <= 52; ++i) v.push_back({V(Nome::carta, i), 0, 0, 1152.0F, 1836.0F});
  // The lying stores swap width and height, 1836 x 1152 against 1152 x 1836.
  for (int i = 1; i <= 52; ++i) v.push_back({V(Nome::cartao, i), 0, 0, 1836.0F, 1152.0F});
  for (int i = 0; i <= 1; ++i) v.push_back({V(Nome::dorsov, i), 0, 0, 1152.0F, 1836.0F});
  for (int i = 0; i <= 1; ++i) v.push_back({V(Nome::dorsoo, i), 0, 0, 1836.0F, 1152.0F});
  // Title picture, 640 x 480 pixels, shown at creation.
  v.push_back({V(Nome::quadro), 0, 0, 7680.0F, 5760.0F, true});
  // Rules, help and About panes (285 x 197.7 and 150.8 x 80.1 drawing units).
  v.push_back({V(Nome::TxtItaliano), 0, 0, 5472.0F, 3851.0F});
  v.push_back({V(Nome::TxtHelp), 0, 0, 5472.0F, 3851.0F});
  v.push_back({V(Nome::Text4), 0, 0, 2895.0F, 1560.0F});
  // First name box and the two confirm shapes of the names panel.
  v.push_back({V(Nome::TxtPlayer, 1), 0, 0, 1152.0F, 288.0F});
  v.push_back({V(Nome::Shape1, 0), 0, 0, 1152.0F, 192.0F});
  v.push_back({V(Nome::Shape1, 1), 0, 0, 1152.0F, 192.0F});
  // The timer has a place but no size.
  v.push_back({V(Nome::Timer1), 0, 0, std::nullopt, std::nullopt});
  return v;
}

}  // namespace

// The span views the file-scope array, so it stays valid for the whole run.
std::span<const VoceMenu> barra_menu() { return kBarra; }

// The No and Si card-sound items share the name menu_card_rustle, so one name covers the whole
// group; the three music names all map to the same group.
GruppoMenu gruppo_menu(Nome n) {
  switch (n) {
    case Nome::velocità:
      return GruppoMenu::velocita;
    case Nome::menu_card_rustle:
      return GruppoMenu::fruscio;
    case Nome::nomusic:
    case Nome::all:
    case Nome::canzoni:
      return GruppoMenu::musica;
    default:
      return GruppoMenu::nessuno;
  }
}

std::span<const ControlloProgetto> controlli_progetto() {
  // The vector is built once, on the first call; every later call returns a span over that same
  // vector.
  static const std::vector<ControlloProgetto> controlli = crea_controlli();
  return controlli;
}

}  // namespace gavorello
