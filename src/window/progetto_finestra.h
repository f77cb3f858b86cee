// The window as designed: its menu bar and its controls with their design sizes.
// Both the Qt adapter and the test fake build themselves from these tables.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "window/toolkit.h"

namespace gavorello {

inline constexpr std::string_view TITOLO_FINESTRA = "Dravonte - Gavorello";
inline constexpr std::string_view NOME_APPLICAZIONE = "Gavorello";

// Client area at design, in twips (1/1440 inch; 15 twips per pixel at 96 dpi).
inline constexpr float CLIENT_TWIPS_LARGHEZZA = 15360.0F;
inline constexpr float CLIENT_TWIPS_ALTEZZA = 11688.0F;
inline constexpr float TWIPS_PER_PIXEL = 15.0F;

// The initial font of the window: bold, 7.8 points.
inline constexpr std::string_view FONT_INIZIALE = "MS Sans Serif";
inline constexpr float DIMENSIONE_FONT_INIZIALE = 7.8F;

struct VoceMenu {
  Controllo voce;
  std::optional<Controllo> sotto;  // the item it hangs under; none for the bar itself
  std::string_view didascalia;     // "&" marks the access letter
  bool spuntata = false;           // state when the window is created
};

// The menu bar in display order; every item starts enabled.
std::span<const VoceMenu> barra_menu();

// Radio group of a menu item (speed, card sound, music), or none.
enum class GruppoMenu { nessuno, velocita, fruscio, musica };
GruppoMenu gruppo_menu(Nome n);

struct ControlloProgetto {
  Controllo controllo;
  float left = 0;  // twips at design; a control lacking a property has nullopt
  float top = 0;
  std::optional<float> width;
  std::optional<float> height;
  bool visibile = false;
};

// The controls in design order (menu items come after these, in menu order).
std::span<const ControlloProgetto> controlli_progetto();

}  // namespace gavorello
