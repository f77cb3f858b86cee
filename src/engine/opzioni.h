// The options and last-deal file, config.kvt in the program's folder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gavorello {

struct Gioco;
struct StatoTavolo;

inline constexpr const char* FILE_OPZIONI = "config.kvt";

// Rewrites the whole file: speed item, names, card sound, music setting,
// card-size factor, the deck order and its dealer. A folder that cannot be
// written leaves the old file as it was, without a message; so does a file
// that start-up could not read or found read-only, and anything at its place
// that is not a regular file.
void Set_Write(Gioco& g);

// Reads the file once at start-up. A missing or damaged file gives the
// defaults; a damaged deck or dealer gives no saved deal. Only a regular file
// is ever opened, and opening never waits.
void Set_Read(Gioco& g);

// The two halves of the file without the file itself: the text Set_Write
// writes for a state (with the music setting given, as the menu shows it), and
// the state Set_Read makes of a text (the options, names, deck, dealer and
// saved-deal flag; a start-up state is assumed, all zero).
std::string testo_opzioni(const StatoTavolo& st, bool musica_sequenziale);
void leggi_testo_opzioni(StatoTavolo& st, std::string_view testo);

// A name as the game keeps it, typed or read: every letter in upper case,
// without control characters or bytes that are not UTF-8, at most
// NOME_MAX_CARATTERI characters (not bytes).
inline constexpr std::size_t NOME_MAX_CARATTERI = 7;
std::string nome_pulito(std::string_view testo);
// A name as the file keeps it: its line up to the first comma, cleaned so.
std::string nome_da_file(std::string_view riga);

// A number as the file holds it: a blank (or minus), the digits, one blank.
std::string testo_numero(double valore);

}  // namespace gavorello
