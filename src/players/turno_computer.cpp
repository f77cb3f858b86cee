#include "players/turno_computer.h"

#include "engine/ciclo.h"
#include "engine/gioco.h"
#include "engine/operazioni.h"
#include "players/decisioni.h"
#include "window/pittura.h"
#include "window/righe.h"
#include "window/toolkit.h"

namespace gavorello {

namespace {

enum class Fase { prova_pozzo, attacca_proprie, attacca_compagno, verifica_pescata, pesca_tallone, scarto, fine_turno };

}  // namespace

void Gioco2(Gioco& g, std::uint8_t trn) {
  if (trn < 2 || trn > POSTI) return;
  StatoTavolo& st = g.st;
  g.tk.imposta_puntatore(Puntatore::clessidra);
  const std::uint8_t compagno = compagno_di(trn);
  ritardo(g, 0.1F);
  st.fonte_pescata = 0;
  st.pescato = FALSO;
  st.schema_iniziale = st.schema[trn];

  Fase fase = Fase::prova_pozzo;
  // A seat of three cards or fewer never lays a new meld.
  if (st.ncarte[trn] >= 4) decido_calata(g, trn);
  if (st.fonte_pescata != 0) {
    // The meld's card was the turn's draw: no trial card, no stock draw.
    st.pescato = VERO;
    ridisegno_dorsi(g, trn);
    calo_carte(g, trn);
    fase = Fase::attacca_proprie;
  }

  for (;;) {
    // Every phase starts from a compact hand and a pattern that matches it.
    aggiorno_schema(st, trn);
    switch (fase) {
      case Fase::prova_pozzo:
        // The pile keeps the card: it joins the hand on trial, as its last position.
        st.pescato = FALSO;
        st.ncarte[trn] = static_cast<std::uint8_t>(st.ncarte[trn] + 1);
        st.carte[trn][st.ncarte[trn]] = st.pozzo[st.npozzo];
        ritardo(g, 0.2F);
        fase = Fase::attacca_proprie;
        break;
      case Fase::attacca_proprie:
        Provo_Attacco(g, trn, trn);
        ritardo(g, 0.2F);
        fase = Fase::attacca_compagno;
        break;
      case Fase::attacca_compagno:
        Provo_Attacco(g, trn, compagno);
        ritardo(g, 0.2F);
        fase = Fase::verifica_pescata;
        break;
      case Fase::verifica_pescata:
        if (st.pescato == FALSO) {
          fase = Fase::pesca_tallone;
          break;
        }
        // A seat that has laid or attached its last card has nothing to discard.
        if (st.ncarte[trn] > 0) scarto_carta(g, trn);
        fase = Fase::fine_turno;
        break;
      case Fase::pesca_tallone:
        // The trial card leaves the hand (it is still the pile's top).
        if (st.ncarte[trn] > 0) st.ncarte[trn] = static_cast<std::uint8_t>(st.ncarte[trn] - 1);
        pesco_carta(g, trn, FONTE_TALLONE);
        st.pescato = VERO;
        fase = Fase::scarto;
        break;
      case Fase::scarto:
        ridisegno_dorsi(g, trn);
        if (st.ncarte[trn] > 0) scarto_carta(g, trn);
        fase = Fase::fine_turno;
        break;
      case Fase::fine_turno:
        ridisegno_dorsi(g, trn);
        ritardo(g, 0.2F);
        if (st.npozzo == MAX_POZZO) Rimescola(g);
        return;
    }
  }
}

}  // namespace gavorello
