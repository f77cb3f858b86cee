// Fuzzing the options-file reader. Whatever a config.kvt holds, reading it
// stays inside its arrays and gives options the game can use; writing what was
// read and reading that again gives the same state, and the same text.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/costanti.h"
#include "engine/opzioni.h"
#include "engine/serie.h"
#include "engine/stato.h"

namespace {

using namespace gavorello;

void verifica(bool vero, const char* cosa) {
  if (vero) return;
  std::fprintf(stderr, "options file: %s\n", cosa);
  std::abort();
}

bool e_permutazione(const Serie<std::int16_t, 0, CARTE_MAZZO>& mazzo) {
  std::array<bool, CARTE_MAZZO + 1> visto{};
  for (int p = 1; p <= CARTE_MAZZO; ++p) {
    const int c = mazzo[p];
    if (c < 1 || c > CARTE_MAZZO || visto[static_cast<std::size_t>(c)]) return false;
    visto[static_cast<std::size_t>(c)] = true;
  }
  return true;
}

// A name the table can paint: no control bytes, at most seven characters
// (counted as UTF-8 lead bytes), already as clean as the reader makes it.
bool nome_sano(const std::string& nome) {
  std::size_t caratteri = 0;
  for (const char c : nome) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F || b == ',') return false;
    if ((b & 0xC0U) != 0x80U) ++caratteri;
  }
  return caratteri <= NOME_MAX_CARATTERI && nome_da_file(nome) == nome;
}

// What start-up goes on with: options in their ranges, a deal that is either
// all 104 cards once each or no deal at all.
void sano(const StatoTavolo& st) {
  verifica(st.indice_velocita >= 1 && st.indice_velocita <= 3, "speed item out of range");
  verifica(st.fruscio_attivo <= 1, "card-sound option out of range");
  verifica(st.fattore_carte >= 0.5F && st.fattore_carte <= 3.0F, "card-size factor out of range");
  for (int s = 1; s <= POSTI; ++s) verifica(nome_sano(st.nomi[s]), "name not clean");
  verifica(st.cartaro <= POSTI, "dealer is no seat");
  verifica(st.turno >= 1 && st.turno <= POSTI, "first seat is no seat");
  verifica(st.mazzo == st.mazzo_dato, "deck and deal as dealt differ");
  if (st.mano_salvata != FALSO) {
    verifica(st.mano_salvata == VERO && e_permutazione(st.mazzo), "saved deal is not the 104 cards");
  } else {
    verifica(std::all_of(st.mazzo.begin(), st.mazzo.end(), [](std::int16_t c) { return c == 0; }),
             "a deck kept without a saved deal");
  }
}

void stessa_lettura(const StatoTavolo& a, const StatoTavolo& b) {
  verifica(a.indice_velocita == b.indice_velocita, "speed item read back differently");
  for (int s = 1; s <= POSTI; ++s) verifica(a.nomi[s] == b.nomi[s], "name read back differently");
  verifica(a.fruscio_attivo == b.fruscio_attivo, "card-sound option read back differently");
  const bool sequenziale = a.canzone_corrente == MUSICA_SEQUENZIALE;
  verifica(b.canzone_corrente == (sequenziale ? MUSICA_SEQUENZIALE : 0), "music setting read back differently");
  verifica(a.fattore_carte == b.fattore_carte, "card-size factor read back differently");
  verifica(a.mazzo == b.mazzo && a.mazzo_dato == b.mazzo_dato, "deck read back differently");
  verifica(a.cartaro == b.cartaro && a.turno == b.turno, "dealer read back differently");
  verifica(a.mano_salvata == b.mano_salvata, "saved-deal flag read back differently");
}

void righe_intere(std::string_view testo) {
  std::size_t righe = 0;
  for (std::size_t i = 0; i < testo.size(); ++i) {
    if (testo[i] != '\n') continue;
    verifica(i > 0 && testo[i - 1] == '\r', "a line not ended by CR LF");
    ++righe;
  }
  verifica(righe == 113 && !testo.empty() && testo.back() == '\n', "the file written is not 113 lines");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t quanti) {
  accessi_fuori_limite() = 0;
  const std::string_view file(reinterpret_cast<const char*>(dati), quanti);

  StatoTavolo letto;
  leggi_testo_opzioni(letto, file);
  sano(letto);

  // The music menu shows sequential play when start-up found 101.
  const bool sequenziale = letto.canzone_corrente == MUSICA_SEQUENZIALE;
  const std::string scritto = testo_opzioni(letto, sequenziale);
  righe_intere(scritto);

  StatoTavolo riletto;
  leggi_testo_opzioni(riletto, scritto);
  stessa_lettura(letto, riletto);
  verifica(testo_opzioni(riletto, sequenziale) == scritto, "written again differently");

  verifica(accessi_fuori_limite() == 0, "an array indexed out of range");
  return 0;
}
