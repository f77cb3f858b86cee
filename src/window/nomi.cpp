#include "window/nomi.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/file_intero.h"
#include "engine/gioco.h"
#include "engine/opzioni.h"
#include "engine/utf8.h"
#include "window/toolkit.h"

namespace gavorello {

namespace {

// The panel, in drawing units: a title bar over a yellow frame, the name boxes
// on the right of their labels, the confirm shapes below them.
constexpr float LARGHEZZA_PANNELLO = 158;
constexpr float ALTEZZA_TITOLO = 30;
constexpr float FONDO_CORNICE = 130;
constexpr float X_CASELLE = 75;
constexpr float Y_PRIMA_CASELLA = 32;
constexpr float X_ETICHETTE = 5;
constexpr float Y_TITOLO = 5;
constexpr float Y_CONFERMA = 115;
constexpr float DIMENSIONE_TESTO = 8;

Controllo casella(int k) { return Controllo{Nome::TxtPlayer, k}; }
Controllo forma(int k) { return Controllo{Nome::Shape1, k}; }

std::string etichetta(int k) { return k == 1 ? "Player1 (you)" : "Player" + std::to_string(k); }

}  // namespace

bool digitazione_ammessa(std::string_view prima, std::string_view dopo) {
  const std::size_t n = caratteri_utf8(dopo);
  if (n > static_cast<std::size_t>(LUNGHEZZA_NOME) && n > caratteri_utf8(prima)) return false;
  // The options file ends a name at a comma and reads one that begins with a
  // double quote as a quoted string: neither may come in by typing.
  const auto quanti = [](std::string_view s, char c) { return std::count(s.begin(), s.end(), c); };
  return quanti(dopo, ',') <= quanti(prima, ',') && quanti(dopo, '"') <= quanti(prima, '"');
}

void personalize_players_Click(Gioco& g) {
  Toolkit& tk = g.tk;
  tk.riquadro_pieno(0, 0, LARGHEZZA_PANNELLO, ALTEZZA_TITOLO, GIALLO_CHIARO);
  tk.imposta_dimensione_font(DIMENSIONE_TESTO);
  tk.imposta_colore_testo(NERO);
  tk.imposta_posizione(X_ETICHETTE, Y_TITOLO);
  tk.stampa("  Personalize Players", true);
  tk.cornice(0, ALTEZZA_TITOLO, LARGHEZZA_PANNELLO, FONDO_CORNICE, GIALLO);

  // The labels keep the window's current font: only size and colour change.
  tk.imposta_dimensione_font(DIMENSIONE_TESTO);
  tk.imposta_colore_testo(BIANCO);
  for (int k = 1; k <= POSTI; ++k) {
    const float h = tk.proprieta(casella(1), Proprieta::height).value_or(0);
    tk.sposta(casella(k), X_CASELLE, Y_PRIMA_CASELLA + static_cast<float>(k - 1) * h);
    tk.mostra(casella(k), true);
    const float alto = tk.proprieta(casella(k), Proprieta::top).value_or(Y_PRIMA_CASELLA);
    tk.imposta_posizione(X_ETICHETTE, alto + 1);
    tk.imposta_testo(casella(k), g.st.nomi[k]);
    tk.stampa(etichetta(k), true);
  }

  for (int k = 0; k <= 1; ++k) {
    tk.sposta(forma(k), X_CASELLE, Y_CONFERMA);
    tk.mostra(forma(k), true);
  }
  tk.in_primo_piano(forma(0));
}

void TxtPlayer_Change(Gioco& g, int Index) {
  if (Index < 1 || Index > POSTI) return;
  // The box keeps showing what was typed; the game keeps it as it keeps
  // every name, in upper case.
  g.st.nomi[Index] = nome_pulito(g.tk.testo(casella(Index)));
}

void Registra_Players(Gioco& g) {
  std::string dati;
  for (int k = 1; k <= POSTI; ++k) {
    dati += g.st.nomi[k];
    dati += "\r\n";
  }
  // Nobody reads this file back: if it cannot be written the game goes on.
  // A run without a program folder keeps no files.
  if (!g.cartella.empty()) scrivo_file_intero(g.cartella / FILE_GIOCATORI, dati);
}

bool pannello_nomi_aperto(const Gioco& g) { return g.tk.visibile(forma(1)); }

}  // namespace gavorello
