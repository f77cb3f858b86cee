#include "engine/mano.h"

#include <array>
#include <string>

#include "engine/carte.h"
#include "engine/ciclo.h"
#include "engine/gioco.h"
#include "engine/opzioni.h"
#include "engine/pianta.h"
#include "sound/suoni.h"
#include "window/pittura.h"
#include "window/strati.h"
#include "window/toolkit.h"

namespace gavorello {

namespace {

// The seat that receives each block of 13 cards, by dealer: the seat after
// the dealer first, the dealer last. No dealer (0) deals as dealer 4.
constexpr std::array<std::array<std::uint8_t, 4>, 5> kBlocchi{{
    {1, 2, 3, 4},  // no dealer
    {2, 3, 4, 1},
    {3, 4, 1, 2},
    {4, 1, 2, 3},
    {1, 2, 3, 4},
}};

}  // namespace

std::uint8_t posto_del_blocco(std::uint8_t cartaro, int blocco) {
  const std::size_t riga = cartaro <= POSTI ? cartaro : 0;
  return kBlocchi[riga][static_cast<std::size_t>(blocco - 1)];
}

void Gioco_Imposta(Gioco& g) {
  StatoTavolo& st = g.st;
  for (auto& mano : st.carte) mano.riempi(0);
  for (auto& riga : st.tavolo) riga.riempi(0);
  st.valori_scelta.riempi(0);
  st.ntavolo.riempi(0);
  st.pozzo.riempi(0);
  st.ncarte.riempi(0);
  for (int posto = 1; posto <= POSTI; ++posto) {
    st.ncarte[posto] = 13;
    st.ntavolo[posto] = 0;
    st.schema[posto] = std::string(LUNGHEZZA_SCHEMA, '_');
  }
  st.nomi_coppie[1] = st.nomi[1] + "-" + st.nomi[3];
  st.nomi_coppie[2] = st.nomi[2] + "-" + st.nomi[4];
  g.tk.cancella();
  // From here the table shows this hand: what is dealt can be painted again.
  st.mano_scoperta = false;
  st.mano_in_corso = true;
  if (g.tk.spunta(Controllo{Nome::menu_replay})) {
    // The deal is dealt again exactly as it was dealt, whatever reshuffles
    // did to the stock afterwards.
    st.mazzo = st.mazzo_dato;
  } else {
    Mescola(st, g.rng);
  }
}

void daicarte(Gioco& g) {
  StatoTavolo& st = g.st;
  const Pianta p(st);
  const auto dipingi_tallone = [&](int codice) { dipingi(g, Archivio::dorsov, dorso(codice), p.tallone()); };

  Posiziona_Players(g);
  Apri_suono(g, "carta");
  dipingi_tallone(1);  // the blue back, whatever deck the first card is from

  for (int blocco = 1; blocco <= 4; ++blocco) {
    const std::uint8_t posto = posto_del_blocco(st.cartaro, blocco);
    for (int k = 1; k <= 13; ++k) {
      const int i = 13 * (blocco - 1) + k;
      const std::int16_t carta = st.mazzo[i];
      ritardo(g, 0.03F);
      if (posto == 1) {
        dipingi(g, Archivio::carta, faccia(carta), p.carta_mano(k, false));
        dipingi_tallone(st.mazzo[i + 1]);
        suona(g);
      } else {
        suona(g);
        if (posto == 3) {
          dipingi(g, Archivio::dorsov, dorso(carta), p.dorso_compagno(k));
        } else {
          dipingi(g, Archivio::dorsoo, dorso(carta), p.dorso_fianco(posto, k));
        }
        dipingi_tallone(st.mazzo[i + 1]);
      }
      st.carte[posto][k] = carta;
      const std::size_t f = static_cast<std::size_t>(faccia(carta));
      if (f >= 1 && f <= LUNGHEZZA_SCHEMA) st.schema[posto][f - 1] = '*';
    }
    // A pause after every block, but none after the last unless seat 4 got it.
    if (blocco < 4 || posto == 4) ritardo(g, 0.1F);
  }

  st.mazzo_dato = st.mazzo;
  Set_Write(g);
  st.npozzo = 1;
  st.pozzo[1] = st.mazzo[53];
  st.cima_tallone = 54;
  dipingi(g, Archivio::carta, faccia(st.pozzo[1]), p.pozzo());
  dipingi_tallone(st.mazzo[54]);
  st.mano_in_corso = true;
  ritardo(g, 0.01F);
}

}  // namespace gavorello
