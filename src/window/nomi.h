// The player-names panel and the Players file.
#pragma once

#include <string>
#include <string_view>

#include "engine/opzioni.h"

namespace gavorello {

struct Gioco;

inline constexpr const char* FILE_GIOCATORI = "Players";
// Characters a name box takes by typing: as many as a name keeps.
inline constexpr int LUNGHEZZA_NOME = static_cast<int>(NOME_MAX_CARATTERI);

// Paints the panel at the top left of the table and shows its name boxes,
// filled with the names, and its confirm shapes.
void personalize_players_Click(Gioco& g);
// A name box changed: the seat's name becomes its text, in upper case and
// cleaned as a name read from the options file (nome_pulito).
void TxtPlayer_Change(Gioco& g, int Index);
// Writes the four names to the Players file, whole or not at all; a folder
// that cannot be written leaves the game going, without a message.
void Registra_Players(Gioco& g);

// Whether the panel is up: its boxes and confirm shapes show from the menu
// choice until the names are confirmed (painting over the table, or clearing
// it, does not put them away).
bool pannello_nomi_aperto(const Gioco& g);

// Whether typing may turn a name box's text `prima` into `dopo`: at most
// LUNGHEZZA_NOME characters (a longer name put there by the game may still
// shrink), and no comma or double quote, which the options file could not
// read back.
bool digitazione_ammessa(std::string_view prima, std::string_view dopo);

}  // namespace gavorello
