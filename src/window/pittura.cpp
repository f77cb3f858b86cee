#include "window/pittura.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/carte.h"
#include "engine/gioco.h"
#include "engine/pianta.h"
#include "engine/utf8.h"
#include "window/righe.h"
#include "window/strati.h"
#include "window/toolkit.h"

namespace gavorello {

namespace {

// Calls `stampa` with each character of a name in turn: letters beyond ASCII
// (an accented vowel) take more than one byte and must stay whole; a byte that
// is no UTF-8 is a character of its own, as the name boxes count it.
template <typename F>
void per_ogni_lettera(std::string_view nome, F stampa) {
  while (!nome.empty()) {
    const std::size_t byte = std::max<std::size_t>(leggi_utf8(nome).byte, 1);
    stampa(nome.substr(0, byte));
    nome.remove_prefix(byte);
  }
}

}  // namespace

void ridisegno_carte(Gioco& g) { ridipingi_strato(g, Strato::mano); }

void ridisegno_dorsi(Gioco& g, std::uint8_t trn) {
  switch (trn) {
    case 2: ridipingi_strato(g, Strato::dorsi2); break;
    case 3: ridipingi_strato(g, Strato::dorsi3); break;
    case 4: ridipingi_strato(g, Strato::dorsi4); break;
    default: break;  // seat 1 shows its faces
  }
}

void Posiziona_Players(Gioco& g) {
  StatoTavolo& st = g.st;
  Toolkit& tk = g.tk;
  // Printed at the deal of every hand and before every turn: the rows emptied
  // by a new hand's set-up are forgotten here, before any of them is painted again.
  dimentica_righe_vuote(st);

  const Pianta pianta(st);
  tk.imposta_dimensione_font(8.0F);
  // Letters of the side names are spaced by the size the window really shows.
  const float s = tk.dimensione_font();
  for (const int posto : {1, 3, 2, 4}) {
    const bool di_turno = st.turno == posto && st.azione != ATTESA_MAZZO;
    tk.imposta_colore_testo(di_turno ? BIANCO : VERDE_NOMI);
    const std::string& nome = st.nomi[posto];
    const Punto dove = pianta.nome(posto);
    if (posto == 1 || posto == 3) {
      tk.imposta_posizione(dove.x, dove.y);
      tk.stampa(nome, true);
    } else {
      const float x = dove.x;
      int k = 0;
      per_ogni_lettera(nome, [&](std::string_view lettera) {
        ++k;
        tk.imposta_posizione(x, dove.y + static_cast<float>(k) * (s + 10.0F));
        tk.stampa(std::string(lettera), true);
      });
    }
  }
}

void ridisegna_tavolo(Gioco& g) { dipingi_tavolo(g); }

}  // namespace gavorello
