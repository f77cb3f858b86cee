#include "engine/regole.h"

#include "engine/stato.h"

namespace gavorello {

// Not written yet: every lay is refused.
void ord_crescente_calata(StatoTavolo&, std::uint8_t) {}
void attacco_poker(StatoTavolo& st, std::uint8_t) { st.esito_calata = FALSO; }
void attacco_scala(StatoTavolo& st, std::uint8_t) { st.esito_calata = FALSO; }
int somma_semi(const StatoTavolo&) { return 0; }
int somma_valori(const StatoTavolo&) { return 0; }
void controllo_calata(StatoTavolo& st, std::uint8_t, float) { st.esito_calata = FALSO; }
void fusione_scale(StatoTavolo&, std::uint8_t) {}

}  // namespace gavorello
