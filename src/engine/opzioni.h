// The options and last-deal file, config.kvt in the program's folder.
#pragma once

#include <string>

namespace gavorello {

struct Gioco;

inline constexpr const char* FILE_OPZIONI = "config.kvt";

// Rewrites the whole file: speed item, names, card sound, music setting,
// card-size factor, the deck order and its dealer. A folder that cannot be
// written leaves the old file as it was, without a message.
void Set_Write(Gioco& g);

// Reads the file once at start-up. A missing or damaged file gives the
// defaults; a damaged deck or dealer gives no saved deal.
void Set_Read(Gioco& g);

// A number as the file holds it: a blank (or minus), the digits, one blank.
std::string testo_numero(double valore);

}  // namespace gavorello
