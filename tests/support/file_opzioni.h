// The options file as a test writes it before a start-up and reads it after a
// save: whole lines, without their line ends.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/opzioni.h"

namespace gavorello {

inline std::vector<std::string> righe_opzioni(const std::filesystem::path& cartella) {
  std::vector<std::string> righe;
  std::ifstream f(cartella / FILE_OPZIONI, std::ios::binary);
  std::string r;
  while (std::getline(f, r)) {
    if (!r.empty() && r.back() == '\r') r.pop_back();
    righe.push_back(r);
  }
  return righe;
}

// A file as a previous run would have left it, with no saved deal.
inline void scrivi_opzioni(const std::filesystem::path& cartella, int fruscio, int musica) {
  std::ofstream f(cartella / FILE_OPZIONI, std::ios::binary | std::ios::trunc);
  f << " 2 \r\nTU\r\nOVEST\r\nNORD\r\nEST\r\n";
  f << testo_numero(fruscio) << "\r\n" << testo_numero(musica) << "\r\n 100 \r\n";
  for (int k = 0; k < 105; ++k) f << " 0 \r\n";
}

}  // namespace gavorello
