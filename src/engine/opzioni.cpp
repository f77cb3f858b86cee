#include "engine/opzioni.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <type_traits>
#include <vector>

#include "engine/file_intero.h"
#include "engine/gioco.h"
#include "engine/utf8.h"
#include "window/toolkit.h"

namespace gavorello {

namespace {

constexpr int RIGHE_FILE = 113;
constexpr int PRIMA_RIGA_MAZZO = 9;

// The file is about a kilobyte; reading stops well past that, so a huge file
// in its place cannot fill the memory.
constexpr std::size_t MASSIMO_BYTE_FILE = 64 * 1024;

// Defaults for a missing or damaged file.
constexpr std::uint8_t VELOCITA_PREDEFINITA = 1;
constexpr std::array<const char*, 4> NOMI_PREDEFINITI{"TU", "OVEST", "NORD", "EST"};
constexpr std::uint8_t FRUSCIO_PREDEFINITO = 1;
constexpr float FATTORE_PREDEFINITO = 100.0F;
constexpr float FATTORE_MINIMO = 50.0F;
constexpr float FATTORE_MASSIMO = 300.0F;

// --- Lines ---------------------------------------------------------------------

std::string_view senza_spazi(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Lines end at a line feed; a carriage return before it belongs to the line end.
std::vector<std::string_view> righe_di(std::string_view testo) {
  std::vector<std::string_view> righe;
  while (!testo.empty() && static_cast<int>(righe.size()) < RIGHE_FILE) {
    const std::size_t fine = testo.find('\n');
    std::string_view riga = testo.substr(0, fine);
    testo.remove_prefix(fine == std::string_view::npos ? testo.size() : fine + 1);
    if (!riga.empty() && riga.back() == '\r') riga.remove_suffix(1);
    righe.push_back(riga);
  }
  return righe;
}

// --- Numbers -------------------------------------------------------------------

// Every number line reads alike: blanks around it, an optional sign, then the
// digits; the card-size factor may also have a decimal point ("87.5", ".5").
struct Numero {
  bool negativo = false;
  std::string_view cifre;  // as read, decimal point included, without the sign
};

std::optional<Numero> numero(std::string_view riga, bool con_decimali) {
  riga = senza_spazi(riga);
  Numero n;
  if (!riga.empty() && (riga.front() == '+' || riga.front() == '-')) {
    n.negativo = riga.front() == '-';
    riga.remove_prefix(1);
  }
  bool cifra = false;
  bool punto = false;
  for (const char c : riga) {
    if (c >= '0' && c <= '9') {
      cifra = true;
    } else if (c == '.' && con_decimali && !punto) {
      punto = true;
    } else {
      return std::nullopt;
    }
  }
  if (!cifra) return std::nullopt;
  n.cifre = riga;
  return n;
}

template <typename T>
std::optional<T> intero(std::string_view riga) {
  static_assert(std::is_integral_v<T> && sizeof(T) < sizeof(std::int64_t));
  const auto n = numero(riga, false);
  if (!n) return std::nullopt;
  std::uint64_t modulo = 0;
  const char* const fine = n->cifre.data() + n->cifre.size();
  const auto [dove, errore] = std::from_chars(n->cifre.data(), fine, modulo);
  if (errore != std::errc{} || dove != fine) return std::nullopt;
  if (modulo > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
  const std::int64_t valore = n->negativo ? -static_cast<std::int64_t>(modulo) : static_cast<std::int64_t>(modulo);
  if (valore < std::numeric_limits<T>::min() || valore > std::numeric_limits<T>::max()) return std::nullopt;
  return static_cast<T>(valore);
}

std::optional<float> decimale(const Numero& n) {
  std::string testo = n.negativo ? "-" : "";
  testo += n.cifre;
  float valore = 0;
  const char* const fine = testo.data() + testo.size();
  const auto [dove, errore] = std::from_chars(testo.data(), fine, valore, std::chars_format::fixed);
  if (errore != std::errc{} || dove != fine || !std::isfinite(valore)) return std::nullopt;
  return valore;
}

// --- Names ---------------------------------------------------------------------

// Characters that would break or move the text where a name is painted.
bool e_controllo(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

// --- Reading -------------------------------------------------------------------

void opzioni_predefinite(StatoTavolo& st) {
  st.indice_velocita = VELOCITA_PREDEFINITA;
  for (int s = 1; s <= POSTI; ++s) st.nomi[s] = NOMI_PREDEFINITI[static_cast<std::size_t>(s - 1)];
  st.fruscio_attivo = FRUSCIO_PREDEFINITO;
  st.canzone_corrente = 0;
  st.fattore_carte = FATTORE_PREDEFINITO;
  st.testo_fattore_carte.clear();
}

// Lines 1..8; false when any of them is missing or does not fit its field.
bool leggi_opzioni(StatoTavolo& st, const std::vector<std::string_view>& righe) {
  if (righe.size() < 8) return false;
  const auto velocita = intero<std::uint8_t>(righe[0]);
  const auto fruscio = intero<std::uint8_t>(righe[5]);
  const auto musica = intero<std::uint8_t>(righe[6]);
  const auto testo_fattore = numero(righe[7], true);
  const auto fattore = testo_fattore ? decimale(*testo_fattore) : std::nullopt;
  if (!velocita || !fruscio || !musica || !fattore) return false;
  st.indice_velocita = *velocita;
  for (int s = 1; s <= POSTI; ++s) st.nomi[s] = nome_da_file(righe[static_cast<std::size_t>(s)]);
  st.fruscio_attivo = *fruscio;
  st.canzone_corrente = *musica;
  st.fattore_carte = *fattore;
  st.testo_fattore_carte = std::string(testo_fattore->cifre);
  return true;
}

bool e_permutazione(const StatoTavolo& st) {
  std::array<bool, CARTE_MAZZO + 1> visto{};
  for (int p = 1; p <= CARTE_MAZZO; ++p) {
    const int c = st.mazzo[p];
    if (c < 1 || c > CARTE_MAZZO || visto[static_cast<std::size_t>(c)]) return false;
    visto[static_cast<std::size_t>(c)] = true;
  }
  return true;
}

bool e_vuoto(const StatoTavolo& st) {
  return std::all_of(st.mazzo.begin(), st.mazzo.end(), [](std::int16_t c) { return c == 0; });
}

// Lines 9..113; a missing or unreadable value is skipped.
void leggi_mano(StatoTavolo& st, const std::vector<std::string_view>& righe) {
  for (int p = 1; p <= CARTE_MAZZO; ++p) {
    const auto i = static_cast<std::size_t>(PRIMA_RIGA_MAZZO - 1 + p - 1);
    if (i >= righe.size()) break;
    if (const auto codice = intero<std::int16_t>(righe[i])) st.mazzo[p] = *codice;
  }
  if (righe.size() >= RIGHE_FILE) {
    if (const auto cartaro = intero<std::uint8_t>(righe[RIGHE_FILE - 1])) st.cartaro = *cartaro;
  }
  // A deck that is not the 104 cards once each (or no deck at all), or a
  // dealer who is no seat, is no deal that can be replayed.
  // An empty deck only means that no deal was saved yet.
  if (st.cartaro > POSTI || (!e_permutazione(st) && !e_vuoto(st))) {
    st.mazzo.riempi(0);
    st.cartaro = 0;
  }
  st.mano_salvata = e_permutazione(st) ? VERO : FALSO;
  st.mazzo_dato = st.mazzo;
}

void correggi_opzioni(StatoTavolo& st) {
  if (st.indice_velocita < 1 || st.indice_velocita > 3) st.indice_velocita = VELOCITA_PREDEFINITA;
  if (st.fruscio_attivo > 1) st.fruscio_attivo = FRUSCIO_PREDEFINITO;
  if (!(st.fattore_carte >= FATTORE_MINIMO && st.fattore_carte <= FATTORE_MASSIMO)) {
    st.fattore_carte = FATTORE_PREDEFINITO;
    st.testo_fattore_carte.clear();
  }
}

// --- Writing -------------------------------------------------------------------

// The factor goes back as it was read, digits and all; a factor that has no
// text read, or no longer matches it, is written from its value.
std::string testo_fattore(const StatoTavolo& st) {
  if (const auto n = numero(st.testo_fattore_carte, true)) {
    const auto letto = decimale(*n);
    if (!n->negativo && letto && *letto / 100.0F == st.fattore_carte) return " " + std::string(n->cifre) + " ";
  }
  return testo_numero(static_cast<double>(st.fattore_carte * 100.0F));
}

// --- The file itself -------------------------------------------------------------

enum class FileTrovato {
  nessuno,       // no file: the game writes a new one
  scrivibile,    // a regular file the game may read and replace
  da_conservare  // there, but unreadable, read-only or no regular file
};

bool si_puo_scrivere(const std::filesystem::path& percorso, const struct stat& info) {
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(percorso.c_str(), W_OK) == 0;
}

bool leggi_tutto(int fd, std::string& dati) {
  std::array<char, 4096> blocco{};
  while (dati.size() < MASSIMO_BYTE_FILE) {
    const std::size_t quanti = std::min(blocco.size(), MASSIMO_BYTE_FILE - dati.size());
    const ssize_t letti = ::read(fd, blocco.data(), quanti);
    if (letti < 0 && errno == EINTR) continue;
    if (letti < 0) return false;
    if (letti == 0) break;
    dati.append(blocco.data(), static_cast<std::size_t>(letti));
  }
  return true;
}

// Reads the file if it is a regular one. A named pipe, a device or a folder is
// never read: it is checked before opening, and once more on what was opened,
// which never waits for a writer.
FileTrovato leggi_file(const std::filesystem::path& percorso, std::string& dati) {
  dati.clear();
  struct stat info {};
  if (::stat(percorso.c_str(), &info) != 0) return errno == ENOENT ? FileTrovato::nessuno : FileTrovato::da_conservare;
  if (!S_ISREG(info.st_mode)) return FileTrovato::da_conservare;
  const int fd = ::open(percorso.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? FileTrovato::nessuno : FileTrovato::da_conservare;
  FileTrovato esito = FileTrovato::da_conservare;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && leggi_tutto(fd, dati)) {
    if (si_puo_scrivere(percorso, info)) esito = FileTrovato::scrivibile;
  } else {
    dati.clear();
  }
  ::close(fd);
  return esito;
}

// Where the file may be written now: its own place, or the file a symbolic
// link there leads to (the link stays); nothing when something else than a
// regular file the game may write stands there.
std::optional<std::filesystem::path> destinazione(const std::filesystem::path& percorso) {
  std::error_code errore;
  std::filesystem::path dove = percorso;
  if (std::filesystem::is_symlink(percorso, errore)) {
    dove = std::filesystem::canonical(percorso, errore);
    if (errore) return std::nullopt;
  }
  struct stat info {};
  if (::stat(dove.c_str(), &info) != 0) {
    if (errno == ENOENT) return dove;
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode) || !si_puo_scrivere(dove, info)) return std::nullopt;
  return dove;
}

}  // namespace

std::string nome_pulito(std::string_view testo) {
  std::string nome;
  std::size_t caratteri = 0;
  while (!testo.empty() && caratteri < NOME_MAX_CARATTERI) {
    const CarattereUtf8 c = leggi_utf8(testo);
    if (c.byte == 0) {
      testo.remove_prefix(1);
      continue;
    }
    if (!e_controllo(c.codice)) {
      scrivi_utf8(nome, maiuscola(c.codice));
      ++caratteri;
    }
    testo.remove_prefix(c.byte);
  }
  return nome;
}

std::string nome_da_file(std::string_view riga) { return nome_pulito(riga.substr(0, riga.find(','))); }

std::string testo_numero(double valore) {
  std::array<char, 32> buf{};
  const double assoluto = std::fabs(valore);
  // Up to seven significant digits, as a single-precision value holds.
  std::snprintf(buf.data(), buf.size(), "%.7g", assoluto);
  return std::string(valore < 0 ? "-" : " ") + buf.data() + " ";
}

std::string testo_opzioni(const StatoTavolo& st, bool musica_sequenziale) {
  std::string s;
  const auto riga = [&s](const std::string& testo) {
    s += testo;
    s += "\r\n";
  };
  riga(testo_numero(st.indice_velocita));
  // A name is written as it will read back, so the file always keeps its lines.
  for (int k = 1; k <= POSTI; ++k) riga(nome_da_file(st.nomi[k]));
  riga(testo_numero(st.fruscio_attivo));
  riga(testo_numero(musica_sequenziale ? MUSICA_SEQUENZIALE : 0));
  riga(testo_fattore(st));
  // The deal as it was dealt: a reshuffle later in the hand does not change it.
  for (int p = 1; p <= CARTE_MAZZO; ++p) riga(testo_numero(st.mazzo_dato[p]));
  riga(testo_numero(st.cartaro));
  return s;
}

void leggi_testo_opzioni(StatoTavolo& st, std::string_view testo) {
  st.mano_salvata = FALSO;
  const std::vector<std::string_view> righe = righe_di(testo);
  if (leggi_opzioni(st, righe)) {
    leggi_mano(st, righe);
  } else {
    opzioni_predefinite(st);
  }
  correggi_opzioni(st);
  st.fattore_carte = st.fattore_carte / 100.0F;
  st.turno = posto_dopo(st.cartaro);
}

void Set_Write(Gioco& g) {
  // A run without a program folder (the headless simulation) keeps no files.
  if (g.cartella.empty() || g.st.file_opzioni_protetto != FALSO) return;
  const auto dove = destinazione(g.cartella / FILE_OPZIONI);
  if (!dove) return;
  scrivo_file_intero(*dove, testo_opzioni(g.st, g.tk.spunta(Controllo{Nome::all, 0})));
}

void Set_Read(Gioco& g) {
  std::string dati;
  const FileTrovato trovato =
      g.cartella.empty() ? FileTrovato::nessuno : leggi_file(g.cartella / FILE_OPZIONI, dati);
  leggi_testo_opzioni(g.st, dati);
  g.st.file_opzioni_protetto = trovato == FileTrovato::da_conservare ? VERO : FALSO;
}

}  // namespace gavorello
