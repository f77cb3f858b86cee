// What was painted, one letter per operation, so that a test can read the
// order of a whole turn's painting at a glance: c upright face, o lying face,
// v upright back, w lying back, R filled box, T text, ? anything else.
#pragma once

#include <string>
#include <vector>

#include "support/toolkit_finto.h"

namespace gavorello {

inline std::string firma(const std::vector<Disegno>& disegni, std::size_t da = 0, std::size_t a = std::string::npos) {
  std::string s;
  for (std::size_t i = da; i < disegni.size() && i < a; ++i) {
    const Disegno& d = disegni[i];
    switch (d.tipo) {
      case Disegno::Tipo::immagine:
        switch (d.archivio) {
          case Archivio::carta: s += 'c'; break;
          case Archivio::cartao: s += 'o'; break;
          case Archivio::dorsov: s += 'v'; break;
          case Archivio::dorsoo: s += 'w'; break;
        }
        break;
      case Disegno::Tipo::riquadro_pieno: s += 'R'; break;
      case Disegno::Tipo::testo: s += 'T'; break;
      default: s += '?'; break;
    }
  }
  return s;
}

// n copies of a letter, for long runs of backs or faces.
inline std::string volte(std::size_t n, char c) { return std::string(n, c); }

}  // namespace gavorello
