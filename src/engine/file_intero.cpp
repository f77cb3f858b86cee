#include "engine/file_intero.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace gavorello {

namespace {

bool scrivi_tutto(int fd, std::string_view dati) {
  std::size_t scritti = 0;
  while (scritti < dati.size()) {
    const ssize_t n = ::write(fd, dati.data() + scritti, dati.size() - scritti);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    scritti += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

// Writes beside the file and renames over it, so a crash or a full disk never
// leaves half a file. Only a regular file is written: a pipe or a link standing
// at the temporary name makes the write fail instead of waiting.
bool scrivo_file_intero(const std::filesystem::path& percorso, std::string_view dati) {
  std::filesystem::path provvisorio = percorso;
  provvisorio += ".tmp";
  const int fd =
      ::open(provvisorio.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat info {};
  const bool regolare = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  bool ok = regolare && scrivi_tutto(fd, dati) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  std::error_code errore;
  if (ok) std::filesystem::rename(provvisorio, percorso, errore);
  if (!ok || errore) {
    if (regolare) std::filesystem::remove(provvisorio, errore);
    return false;
  }
  return true;
}

}  // namespace gavorello
