#include "window/righe.h"

#include <utility>

#include "engine/gioco.h"
#include "window/strati.h"

namespace gavorello {

void calo_carte(Gioco& g, std::uint8_t trn) {
  dimentica_righe_vuote(g.st);
  switch (trn) {
    case 1:
    case 3: ridipingi_striscia(g, trn); break;
    case 2: ridipingi_strato(g, Strato::colonna2); break;
    case 4: ridipingi_strato(g, Strato::colonna4); break;
    default: break;
  }
}

// The computer hands turn face up where their backs lay: each seat's backs are
// cleared first, so no back stays beside the faces.
void scopro_carte(Gioco& g) {
  g.st.mano_scoperta = true;
  for (const auto& [posto, strato] : {std::pair{2, Strato::dorsi2}, {3, Strato::dorsi3}, {4, Strato::dorsi4}}) {
    if (g.st.ncarte[posto] > 0) ridipingi_strato(g, strato);
  }
}

void dimentica_righe_vuote(StatoTavolo& st) {
  for (int posto = 1; posto <= POSTI; ++posto) {
    if (st.ntavolo[posto] == 0) st.ultima_carta_dipinta[posto] = 0;
  }
}

}  // namespace gavorello
