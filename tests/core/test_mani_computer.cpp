#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/carte.h"
#include "engine/casuale.h"
#include "engine/controlli.h"
#include "engine/serie.h"
#include "players/decisioni.h"
#include "players/turno_computer.h"
#include "support/tavolo_di_prova.h"

namespace gavorello {
namespace {

constexpr std::uint64_t MANI = 300;
constexpr int MAX_TURNI = 600;

// Whole hands from shuffled deals, played by the three computer seats (the
// user's seat keeps its 13 cards and passes): after every turn each card is in
// one place, no fixed size was passed and the seat's pattern matches its hand.
TEST(ManiDeiComputer, OgniTurnoLasciaIlTavoloIntegro) {
  for (std::uint64_t lettura = 1; lettura <= MANI; ++lettura) {
    SCOPED_TRACE("mazzo " + std::to_string(lettura));
    TavoloDiProva t({400, 300, 60, 94.25F, 3});
    CasualeStandard rng(orologio_fisso({lettura}));
    Gioco g(t.st, t.tk, rng, t.muto_onda, t.muto_sequencer, t.cartella.percorso());
    StatoTavolo& st = t.st;
    st.fattore_velocita = 1.5F;
    t.tk.limite_inattivita_ms = std::numeric_limits<std::int64_t>::max() / 2;
    Mescola(st, rng);
    for (std::uint8_t s = 1; s <= POSTI; ++s) {
      st.ncarte[s] = 13;
      for (int k = 1; k <= 13; ++k) st.carte[s][k] = st.mazzo[13 * (s - 1) + k];
      aggiorno_schema(st, s);
    }
    st.npozzo = 1;
    st.pozzo[1] = st.mazzo[53];
    st.cima_tallone = 54;

    std::uint8_t turno = 2;
    for (int giro = 1; giro <= MAX_TURNI; ++giro) {
      st.turno = turno;
      Gioco2(g, turno);
      const bool finita = st.ncarte[turno] == 0;
      ASSERT_EQ(verifica_tavolo(st, finita), "") << "turn " << giro;
      ASSERT_EQ(accessi_fuori_limite(), 0U) << "turn " << giro;
      const std::string schema = st.schema[turno];
      aggiorno_schema(st, turno);
      ASSERT_EQ(schema, st.schema[turno]) << "turn " << giro;
      if (finita) break;
      turno = turno == POSTI ? 2 : static_cast<std::uint8_t>(turno + 1);
    }
  }
}

}  // namespace
}  // namespace gavorello
