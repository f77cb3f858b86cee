// The texts of the rules, help and About panes, in Italian (UTF-8), with their
// lines joined by CR LF. They are built into the program from the text files
// of assets/testi.
#pragma once

#include <string_view>

namespace gavorello {

std::string_view testo_regole();
std::string_view testo_aiuto();
std::string_view testo_info();

}  // namespace gavorello
