#include "engine/operazioni.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/carte.h"
#include "engine/casuale.h"
#include "engine/ciclo.h"
#include "engine/gioco.h"
#include "engine/pianta.h"
#include "window/strati.h"
#include "window/toolkit.h"

namespace gavorello {

namespace {

constexpr const char* MESSAGGIO_RIMESCOLO = "Rimescolo le carte del Pozzo";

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
  // Only card codes have a value: an empty position (0) sorts after every card.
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
  const Pianta p(st);
  if (trn == 3) {
    dipingi(g, Archivio::dorsov, dorso(carta), p.dorso_compagno(MAX_CARTE_MANO));
  } else {
    dipingi(g, Archivio::dorsoo, dorso(carta), p.dorso_fianco(trn, MAX_CARTE_MANO));
  }
  avanzo_tallone(g);
}

void scopro_cima_pozzo(Gioco& g) {
  const StatoTavolo& st = g.st;
  const Luogo pozzo = Pianta(st).pozzo();
  if (st.npozzo == 0) {
    riempi(g, pozzo.area());
  } else {
    dipingi(g, Archivio::carta, faccia(st.pozzo[st.npozzo]), pozzo);
  }
}

void avanzo_tallone(Gioco& g) {
  StatoTavolo& st = g.st;
  const Luogo tallone = Pianta(st).tallone();
  if (st.cima_tallone >= CARTE_MAZZO) {
    riempi(g, tallone.area());
  } else {
    st.cima_tallone = static_cast<std::int16_t>(st.cima_tallone + 1);
    dipingi(g, Archivio::dorsov, dorso(st.mazzo[st.cima_tallone]), tallone);
  }
}

void Rimescola(Gioco& g) {
  StatoTavolo& st = g.st;
  Toolkit& tk = g.tk;
  const Pianta p(st);
  const Punto messaggio = p.messaggio_rimescolo();

  // The message goes out in the text settings last used (the names painting's).
  // The position is set again after the pause: a handler serviced during it
  // may have printed elsewhere.
  tk.imposta_posizione(messaggio.x, messaggio.y);
  ritardo(g, 0.1F);
  tk.imposta_posizione(messaggio.x, messaggio.y);
  // The erase box below must cover the message at every window size: text is
  // sized in points, so measure it as printed.
  const float fine_x = std::max(messaggio.x + 150.0F, messaggio.x + tk.larghezza_testo(MESSAGGIO_RIMESCOLO) + 1.0F);
  const float fine_y = std::max(messaggio.y + 10.0F, messaggio.y + tk.altezza_riga() + 1.0F);
  tk.stampa(MESSAGGIO_RIMESCOLO, true);
  riempi(g, p.pozzo().area());
  dipingi(g, Archivio::dorsov, 0, p.dorso_rimescolo());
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
  ripulisci(g, p.dorso_rimescolo().area());
  ripulisci(g, {messaggio.x, messaggio.y, fine_x, fine_y});
  dipingi(g, Archivio::carta, faccia(st.pozzo[1]), p.pozzo());
  dipingi(g, Archivio::dorsov, dorso(st.mazzo[st.cima_tallone]), p.tallone());
  ritardo(g, 0.3F);
}

}  // namespace gavorello
