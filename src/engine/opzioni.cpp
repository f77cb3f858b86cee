#include "engine/opzioni.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/gioco.h"
#include "window/toolkit.h"

namespace gavorello {

namespace {

constexpr int RIGHE_FILE = 113;
constexpr int PRIMA_RIGA_MAZZO = 9;

// Defaults for a missing or damaged file.
constexpr std::uint8_t VELOCITA_PREDEFINITA = 1;
constexpr std::array<const char*, 4> NOMI_PREDEFINITI{"TU", "OVEST", "NORD", "EST"};
constexpr std::uint8_t FRUSCIO_PREDEFINITO = 1;
constexpr float FATTORE_PREDEFINITO = 100.0F;

std::string_view senza_spazi(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

template <typename T>
std::optional<T> intero(std::string_view riga) {
  riga = senza_spazi(riga);
  if (!riga.empty() && riga.front() == '+') riga.remove_prefix(1);
  T valore{};
  const auto [fine, errore] = std::from_chars(riga.data(), riga.data() + riga.size(), valore);
  if (riga.empty() || errore != std::errc{} || fine != riga.data() + riga.size()) return std::nullopt;
  return valore;
}

std::optional<float> decimale(std::string_view riga) {
  riga = senza_spazi(riga);
  float valore = 0;
  const auto [fine, errore] = std::from_chars(riga.data(), riga.data() + riga.size(), valore);
  if (riga.empty() || errore != std::errc{} || fine != riga.data() + riga.size() || !std::isfinite(valore)) {
    return std::nullopt;
  }
  return valore;
}

std::string nome(std::string_view riga) { return std::string(riga.substr(0, riga.find(','))); }

std::vector<std::string> leggi_righe(const std::filesystem::path& percorso) {
  std::vector<std::string> righe;
  std::ifstream f(percorso, std::ios::binary);
  if (!f) return righe;
  std::string riga;
  while (static_cast<int>(righe.size()) < RIGHE_FILE && std::getline(f, riga)) {
    if (!riga.empty() && riga.back() == '\r') riga.pop_back();
    righe.push_back(riga);
  }
  return righe;
}

void opzioni_predefinite(StatoTavolo& st) {
  st.indice_velocita = VELOCITA_PREDEFINITA;
  for (int s = 1; s <= POSTI; ++s) st.nomi[s] = NOMI_PREDEFINITI[static_cast<std::size_t>(s - 1)];
  st.fruscio_attivo = FRUSCIO_PREDEFINITO;
  st.canzone_corrente = 0;
  st.fattore_carte = FATTORE_PREDEFINITO;
}

// Lines 1..8; false when any of them is missing or does not fit its field.
bool leggi_opzioni(StatoTavolo& st, const std::vector<std::string>& righe) {
  if (righe.size() < 8) return false;
  const auto velocita = intero<std::uint8_t>(righe[0]);
  const auto fruscio = intero<std::uint8_t>(righe[5]);
  const auto musica = intero<std::uint8_t>(righe[6]);
  const auto fattore = decimale(righe[7]);
  if (!velocita || !fruscio || !musica || !fattore) return false;
  st.indice_velocita = *velocita;
  for (int s = 1; s <= POSTI; ++s) st.nomi[s] = nome(righe[static_cast<std::size_t>(s)]);
  st.fruscio_attivo = *fruscio;
  st.canzone_corrente = *musica;
  st.fattore_carte = *fattore;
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

// Lines 9..113; a missing or unreadable value is skipped.
void leggi_mano(StatoTavolo& st, const std::vector<std::string>& righe) {
  for (int p = 1; p <= CARTE_MAZZO; ++p) {
    const auto i = static_cast<std::size_t>(PRIMA_RIGA_MAZZO - 1 + p - 1);
    if (i >= righe.size()) break;
    if (const auto codice = intero<std::int16_t>(righe[i])) st.mazzo[p] = *codice;
  }
  if (st.mazzo[1] != 0) st.mano_salvata = VERO;
  if (righe.size() >= RIGHE_FILE) {
    if (const auto cartaro = intero<std::uint8_t>(righe[RIGHE_FILE - 1])) st.cartaro = *cartaro;
  }
  // A deck that is not the 104 cards once each, or a dealer who is no seat, is
  // no deal that can be replayed.
  if (st.cartaro > POSTI || (st.mano_salvata != FALSO && !e_permutazione(st))) {
    st.mano_salvata = FALSO;
    st.mazzo.riempi(0);
    st.cartaro = 0;
  }
  st.mazzo_dato = st.mazzo;
}

void correggi_opzioni(StatoTavolo& st) {
  if (st.indice_velocita < 1 || st.indice_velocita > 3) st.indice_velocita = VELOCITA_PREDEFINITA;
  if (st.fruscio_attivo > 1) st.fruscio_attivo = FRUSCIO_PREDEFINITO;
  if (!(st.fattore_carte >= 50.0F && st.fattore_carte <= 300.0F)) st.fattore_carte = FATTORE_PREDEFINITO;
}

std::string contenuto(const Gioco& g) {
  const StatoTavolo& st = g.st;
  const bool sequenziale = g.tk.spunta(Controllo{Nome::all, 0});
  std::string s;
  const auto riga = [&s](const std::string& testo) {
    s += testo;
    s += "\r\n";
  };
  riga(testo_numero(st.indice_velocita));
  for (int k = 1; k <= POSTI; ++k) riga(st.nomi[k]);
  riga(testo_numero(st.fruscio_attivo));
  riga(testo_numero(sequenziale ? MUSICA_SEQUENZIALE : 0));
  riga(testo_numero(static_cast<double>(st.fattore_carte * 100.0F)));
  // The deal as it was dealt: a reshuffle later in the hand does not change it.
  for (int p = 1; p <= CARTE_MAZZO; ++p) riga(testo_numero(st.mazzo_dato[p]));
  riga(testo_numero(st.cartaro));
  return s;
}

// Writes beside the file and renames over it, so a crash or a full disk never
// leaves half an options file.
bool scrivi_sicuro(const std::filesystem::path& percorso, const std::string& dati) {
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

}  // namespace

std::string testo_numero(double valore) {
  std::array<char, 32> buf{};
  const double assoluto = std::fabs(valore);
  // Up to seven significant digits, as a single-precision value holds.
  std::snprintf(buf.data(), buf.size(), "%.7g", assoluto);
  return std::string(valore < 0 ? "-" : " ") + buf.data() + " ";
}

void Set_Write(Gioco& g) {
  // A run without a program folder (the headless simulation) keeps no files.
  if (g.cartella.empty()) return;
  scrivi_sicuro(g.cartella / FILE_OPZIONI, contenuto(g));
}

void Set_Read(Gioco& g) {
  StatoTavolo& st = g.st;
  st.mano_salvata = FALSO;
  const std::vector<std::string> righe =
      g.cartella.empty() ? std::vector<std::string>{} : leggi_righe(g.cartella / FILE_OPZIONI);
  if (leggi_opzioni(st, righe)) {
    leggi_mano(st, righe);
  } else {
    opzioni_predefinite(st);
  }
  correggi_opzioni(st);
  st.fattore_carte = st.fattore_carte / 100.0F;
  st.turno = posto_dopo(st.cartaro);
}

}  // namespace gavorello
