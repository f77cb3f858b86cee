#include "engine/operazioni.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/carte.h"
#include "engine/casuale.h"
#include "engine/ciclo.h"
#include "engine/gioco.h"
#include "window/strati.h"
#include "window/toolkit.h"

namespace gavorello {

namespace {

constexpr const char* MESSAGGIO_RIMESCOLO = "Rimescolo le carte del Pozzo";

// Value of a code as the orderings see it: only card codes have one, so an
// empty position (0) sorts after every card.

}  // namespace

void riduco_carte(StatoTavolo& st, std::uint8_t trn) {
  std::array<std::int16_t, MAX_CARTE_MANO> tenute{};
  int n = 0;
  const int fino = std::min<int>(st.ncarte[trn], MAX_CARTE_MANO);
  for (int k = 1; k <= fino; ++k) {
    if (st.carte[trn][k] != 0) tenute[static_cast<std::size_t>(n++)] = st.carte[trn][k];
  }
  // Positions past the new count keep what they held: they mean nothing.
  st.ncarte[trn] = static_cast<std::uint8_t>(n);
  for (int k = 1; k <= n; ++k) st.carte[trn][k] = tenute[static_cast<std::size_t>(k - 1)];
}

void raggruppo_carte(StatoTavolo& st, std::uint8_t trn) {
  Mano& mano = st.carte[trn];
  bool scambio = true;
  while (scambio) {
    scambio = false;
    for (int k = 2; k <= MAX_CARTE_MANO; ++k) {
      if (valore(mano[k]) > valore(mano[k - 1])) {
        std::swap(mano[k], mano[k - 1]);
        scambio = true;
      }
    }
  }
}

void pesco_carta(Gioco& g, std::uint8_t trn, std::uint8_t source) {
  StatoTavolo& st = g.st;
  Toolkit& tk = g.tk;
  const float cx = st.centro_x;
  const float cy = st.centro_y;
  const float W = st.larghezza_carta;
  const float H = st.altezza_carta;
  const float passo = W / static_cast<float>(st.divisore_passo);

  st.ncarte[trn] = static_cast<std::uint8_t>(st.ncarte[trn] + 1);
  if (source == FONTE_POZZO) {
    st.carte[trn][st.ncarte[trn]] = st.pozzo[st.npozzo];
    st.npozzo = static_cast<std::int16_t>(st.npozzo - 1);
    scopro_cima_pozzo(g);
    return;
  }

  const std::int16_t carta = st.mazzo[st.cima_tallone];
  st.carte[trn][st.ncarte[trn]] = carta;
  // The drawn card's back shows at hand position 14, whatever the seat holds.
  const float quattordicesima = 13.0F * passo;
  if (trn == 3) {
    tk.dipingi(Archivio::dorsov, dorso(carta), cx - 7.5F * passo + quattordicesima, 20.0F, W, H);
  } else {
    const float x = trn == 2 ? 20.0F : 2.0F * cx - H - 20.0F;
    tk.dipingi(Archivio::dorsoo, dorso(carta), x, cy - 7.5F * passo + quattordicesima, H, W);
  }
  avanzo_tallone(g);
}

void scopro_cima_pozzo(Gioco& g) {
  const StatoTavolo& st = g.st;
  const float cx = st.centro_x, cy = st.centro_y, W = st.larghezza_carta, H = st.altezza_carta;
  if (st.npozzo == 0) {
    g.tk.riquadro_pieno(cx - W, cy - H / 2, cx, cy + H / 2, VERDE_TAVOLO);
  } else {
    g.tk.dipingi(Archivio::carta, faccia(st.pozzo[st.npozzo]), cx - W, cy - H / 2, W, H);
  }
}

void avanzo_tallone(Gioco& g) {
  StatoTavolo& st = g.st;
  const float cx = st.centro_x, cy = st.centro_y, W = st.larghezza_carta, H = st.altezza_carta;
  if (st.cima_tallone >= CARTE_MAZZO) {
    g.tk.riquadro_pieno(cx, cy - H / 2, cx + W, cy + H / 2, VERDE_TAVOLO);
  } else {
    st.cima_tallone = static_cast<std::int16_t>(st.cima_tallone + 1);
    g.tk.dipingi(Archivio::dorsov, dorso(st.mazzo[st.cima_tallone]), cx, cy - H / 2, W, H);
  }
}

void Rimescola(Gioco& g) {
  StatoTavolo& st = g.st;
  Toolkit& tk = g.tk;
  const float cx = st.centro_x;
  const float cy = st.centro_y;
  const float W = st.larghezza_carta;
  const float H = st.altezza_carta;

  // The message goes out in the text settings last used (the names painting's).
  // The position is set again after the pause: a handler serviced during it
  // may have printed elsewhere.
  tk.imposta_posizione(cx - 50.0F, cy + 90.0F);
  ritardo(g, 0.1F);
  tk.imposta_posizione(cx - 50.0F, cy + 90.0F);
  // The erase box below must cover the message at every window size: text is
  // sized in points, so measure it as printed.
  const float fine_x = std::max(cx + 100.0F, cx - 50.0F + tk.larghezza_testo(MESSAGGIO_RIMESCOLO) + 1.0F);
  const float fine_y = std::max(cy + 100.0F, cy + 90.0F + tk.altezza_riga() + 1.0F);
  tk.stampa(MESSAGGIO_RIMESCOLO, true);
  tk.riquadro_pieno(cx - W, cy - H / 2, cx, cy + H / 2, VERDE_TAVOLO);
  tk.dipingi(Archivio::dorsov, 0, cx + 2.0F * W, cy - H / 2, W, H);
  ritardo(g, 0.3F);

  // The pile, slots 53..104, drawn out by rejection into the new stock order.
  std::array<std::int16_t, CARTE_MAZZO + 1> appoggio{};
  for (int i = 1; i <= MAX_POZZO; ++i) appoggio[static_cast<std::size_t>(CARTE_PER_MAZZO + i)] = st.pozzo[i];
  // The new order depends only on the clock reading at this moment.
  g.rng.azzera(-5);
  g.rng.semina_da_orologio();
  for (int k = CARTE_PER_MAZZO + 1; k <= CARTE_MAZZO; ++k) {
    for (;;) {
      const auto i = static_cast<std::size_t>(g.rng.prossimo() * 52.0 + 53.0);
      if (i < 53 || i > CARTE_MAZZO || appoggio[i] == 0) continue;
      st.mazzo[k] = appoggio[i];
      appoggio[i] = 0;
      break;
    }
  }
  st.npozzo = 1;
  st.pozzo[1] = st.mazzo[CARTE_PER_MAZZO + 1];
  st.cima_tallone = CARTE_PER_MAZZO + 2;
  ritardo(g, 1.0F);

  // The message lies over the user's meld strip and the blue back reaches into
  // seat 4's meld column: the table is painted again where they lay.
  ripulisci(g, {cx + 2.0F * W, cy - H / 2, cx + 3.0F * W, cy + H / 2});
  ripulisci(g, {cx - 50.0F, cy + 90.0F, fine_x, fine_y});
  tk.dipingi(Archivio::carta, faccia(st.pozzo[1]), cx - W, cy - H / 2, W, H);
  tk.dipingi(Archivio::dorsov, dorso(st.mazzo[st.cima_tallone]), cx, cy - H / 2, W, H);
  ritardo(g, 0.3F);
}

}  // namespace gavorello
