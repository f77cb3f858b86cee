/*
 * Builds a hand in play for the test bench: the constructors fix the layout and the drawing scale,
 * in_gioco fills the state with a deal in plain order, and the helpers either edit that state
 * directly or script user actions on the fake toolkit. azione and azione_sulla_carta queue events
 * that fire only once st.attesa_utente holds, so a test may script them before the game reaches
 * the user's turn. dai_a_utente and metti_in_riga change st at once and must run before the code
 * under test reads it.
 */
#include "support/partita_di_prova.h"

#include <utility>

namespace gavorello {

// Design layout: centre (400, 300), cards 60 by 94.25, step divisor 3.
PartitaDiProva::PartitaDiProva(DispositivoMci& onda) : TavoloDiProva({400, 300, 60, 94.25F, 3}, onda) {
  // Controls report their places in drawing units, as after the first resize.
  tk.imposta_scala(LARGHEZZA_LOGICA, ALTEZZA_LOGICA);
}

PartitaDiProva::PartitaDiProva(Disposizione misure) : TavoloDiProva(misure) {
  tk.imposta_scala(LARGHEZZA_LOGICA, ALTEZZA_LOGICA);
}

void PartitaDiProva::in_gioco() {
  st.fattore_velocita = 0.5F;
  st.fattore_carte = 1.0F;
  st.fruscio_attivo = 1;
  for (int s = 1; s <= 4; ++s) st.nomi[s] = "P" + std::to_string(s);
  // Each deck position holds its own code, so seat s gets codes 13(s-1)+1 .. 13s (seat 3, k = 2
  // gives 28), code 53 becomes the first discard and the stock starts at position 54.
  for (int p = 1; p <= 104; ++p) st.mazzo[p] = static_cast<std::int16_t>(p);
  st.mazzo_dato = st.mazzo;
  for (int s = 1; s <= 4; ++s) {
    st.ncarte[s] = 13;
    st.schema[s] = std::string(52, '_');
    for (int k = 1; k <= 13; ++k) {
      const auto c = static_cast<std::int16_t>(13 * (s - 1) + k);
      st.carte[s][k] = c;
      // The pattern slot of a code is at index code - 1, so code 1 marks character 0.
      st.schema[s][static_cast<std::size_t>(c - 1)] = '*';
    }
  }
  st.npozzo = 1;
  st.pozzo[1] = 53;
  st.cima_tallone = 54;
  st.turno = 1;
  st.mano_in_corso = true;
}

void PartitaDiProva::azione(std::uint8_t codice, float x) {
  tk.evento(
      [this, codice, x](GestoreEventi&) {
        st.azione = codice;
        st.x_clic = x;
      },
      {.se = [this] { return st.attesa_utente; }});
}

void PartitaDiProva::azione_sulla_carta(std::uint8_t codice, std::int16_t carta) {
  tk.evento(
      [this, codice, carta](GestoreEventi&) {
        st.azione = codice;
        for (int k = 1; k <= st.ncarte[1]; ++k) {
          // The hand is searched when the event is delivered, not when it is scripted, and codes
          // are taken modulo SEGNO_SELEZIONE before comparing; with no match x_clic keeps its
          // previous value.
          if (st.carte[1][k] % SEGNO_SELEZIONE == carta) st.x_clic = x_carta(k);
        }
      },
      {.se = [this] { return st.attesa_utente; }});
}

// Hand positions step 20 units from 250: position 1 gives 260, position 13 gives 500.
float PartitaDiProva::x_carta(int pos) const { return 250.0F + 20.0F * (static_cast<float>(pos) - 0.5F); }

void PartitaDiProva::dai_a_utente(std::initializer_list<std::int16_t> codici) {
  int k = 0;
  for (const std::int16_t c : codici) {
    ++k;
    std::int16_t& qui = st.carte[1][k];
    // A code already in place is skipped; otherwise hands (seat 1 included) are searched first,
    // then the discards, then the stock from cima_tallone, and a code found nowhere leaves
    // position k unchanged.
    if (qui == c) continue;
    // Wherever c is, the card now at position k goes there instead.
    std::int16_t* la = nullptr;
    for (int s = 1; s <= 4 && la == nullptr; ++s) {
      for (int j = 1; j <= st.ncarte[s]; ++j) {
        if (st.carte[s][j] == c) la = &st.carte[s][j];
      }
    }
    for (int j = 1; j <= st.npozzo && la == nullptr; ++j) {
      if (st.pozzo[j] == c) la = &st.pozzo[j];
    }
    for (int p = st.cima_tallone; p <= 104 && la == nullptr; ++p) {
      if (st.mazzo[p] == c) la = &st.mazzo[p];
    }
    if (la != nullptr) std::swap(*la, qui);
  }
}

void PartitaDiProva::metti_in_riga(int riga, const std::vector<std::int16_t>& codici) {
  for (const std::int16_t c : codici) {
    // Rows are 1-based: the count is raised before the code is stored at that index.
    st.ntavolo[riga] = static_cast<std::uint8_t>(st.ntavolo[riga] + 1);
    st.tavolo[riga][st.ntavolo[riga]] = c;
    for (int s = 1; s <= 4; ++s) {
      int n = 0;
      for (int k = 1; k <= st.ncarte[s]; ++k) {
        // Compacts the hand in order without the laid code, then zeroes the freed tail slots.
        if (st.carte[s][k] != c) st.carte[s][++n] = st.carte[s][k];
      }
      for (int k = n + 1; k <= st.ncarte[s]; ++k) st.carte[s][k] = 0;
      st.ncarte[s] = static_cast<std::uint8_t>(n);
    }
  }
  // After the codes, FINE_COMBINAZIONE closes the meld as one more row entry.
  st.ntavolo[riga] = static_cast<std::uint8_t>(st.ntavolo[riga] + 1);
  st.tavolo[riga][st.ntavolo[riga]] = FINE_COMBINAZIONE;
}

}  // namespace gavorello
