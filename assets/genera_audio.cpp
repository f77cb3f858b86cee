// Makes the game's sounds and songs at build time, from our own synthesis and
// note lists, into the game folder:
//   genera_audio suoni CARTELLA_SUONI        carta.wav and Notify.wav
//   genera_audio brano FILE.brano FILE.mid   one song
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "audio/brano.h"
#include "audio/midi.h"
#include "audio/onda.h"

namespace {

using namespace gavorello::audio;

int suoni(const std::filesystem::path& cartella) {
  std::error_code errore;
  // Errors are ignored here: a folder that cannot be made surfaces as scrivi_wav returning false
  // below, with the file's own name in the message.
  std::filesystem::create_directories(cartella, errore);
  // Each sound is synthesised when this table is built, before any file is written.
  const struct {
    const char* nome;
    Campioni campioni;
  } SUONI[] = {{"carta.wav", fruscio_carta()}, {"Notify.wav", segnale_pareggio()}};
  for (const auto& s : SUONI) {
    // Stops at the first file that cannot be written, so the files before it stay on disk and the
    // ones after it are not written.
    if (!scrivi_wav(cartella / s.nome, s.campioni)) {
      std::fprintf(stderr, "genera_audio: non riesco a scrivere %s\n", (cartella / s.nome).c_str());
      return 1;
    }
  }
  return 0;
}

int brano(const std::filesystem::path& sorgente, const std::filesystem::path& uscita) {
  std::ifstream f(sorgente);
  if (!f) {
    std::fprintf(stderr, "genera_audio: non riesco a leggere %s\n", sorgente.c_str());
    return 1;
  }
  try {
    // Reading errors come back as ErroreBrano, not as a return value; the catch below prints them
    // and returns 1.
    const Brano b = leggi_brano(f, sorgente.filename().string());
    std::error_code errore;
    // Errors are ignored again, so a missing folder shows up as scrivi_file failing.
    std::filesystem::create_directories(uscita.parent_path(), errore);
    if (!scrivi_file(uscita, codifica_smf(b.tracce, DIVISIONE))) {
      std::fprintf(stderr, "genera_audio: non riesco a scrivere %s\n", uscita.c_str());
      return 1;
    }
  } catch (const ErroreBrano& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Checking argc first keeps argv[1] from being read when no command is given.
  const std::string comando = argc > 1 ? argv[1] : "";
  if (comando == "suoni" && argc == 3) return suoni(argv[2]);
  if (comando == "brano" && argc == 4) return brano(argv[2], argv[3]);
  // Any other command or argument count ends with code 2, kept apart from the 1 of a read or write
  // failure.
  std::fprintf(stderr, "uso: genera_audio suoni CARTELLA | genera_audio brano FILE.brano FILE.mid\n");
  return 2;
}
