// Files of the program's folder written whole or not at all.
#pragma once

#include <filesystem>
#include <string_view>

namespace gavorello {

// Writes `dati` beside the file and renames it over the file, so that a crash,
// a full disk or a folder without write access never leaves half a file: the
// file then keeps what it held before. False when nothing was written.
bool scrivo_file_intero(const std::filesystem::path& percorso, std::string_view dati);

}  // namespace gavorello
