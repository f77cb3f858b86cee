/*
 * Checks that verifica_tavolo names each kind of broken table. Each case starts a game in
 * progress, lays a three-card meld in seat 2's row, lets its own damage act on the table, then
 * looks for a fragment of the returned message, or for an empty one on a sound table. The
 * finished-hand flag goes straight to the check: a pile and stock one card short are reported
 * mid-hand but accepted once the hand is finished.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/controlli.h"
#include "support/partita_di_prova.h"

namespace gavorello {
namespace {

struct CasoControllo {
  const char* nome;
  // Runs after the setup, so it may overwrite any hand, row or count; the sound case does nothing.
  std::function<void(PartitaDiProva&)> guasto;
  bool mano_finita;
  const char* atteso;  // part of the message; "" for a sound table
  friend void PrintTo(const CasoControllo& c, std::ostream* os) { *os << c.nome; }
};

class Controlli : public ::testing::TestWithParam<CasoControllo> {};

TEST_P(Controlli, TrovaCioCheNonVa) {
  const CasoControllo& c = GetParam();
  PartitaDiProva p;
  p.in_gioco();
  // Gives the row cases a closed meld in seat 2's row to break, by shortening its count or adding
  // a separator.
  p.metti_in_riga(2, {14, 15, 16});
  c.guasto(p);
  const std::string errore = verifica_tavolo(p.st, c.mano_finita);
  // An empty expectation demands no message at all, not merely one that contains "".
  if (*c.atteso == '\0') {
    EXPECT_EQ(errore, "");
  } else {
    // Streaming the message shows what the check actually reported when the fragment is absent.
    EXPECT_NE(errore.find(c.atteso), std::string::npos) << errore;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tavoli, Controlli,
    ::testing::Values(
        CasoControllo{"sano", [](PartitaDiProva&) {}, false, ""},
        CasoControllo{"carta_doppia", [](PartitaDiProva& p) { p.st.carte[1][1] = p.st.carte[1][2]; }, false,
                      "card 2 is in more than one place"},
        CasoControllo{"carta_persa", [](PartitaDiProva& p) { p.st.ncarte[4] = 12; }, true, "card 52 is in no place"},
        CasoControllo{"non_una_carta", [](PartitaDiProva& p) { p.st.carte[3][2] = 1001; }, false,
                      "hand 3 position 2 holds 1001"},
        CasoControllo{"mano_troppo_lunga", [](PartitaDiProva& p) { p.st.ncarte[1] = 15; }, false, "hand 1 holds 15"},
        CasoControllo{"riga_senza_fine", [](PartitaDiProva& p) { p.st.ntavolo[2] = 3; }, true, "does not end a meld"},
        CasoControllo{"combinazione_vuota",
                      [](PartitaDiProva& p) {
                        // The meld laid above ends with its separator at position 4, so another
                        // separator at 5 closes a meld with no cards.
                        p.st.tavolo[2][5] = FINE_COMBINAZIONE;
                        p.st.ntavolo[2] = 5;
                      },
                      false, "empty meld"},
        CasoControllo{"pozzo_e_tallone_corti",
                      [](PartitaDiProva& p) {
                        // Seat 1 draws without discarding: 51 left between pile and stock.
                        p.st.carte[1][14] = p.st.mazzo[p.st.cima_tallone++];
                        p.st.ncarte[1] = 14;
                      },
                      false, "not 52"},
        CasoControllo{"mano_finita_corta_va_bene",
                      [](PartitaDiProva& p) {
                        // The same unbalanced draw as the case above, now with the hand marked
                        // finished.
                        p.st.carte[1][14] = p.st.mazzo[p.st.cima_tallone++];
                        p.st.ncarte[1] = 14;
                      },
                      true, ""},
        CasoControllo{"tallone_vuoto_a_104",
                      [](PartitaDiProva& p) {
                        // The last stock card drawn: cima_tallone stays on 104.
                        for (int i = 2; i <= 51; ++i) p.st.pozzo[i] = static_cast<std::int16_t>(52 + i);
                        p.st.npozzo = 51;
                        p.st.carte[1][14] = 104;
                        p.st.ncarte[1] = 14;
                        p.st.cima_tallone = 104;
                      },
                      true, ""}),
    [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace gavorello
