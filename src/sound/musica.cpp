#include "sound/musica.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/costanti.h"
#include "engine/gioco.h"
#include "engine/opzioni.h"
#include "sound/dispositivi.h"
#include "window/toolkit.h"

namespace gavorello {

namespace {

namespace fs = std::filesystem;

constexpr const char* CARTELLA_MUSICA = "music";
constexpr std::string_view ESTENSIONE = ".mid";
// The song being played is counted in 8 bits; more songs than that would
// not fit, so the menu keeps the first ones.
constexpr std::size_t MAX_CANZONI = 255;

const Controllo NESSUNA{Nome::nomusic, 0};
const Controllo SEQUENZIALE{Nome::all, 0};
Controllo canzone(int k) { return Controllo{Nome::canzoni, k}; }

// A menu caption shows "&" as the mark of the access letter; a name's own "&"
// is doubled to show as itself.
std::string didascalia_di(const std::string& nome) {
  std::string d;
  for (const char c : nome) {
    d += c;
    if (c == '&') d += '&';
  }
  return d;
}

std::string nome_di(const std::string& didascalia) {
  std::string n;
  for (std::size_t k = 0; k < didascalia.size(); ++k) {
    n += didascalia[k];
    if (didascalia[k] == '&' && k + 1 < didascalia.size() && didascalia[k + 1] == '&') ++k;
  }
  return n;
}

// The songs of the music folder: ordinary files whose name ends in ".mid"
// (lower case), without it, in byte order so that the menu does not depend on
// the file system. Other names are skipped; a missing or unreadable folder
// gives none.
std::vector<std::string> elenco_canzoni(const fs::path& cartella) {
  std::vector<std::string> nomi;
  std::error_code errore;
  fs::directory_iterator it(cartella, errore);
  for (; !errore && it != fs::directory_iterator(); it.increment(errore)) {
    std::error_code e;
    if (!it->is_regular_file(e)) continue;
    const std::string nome = it->path().filename().string();
    if (nome.size() <= ESTENSIONE.size() || !nome.ends_with(ESTENSIONE)) continue;
    nomi.push_back(nome.substr(0, nome.size() - ESTENSIONE.size()));
  }
  std::sort(nomi.begin(), nomi.end());  // std::string compares bytes as unsigned
  if (nomi.size() > MAX_CANZONI) nomi.resize(MAX_CANZONI);
  return nomi;
}

void togli_spunta_canzoni(Gioco& g) {
  for (int k = 1; k <= g.numero_canzoni; ++k) g.tk.imposta_spunta(canzone(k), false);
}

void suona_canzone(Gioco& g, int k) {
  DispositivoMci& seq = g.MMC1;
  seq.comando(ComandoMci::Close);
  const std::string nome = nome_di(g.tk.didascalia(canzone(k))) + std::string(ESTENSIONE);
  seq.imposta_file((g.cartella / CARTELLA_MUSICA / nome).string());
  seq.comando(ComandoMci::Open);
  seq.comando(ComandoMci::Play);
}

}  // namespace

void collega_fine_canzoni(Toolkit& tk, DispositivoMci& sequencer) {
  sequencer.alla_fine([&tk, &sequencer](std::int16_t codice, std::uint32_t riproduzione) {
    tk.accoda_evento([&sequencer, codice, riproduzione](GestoreEventi& gestore) {
      if (riproduzione == sequencer.riproduzione()) gestore.MMC1_Done(codice);
    });
  });
}

void costruisci_menu_canzoni(Gioco& g) {
  Toolkit& tk = g.tk;
  const std::vector<std::string> nomi = elenco_canzoni(g.cartella / CARTELLA_MUSICA);
  g.numero_canzoni = static_cast<int>(nomi.size());
  if (nomi.empty()) {
    // The first song item exists from the start, empty: with no song a
    // player should not see it at all.
    tk.mostra(canzone(1), false);
    return;
  }
  tk.imposta_didascalia(canzone(1), didascalia_di(nomi[0]));
  for (int k = 2; k <= g.numero_canzoni; ++k) {
    tk.aggiungi_voce(canzone(k));
    tk.imposta_didascalia(canzone(k), didascalia_di(nomi[static_cast<std::size_t>(k - 1)]));
  }
}

void applica_musica_salvata(Gioco& g) {
  StatoTavolo& st = g.st;
  if (st.canzone_corrente == 0) {
    g.tk.imposta_spunta(NESSUNA, true);
  } else if (st.canzone_corrente == MUSICA_SEQUENZIALE) {
    g.tk.imposta_spunta(SEQUENZIALE, true);
    st.canzone_corrente = 0;
    MMC1_Done(g, MCI_SUCCESSFUL);
  } else {
    // A damaged setting: no check mark and no music. The next save writes 0,
    // since only the check mark of "MODO SEQUENZIALE" is ever saved.
    st.canzone_corrente = 0;
  }
}

void nomusic_Click(Gioco& g, int) {
  togli_spunta_canzoni(g);
  g.tk.imposta_spunta(NESSUNA, true);
  g.tk.imposta_spunta(SEQUENZIALE, false);
  g.st.canzone_corrente = 0;
  Set_Write(g);
  g.MMC1.comando(ComandoMci::Close);
}

void all_Click(Gioco& g, int) {
  togli_spunta_canzoni(g);
  g.tk.imposta_spunta(NESSUNA, false);
  g.tk.imposta_spunta(SEQUENZIALE, true);
  Set_Write(g);
  g.st.canzone_corrente = 0;
  MMC1_Done(g, MCI_SUCCESSFUL);
}

void canzoni_Click(Gioco& g, int Index) {
  if (Index < 1 || Index > g.numero_canzoni) return;
  togli_spunta_canzoni(g);
  g.tk.imposta_spunta(canzone(Index), true);
  g.tk.imposta_spunta(NESSUNA, false);
  g.tk.imposta_spunta(SEQUENZIALE, false);
  g.st.canzone_corrente = 0;
  // Played once; a single song is not remembered, so nothing is saved.
  suona_canzone(g, Index);
}

void MMC1_Done(Gioco& g, std::int16_t NotifyCode) {
  if (!g.tk.spunta(SEQUENZIALE)) return;
  const int n = g.numero_canzoni;
  if (n == 0) return;  // sequential play with no song plays nothing
  StatoTavolo& st = g.st;
  if (NotifyCode == MCI_SUCCESSFUL) {
    g.canzoni_fallite = 0;
  } else if (NotifyCode == MCI_FAILURE && st.canzone_corrente != 0) {
    // A song that cannot be played (a broken file, one that ends before it
    // has played) passes its turn to the next. Once the whole list has failed
    // in a row, the sequence falls silent, as with no songs: it would only
    // go round reading files for ever.
    if (++g.canzoni_fallite >= n) {
      g.tk.imposta_spunta(canzone(st.canzone_corrente), false);
      st.canzone_corrente = 0;
      g.canzoni_fallite = 0;
      g.MMC1.comando(ComandoMci::Close);
      return;
    }
  } else {
    return;  // a song stopped by a later choice
  }
  if (st.canzone_corrente >= n) st.canzone_corrente = 0;
  ++st.canzone_corrente;
  const int k = st.canzone_corrente;
  g.tk.imposta_spunta(canzone(k == 1 ? n : k - 1), false);
  g.tk.imposta_spunta(canzone(k), true);
  suona_canzone(g, k);
}

}  // namespace gavorello
