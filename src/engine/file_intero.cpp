#include "engine/file_intero.h"

#include <unistd.h>

#include <cstdio>
#include <system_error>

namespace gavorello {

bool scrivo_file_intero(const std::filesystem::path& percorso, std::string_view dati) {
  std::filesystem::path provvisorio = percorso;
  provvisorio += ".tmp";
  std::FILE* f = std::fopen(provvisorio.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(dati.data(), 1, dati.size(), f) == dati.size();
  ok = std::fflush(f) == 0 && ok;
  ok = ::fsync(::fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  std::error_code errore;
  if (ok) std::filesystem::rename(provvisorio, percorso, errore);
  if (!ok || errore) {
    std::filesystem::remove(provvisorio, errore);
    return false;
  }
  return true;
}

}  // namespace gavorello
