// What the rules, help and About panes must show: the text files of
// assets/testi, read here as the player would read them, lines joined by CR LF.
#pragma once

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "window/toolkit.h"

namespace gavorello {

struct TestoPannello {
  Nome pannello;
  const char* file;
  friend void PrintTo(const TestoPannello& t, std::ostream* os) { *os << t.file; }
};

inline std::vector<TestoPannello> testi_pannelli() {
  return {{Nome::TxtItaliano, "regole.txt"}, {Nome::TxtHelp, "aiuto.txt"}, {Nome::Text4, "info.txt"}};
}

inline std::string testo_atteso(const char* file) {
  std::ifstream f(std::filesystem::path(GAVORELLO_SOURCE_DIR) / "assets" / "testi" / file, std::ios::binary);
  std::string righe;
  std::string riga;
  while (std::getline(f, riga)) {
    if (!riga.empty() && riga.back() == '\r') riga.pop_back();
    righe += riga + "\r\n";
  }
  while (righe.ends_with("\r\n")) righe.resize(righe.size() - 2);
  return righe;
}

// The lines of a pane's text.
inline std::vector<std::string> righe_di(const std::string& testo) {
  std::vector<std::string> v;
  std::size_t inizio = 0;
  for (;;) {
    const std::size_t fine = testo.find("\r\n", inizio);
    v.push_back(testo.substr(inizio, fine == std::string::npos ? std::string::npos : fine - inizio));
    if (fine == std::string::npos) return v;
    inizio = fine + 2;
  }
}

}  // namespace gavorello
