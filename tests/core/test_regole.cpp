#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/regole.h"
#include "engine/serie.h"
#include "engine/stato.h"

namespace gavorello {
namespace {

// --- Cards and rows by name ------------------------------------------------------------------------
// A card is its value (A 2 .. 10 J Q K) and suit (H D C S); a trailing ' takes the
// copy of the second deck. "|" is the separator that closes a meld.

const std::string kValori[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
const std::string kSemi = "HDCS";

std::int16_t codice(const std::string& nome) {
  std::string n = nome;
  int mazzo = 0;
  if (!n.empty() && n.back() == '\'') {
    mazzo = CARTE_PER_MAZZO;
    n.pop_back();
  }
  const auto seme = kSemi.find(n.back());
  n.pop_back();
  const auto valore = std::find(std::begin(kValori), std::end(kValori), n) - std::begin(kValori);
  EXPECT_TRUE(seme != std::string::npos && valore >= 1 && valore <= 13) << "carta illeggibile: " << nome;
  return static_cast<std::int16_t>(static_cast<int>(seme) * 13 + static_cast<int>(valore) + mazzo);
}

std::string nome(int c) {
  if (c == FINE_COMBINAZIONE) return "|";
  if (c < 1 || c > CARTE_MAZZO) return "?" + std::to_string(c);
  const int f = c > CARTE_PER_MAZZO ? c - CARTE_PER_MAZZO : c;
  return kValori[(f - 1) % 13 + 1] + kSemi[static_cast<std::size_t>((f - 1) / 13)] + (c > CARTE_PER_MAZZO ? "'" : "");
}

std::vector<std::int16_t> codici(const std::string& testo) {
  std::vector<std::int16_t> v;
  std::istringstream in(testo);
  for (std::string t; in >> t;) v.push_back(t == "|" ? FINE_COMBINAZIONE : codice(t));
  return v;
}

// Values da..a of one suit, in order, as names.
std::string scala(char seme, int da, int a, bool secondo_mazzo = false) {
  std::string s;
  for (int v = da; v <= a; ++v) s += kValori[v] + seme + (secondo_mazzo ? "' " : " ");
  return s;
}

void metti_riga(StatoTavolo& st, std::uint8_t trn, const std::vector<std::int16_t>& v) {
  st.ntavolo[trn] = static_cast<std::uint8_t>(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) st.tavolo[trn][static_cast<int>(i) + 1] = v[i];
}

std::string riga(const StatoTavolo& st, std::uint8_t trn) {
  std::string s;
  for (int p = 1; p <= st.ntavolo[trn]; ++p) s += (p > 1 ? " " : "") + nome(st.tavolo[trn][p]);
  return s;
}

// The row as the check receives it: the existing melds, then the new cards closed by a separator.
std::string con_aggiunta(const std::string& esistente, const std::string& nuove) {
  return esistente + (esistente.empty() ? "" : " ") + nuove + " |";
}

// Position of the last card of meld number `k` (from 1).
std::int16_t ultima_di(const std::vector<std::int16_t>& v, int k) {
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i] == FINE_COMBINAZIONE && --k == 0) return static_cast<std::int16_t>(i);
  return 0;
}

class Regole : public ::testing::Test {
 protected:
  void SetUp() override { accessi_fuori_limite() = 0; }
  void TearDown() override { EXPECT_EQ(accessi_fuori_limite(), 0U); }
  StatoTavolo st;
};

TEST(NomiDelleCarte, CodiciDelleDueCopie) {
  EXPECT_EQ(codice("AH"), 1);
  EXPECT_EQ(codice("7C"), 33);
  EXPECT_EQ(codice("KS"), 52);
  EXPECT_EQ(codice("10D'"), 75);
  for (int c = 1; c <= CARTE_MAZZO; ++c) EXPECT_EQ(codice(nome(c)), c);
}

// --- Attaching one card ----------------------------------------------------------------------------

enum class Regola { poker, scala };

struct CasoAttacco {
  const char* nome;
  std::string righe;  // the row before the card is appended
  int bersaglio;      // number of the target meld
  const char* carta;
  Regola regola;
  bool presa;
  Flag esito;             // starting from true: a refusal may leave it so
  std::string dopo;       // the row when the card is taken, before any ordering
  std::string ordinata;   // the same row after one ordering
  friend void PrintTo(const CasoAttacco& c, std::ostream* os) { *os << c.nome; }
};

class Attacco : public Regole, public ::testing::WithParamInterface<CasoAttacco> {};

TEST_P(Attacco, PrendeORifiutaLaCarta) {
  const CasoAttacco& c = GetParam();
  const auto prima = codici(con_aggiunta(c.righe, c.carta));
  metti_riga(st, 2, prima);
  st.pos_ultima = ultima_di(prima, c.bersaglio);
  st.esito_calata = VERO;
  if (c.regola == Regola::poker)
    attacco_poker(st, 2);
  else
    attacco_scala(st, 2);

  EXPECT_EQ(st.esito_calata, c.esito);
  if (!c.presa) {
    EXPECT_EQ(riga(st, 2), con_aggiunta(c.righe, c.carta));  // the caller takes the card back
    return;
  }
  EXPECT_EQ(riga(st, 2), c.dopo);
  ord_crescente_calata(st, 2);
  EXPECT_EQ(riga(st, 2), c.ordinata);
}

const std::string kQuattordici = scala('H', 1, 13) + "AH'";

INSTANTIATE_TEST_SUITE_P(
    Casi, Attacco,
    ::testing::Values(
        CasoAttacco{"tris_prende_il_seme_mancante", "7H 7D 7C |", 1, "7S", Regola::poker, true, VERO,
                    "7H 7D 7S 7C |", "7D 7S 7C 7H |"},
        CasoAttacco{"tris_rifiuta_il_seme_che_ha", "7H 7D 7C |", 1, "7H'", Regola::poker, false, VERO, "", ""},
        CasoAttacco{"tris_rifiuta_un_altro_valore", "7H 7D 7C |", 1, "8S", Regola::poker, false, FALSO, "", ""},
        CasoAttacco{"poker_rifiuta_tutto", "7H 7D 7C 7S |", 1, "7H'", Regola::poker, false, VERO, "", ""},
        CasoAttacco{"poker_rifiuta_anche_un_altro_valore", "7H 7D 7C 7S |", 1, "8S", Regola::poker, false, VERO, "",
                    ""},
        CasoAttacco{"tris_seguito_da_altre_combinazioni", "8H 8D 8S | 5C 6C 7C |", 1, "8C'", Regola::poker, true,
                    VERO, "8H 8D 8C' 8S | 5C 6C 7C |", "8D 8C' 8S 8H | 5C 6C 7C |"},
        CasoAttacco{"scala_in_cima", "5C 6C 7C |", 1, "8C", Regola::scala, true, VERO, "5C 6C 8C 7C |",
                    "5C 6C 7C 8C |"},
        CasoAttacco{"scala_in_fondo", "5C 6C 7C |", 1, "4C", Regola::scala, true, VERO, "5C 6C 4C 7C |",
                    "4C 5C 6C 7C |"},
        CasoAttacco{"scala_rifiuta_un_buco", "5C 6C 7C |", 1, "9C", Regola::scala, false, FALSO, "", ""},
        CasoAttacco{"asso_dopo_il_re", "JD QD KD |", 1, "AD", Regola::scala, true, VERO, "JD QD AD KD |",
                    "JD QD KD AD |"},
        CasoAttacco{"re_prima_dell_asso", "AD 2D 3D |", 1, "KD", Regola::scala, true, VERO, "AD 2D KD 3D |",
                    "KD AD 2D 3D |"},
        CasoAttacco{"scala_seguita_da_altre_combinazioni", "5C 6C 7C | 9H 9D 9S | 2S 3S 4S |", 1, "4C'",
                    Regola::scala, true, VERO, "5C 6C 4C' 7C | 9H 9D 9S | 2S 3S 4S |",
                    "4C' 5C 6C 7C | 9D 9S 9H | 2S 3S 4S |"},
        CasoAttacco{"quattordici_prendono_un_due", kQuattordici + " | 5S 6S 7S |", 1, "2H'", Regola::scala, true,
                    VERO, scala('H', 1, 13) + "2H' AH' | 5S 6S 7S |",
                    "AH' 2H 2H' " + scala('H', 3, 13) + "AH | 5S 6S 7S |"},
        CasoAttacco{"quattordici_prendono_un_re", kQuattordici + " |", 1, "KH'", Regola::scala, true, VERO,
                    scala('H', 1, 13) + "KH' AH' |", "AH' " + scala('H', 2, 13) + "KH' AH |"}),
    [](const auto& i) { return std::string(i.param.nome); });

// An attach asked in a form the rules do not know: nothing moves, and it is refused.
struct CasoMalformato {
  const char* nome;
  std::string righe;
  std::int16_t pos_ultima;
  friend void PrintTo(const CasoMalformato& c, std::ostream* os) { *os << c.nome; }
};

class AttaccoMalformato : public Regole, public ::testing::WithParamInterface<CasoMalformato> {};

TEST_P(AttaccoMalformato, NonToccaLaRiga) {
  const CasoMalformato& c = GetParam();
  for (const Regola r : {Regola::poker, Regola::scala}) {
    SCOPED_TRACE(r == Regola::poker ? "poker" : "scala");
    metti_riga(st, 1, codici(c.righe));
    st.pos_ultima = c.pos_ultima;
    st.esito_calata = VERO;
    if (r == Regola::poker)
      attacco_poker(st, 1);
    else
      attacco_scala(st, 1);
    EXPECT_EQ(st.esito_calata, FALSO);
    EXPECT_EQ(riga(st, 1), c.righe);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casi, AttaccoMalformato,
    ::testing::Values(CasoMalformato{"pos_ultima_zero", "7H 7D 7C | 7S |", 0},
                      CasoMalformato{"pos_ultima_negativa", "7H 7D 7C | 7S |", -4},
                      CasoMalformato{"pos_ultima_su_un_separatore", "7H 7D 7C | 7S |", 4},
                      CasoMalformato{"pos_ultima_a_meta_combinazione", "7H 7D 7C | 7S |", 2},
                      CasoMalformato{"pos_ultima_sulla_carta_stessa", "7H 7D 7C | 7S |", 5},
                      CasoMalformato{"pos_ultima_oltre_la_riga", "7H 7D 7C | 7S |", 31},
                      CasoMalformato{"riga_senza_carta_aggiunta", "7H 7D 7C | 5C 6C 7C |", 3},
                      CasoMalformato{"carta_sola_nella_riga", "7S |", 1}),
    [](const auto& i) { return std::string(i.param.nome); });

// --- Ordering a row --------------------------------------------------------------------------------

struct CasoOrdine {
  const char* nome;
  std::string prima;
  int volte;
  std::string dopo;
  friend void PrintTo(const CasoOrdine& c, std::ostream* os) { *os << c.nome; }
};

class Ordine : public Regole, public ::testing::WithParamInterface<CasoOrdine> {};

TEST_P(Ordine, OrdinaOgniCombinazioneAlSuoPosto) {
  const CasoOrdine& c = GetParam();
  const auto v = codici(c.prima);
  metti_riga(st, 4, v);
  for (int i = 0; i < c.volte; ++i) ord_crescente_calata(st, 4);
  EXPECT_EQ(riga(st, 4), c.dopo);
  EXPECT_EQ(st.ntavolo[4], v.size());
}

const std::string kDueAssi = scala('H', 1, 13) + "AH' |";

INSTANTIATE_TEST_SUITE_P(
    Casi, Ordine,
    ::testing::Values(
        CasoOrdine{"tris_una_volta", "5H 5S 5D |", 1, "5S 5D 5H |"},
        CasoOrdine{"tris_due_volte", "5H 5S 5D |", 2, "5D 5H 5S |"},
        CasoOrdine{"tris_torna_com_era_dopo_tre", "5H 5S 5D |", 3, "5H 5S 5D |"},
        CasoOrdine{"due_assi_si_scambiano", kDueAssi, 1, "AH' " + scala('H', 2, 13) + "AH |"},
        CasoOrdine{"due_assi_tornano_dopo_due", kDueAssi, 2, kDueAssi},
        CasoOrdine{"tredici_valori_in_disordine", "7S KS AS 5S 2S QS 3S 10S 4S JS 6S 9S 8S |", 1,
                   scala('S', 1, 13) + "|"},
        CasoOrdine{"donna_re_asso_resta", "QD KD AD |", 1, "QD KD AD |"},
        CasoOrdine{"re_asso_due_resta", "KD AD 2D |", 1, "KD AD 2D |"},
        CasoOrdine{"asso_donna_re", "AD QD KD |", 1, "QD KD AD |"},
        CasoOrdine{"asso_due_donna_re", "AD 2D QD KD |", 1, "QD KD AD 2D |"},
        CasoOrdine{"asso_due_tre_resta", "AD 2D 3D |", 1, "AD 2D 3D |"},
        CasoOrdine{"riga_vuota", "", 1, ""},
        CasoOrdine{"ogni_combinazione_per_se", "AD QD KD | 9H 9S 9C | 3S 2S 4S |", 1,
                   "QD KD AD | 9S 9C 9H | 2S 3S 4S |"},
        // One meld filling a whole row: longer than any two decks' run, still ordered in place.
        CasoOrdine{"combinazione_lunga_quanto_la_riga", scala('H', 1, 13) + scala('H', 1, 13, true) + "AS 2S 3S |", 1,
                   "AH' AS 2H 2H' 2S 3H 3H' 3S 4H 4H' 5H 5H' 6H 6H' 7H 7H' 8H 8H' 9H 9H' 10H 10H' JH JH' QH QH' KH "
                   "KH' AH |"}),
    [](const auto& i) { return std::string(i.param.nome); });

// --- The user's new meld ---------------------------------------------------------------------------

struct CasoCalata {
  const char* nome;
  std::uint8_t posto;
  std::string righe;  // what the row held before
  const char* nuove;  // the cards laid, in hand order
  bool accettata;
  std::string dopo;   // the row as the check leaves it
  friend void PrintTo(const CasoCalata& c, std::ostream* os) { *os << c.nome; }
};

class Calata : public Regole, public ::testing::WithParamInterface<CasoCalata> {};

TEST_P(Calata, ControllaOrdinaEUnisce) {
  const CasoCalata& c = GetParam();
  metti_riga(st, c.posto, codici(con_aggiunta(c.righe, c.nuove)));
  st.nselezionate = static_cast<std::int16_t>(codici(c.nuove).size());
  st.esito_calata = VERO;
  controllo_calata(st, c.posto, 0.0F);
  EXPECT_EQ(st.esito_calata, c.accettata ? VERO : FALSO);
  EXPECT_EQ(riga(st, c.posto), c.dopo);
}

const std::string kQuindici = "AH 2H 2H' " + scala('H', 3, 13) + "AH' |";
const std::string kSedici = "AH 2H 2H' 3H 3H' " + scala('H', 4, 13) + "AH' |";

INSTANTIATE_TEST_SUITE_P(
    Casi, Calata,
    ::testing::Values(
        CasoCalata{"tris", 1, "", "5H 5S 5D", true, "5S 5D 5H |"},
        CasoCalata{"tris_con_due_cuori", 1, "", "5H 5H' 5S", false, "5H' 5S 5H |"},
        CasoCalata{"set_di_cinque", 1, "", "5H 5D 5C 5S 5H'", false, "5D 5C 5S 5H' 5H |"},
        CasoCalata{"scala_e_tris_in_una", 1, "", "KH KS QH 2S AS", false, "QH KH KS AS 2S |"},
        CasoCalata{"scala_e_tris_in_altro_ordine", 1, "", "KS KH QH 2S AS", false, "QH KS KH AS 2S |"},
        CasoCalata{"donna_re_asso", 1, "", "AC QC KC", true, "QC KC AC |"},
        CasoCalata{"re_asso_due", 1, "", "2C KC AC", true, "KC AC 2C |"},
        CasoCalata{"asso_due_quattro", 1, "", "AC 2C 4C", false, "4C AC 2C |"},
        CasoCalata{"semi_diversi_in_fila", 1, "", "5H 6H 7D", false, "5H 6H 7D |"},
        CasoCalata{"due_carte", 3, "5C 6C 7C |", "8C 9C", false, "5C 6C 7C | 8C 9C |"},
        CasoCalata{"rifiutata_lascia_le_altre_ordinate", 1, "5H 5S 5D |", "AC 2C 4C", false,
                   "5S 5D 5H | 4C AC 2C |"},
        CasoCalata{"unisce_la_seguente", 1, scala('H', 1, 6) + "|", "7H 8H 9H 10H JH QH KH", true,
                   scala('H', 1, 13) + "|"},
        CasoCalata{"unisce_la_precedente", 1, "5C 6C 7C |", "2C 3C 4C", true, "5C 6C 7C 2C 3C 4C |"},
        CasoCalata{"unisce_le_scale_del_compagno", 3, "2S 3S 4S | 5S 6S 7S | 8S 9S 10S |", "9H 9D 9C", true,
                   scala('S', 2, 10) + "| 9D 9C 9H |"},
        CasoCalata{"sedici_carte", 1, scala('H', 1, 13) + "|", "AH' 2H' 3H'", true,
                   scala('H', 1, 13) + "AH' 2H' 3H' |"},
        CasoCalata{"tris_e_scala_non_si_uniscono", 1, "5H 5D 5C |", "6H 7H 8H", true,
                   "5D 5C 5H | 6H 7H 8H |"},
        CasoCalata{"scala_e_tris_non_si_uniscono", 1, "6H 7H 8H |", "9C 9H 9D", true, "6H 7H 8H | 9H 9D 9C |"},
        CasoCalata{"semi_diversi_non_si_uniscono", 1, "5H 6H 7H |", "8D 9D 10D", true, "5H 6H 7H | 8D 9D 10D |"},
        // Runs grown past fourteen cards hold a value twice; they do not shut the row.
        CasoCalata{"dopo_una_scala_di_quindici", 3, kQuindici, "5S 6S 7S", true,
                   "AH' 2H 2H' " + scala('H', 3, 13) + "AH | 5S 6S 7S |"},
        CasoCalata{"dopo_una_scala_di_sedici", 1, kSedici, "9C 9D 9S", true,
                   "AH' 2H 2H' 3H 3H' " + scala('H', 4, 13) + "AH | 9D 9S 9C |"},
        CasoCalata{"una_nuova_sbagliata_dopo_la_lunga", 1, kQuindici, "5S 5S' 6S", false,
                   "AH' 2H 2H' " + scala('H', 3, 13) + "AH | 5S' 6S 5S |"}),
    [](const auto& i) { return std::string(i.param.nome); });

// --- The user's attach: which meld the press names -------------------------------------------------

constexpr float kCx = 400.0F;
constexpr float kW = 60.0F;
constexpr float kX0 = kCx - 110.0F;
constexpr float kS = kW / 5.0F;

struct CasoAttaccoUtente {
  const char* nome;
  std::uint8_t posto;
  std::string righe;
  const char* carta;
  float bande;  // the press, in steps of W / 5 from the row's left edge
  bool accettato;
  std::string dopo;  // the row as the check leaves it when the card is taken
  friend void PrintTo(const CasoAttaccoUtente& c, std::ostream* os) { *os << c.nome; }
};

class AttaccoUtente : public Regole, public ::testing::WithParamInterface<CasoAttaccoUtente> {};

TEST_P(AttaccoUtente, TrovaLaCombinazioneEApplicaLaRegola) {
  const CasoAttaccoUtente& c = GetParam();
  st.centro_x = kCx;
  st.larghezza_carta = kW;
  const std::string prima = con_aggiunta(c.righe, c.carta);
  metti_riga(st, c.posto, codici(prima));
  st.nselezionate = 1;
  // Left by an earlier attach: the first card of this row's first meld would take
  // many of these cards, so a check that used it would show.
  st.pos_ultima = 3;
  st.esito_calata = VERO;
  controllo_calata(st, c.posto, kX0 + c.bande * kS);
  EXPECT_EQ(st.esito_calata, c.accettato ? VERO : FALSO);
  EXPECT_EQ(riga(st, c.posto), c.accettato ? c.dopo : prima);
}

const std::string kTreCombinazioni = "5C 6C 7C | 8H 8D 8S | JD QD KD |";

// The row is painted a step of W / 5 per position: position c from (c - 1)
// steps, a whole card (5 steps) wide, each card over the one before. In
// kTreCombinazioni the melds hold positions 1-3, 5-7 and 9-11; the last card
// reaches step 15.
INSTANTIATE_TEST_SUITE_P(
    Casi, AttaccoUtente,
    ::testing::Values(
        CasoAttaccoUtente{"prima_carta_della_prima", 1, kTreCombinazioni, "8C", 0.5F, true,
                          "5C 6C 7C 8C | 8S 8H 8D | JD QD KD |"},
        CasoAttaccoUtente{"ultima_della_prima_sotto_la_seconda", 1, kTreCombinazioni, "4C", 3.5F, true,
                          "4C 5C 6C 7C | 8S 8H 8D | JD QD KD |"},
        CasoAttaccoUtente{"prima_carta_della_seconda", 1, kTreCombinazioni, "8C", 4.5F, true,
                          "5C 6C 7C | 8H 8D 8C 8S | JD QD KD |"},
        CasoAttaccoUtente{"carta_di_mezzo_della_seconda", 1, kTreCombinazioni, "8C", 5.5F, true,
                          "5C 6C 7C | 8H 8D 8C 8S | JD QD KD |"},
        CasoAttaccoUtente{"ultima_carta_della_seconda", 1, kTreCombinazioni, "8C", 7.5F, true,
                          "5C 6C 7C | 8H 8D 8C 8S | JD QD KD |"},
        CasoAttaccoUtente{"prima_carta_della_terza", 1, kTreCombinazioni, "10D", 8.5F, true,
                          "5C 6C 7C | 8S 8H 8D | 10D JD QD KD |"},
        CasoAttaccoUtente{"carta_di_mezzo_della_terza", 1, kTreCombinazioni, "AD", 9.5F, true,
                          "5C 6C 7C | 8S 8H 8D | JD QD KD AD |"},
        CasoAttaccoUtente{"ultima_carta_intera", 3, kTreCombinazioni, "AD", 14.5F, true,
                          "5C 6C 7C | 8S 8H 8D | JD QD KD AD |"},
        CasoAttaccoUtente{"sulla_terza_un_fiori", 1, kTreCombinazioni, "8C", 8.5F, false, ""},
        // Exactly on a card's left edge the press lies on the card below it.
        CasoAttaccoUtente{"bordo_sinistro_della_seconda", 1, kTreCombinazioni, "8C", 4.0F, true,
                          "5C 6C 7C 8C | 8S 8H 8D | JD QD KD |"},
        CasoAttaccoUtente{"bordo_sinistro_della_riga", 1, kTreCombinazioni, "8C", 0.0F, false, ""},
        CasoAttaccoUtente{"a_sinistra_della_riga", 1, kTreCombinazioni, "8C", -3.0F, false, ""},
        CasoAttaccoUtente{"bordo_destro_dell_ultima", 1, kTreCombinazioni, "AD", 15.0F, false, ""},
        CasoAttaccoUtente{"oltre_l_ultima_carta", 1, kTreCombinazioni, "AD", 15.5F, false, ""},
        CasoAttaccoUtente{"dove_andra_la_carta_aggiunta", 1, kTreCombinazioni, "AD", 17.5F, false, ""},
        CasoAttaccoUtente{"picche_su_scala_di_quadri", 1, "5D 6D 7D |", "7S", 2.0F, false, ""},
        CasoAttaccoUtente{"quadri_su_scala_di_quadri", 1, "5D 6D 7D |", "8D", 2.0F, true, "5D 6D 7D 8D |"},
        CasoAttaccoUtente{"seme_mancante_al_tris", 3, "7H 7D 7C |", "7S", 2.0F, true, "7H 7D 7S 7C |"},
        CasoAttaccoUtente{"nulla_al_poker", 3, "7H 7D 7C 7S |", "7H'", 2.0F, false, ""},
        CasoAttaccoUtente{"unisce_la_scala_vicina", 3, "2S 3S 4S | 6S 7S 8S |", "5S", 2.5F, true,
                          scala('S', 2, 8) + "|"},
        // The fifteenth card: taken, but the run now holds a value twice and joins nothing.
        CasoAttaccoUtente{"quindicesima_carta_non_unisce", 3, kQuattordici + " | 2H' 3H' 4H' |", "KH'", 8.0F, true,
                          scala('H', 1, 13) + "KH' AH' | 2H' 3H' 4H' |"},
        // A row of 29 positions still takes a card; the spare position holds the
        // appended card's separator while the attach works.
        CasoAttaccoUtente{"riga_di_ventinove_posizioni", 1,
                          scala('H', 1, 13) + "| 2D 3D 4D 5D | 6C 7C 8C 9C 10C | QS QH QD |", "QC", 26.5F, true,
                          scala('H', 1, 13) + "| 2D 3D 4D 5D | 6C 7C 8C 9C 10C | QS QH QC QD |"},
        CasoAttaccoUtente{"riga_senza_combinazioni", 1, "", "5H", 3.0F, false, ""}),
    [](const auto& i) { return std::string(i.param.nome); });

// --- Robustness: whatever the row holds and wherever the press falls -------------------------------

std::vector<std::int16_t> carte_di(const StatoTavolo& st, std::uint8_t trn) {
  std::vector<std::int16_t> v;
  for (int p = 1; p <= st.ntavolo[trn]; ++p)
    if (st.tavolo[trn][p] != FINE_COMBINAZIONE) v.push_back(st.tavolo[trn][p]);
  std::sort(v.begin(), v.end());
  return v;
}

void riga_ben_formata(const StatoTavolo& st, std::uint8_t trn) {
  const int n = st.ntavolo[trn];
  ASSERT_LE(n, MAX_TAVOLO);
  ASSERT_GE(n, 2);
  EXPECT_EQ(st.tavolo[trn][n], FINE_COMBINAZIONE);
  EXPECT_NE(st.tavolo[trn][1], FINE_COMBINAZIONE);
  for (int p = 1; p < n; ++p) {
    const int c = st.tavolo[trn][p];
    EXPECT_TRUE(c == FINE_COMBINAZIONE || (c >= 1 && c <= CARTE_MAZZO)) << riga(st, trn);
    if (c == FINE_COMBINAZIONE) {
      EXPECT_NE(st.tavolo[trn][p + 1], FINE_COMBINAZIONE) << riga(st, trn);
    }
  }
}

TEST_F(Regole, NessunaCartaPersaConRigheEPressioniQualsiasi) {
  std::mt19937 gen(20261213);
  auto tra = [&gen](int a, int b) { return std::uniform_int_distribution<int>(a, b)(gen); };
  st.centro_x = kCx;
  st.larghezza_carta = kW;
  for (int giro = 0; giro < 4000; ++giro) {
    // Melds of any cards, short and long, then the user's cards appended.
    const int appese = tra(0, 3) == 0 ? tra(3, 6) : 1;
    std::vector<std::int16_t> v;
    while (true) {
      const int lung = tra(1, 8);
      if (static_cast<int>(v.size()) + lung + 1 + appese + 1 > MAX_TAVOLO) break;
      const int seme = tra(0, 3);
      int valore = tra(1, 13);
      const bool tris = tra(0, 2) == 0;
      for (int k = 0; k < lung; ++k) {
        const int s = tris ? tra(0, 3) : seme;
        v.push_back(static_cast<std::int16_t>(s * 13 + valore + 52 * tra(0, 1)));
        if (!tris) valore = valore % 13 + 1;
      }
      v.push_back(FINE_COMBINAZIONE);
      if (tra(0, 2) == 0) break;
    }
    for (int k = 0; k < appese; ++k) v.push_back(static_cast<std::int16_t>(tra(1, CARTE_MAZZO)));
    v.push_back(FINE_COMBINAZIONE);
    metti_riga(st, 1, v);
    const auto prima = carte_di(st, 1);
    const std::string testo = riga(st, 1);
    SCOPED_TRACE(testo);

    st.nselezionate = static_cast<std::int16_t>(appese);
    st.pos_ultima = static_cast<std::int16_t>(tra(-2, MAX_TAVOLO + 2));
    st.esito_calata = FALSO;
    switch (tra(0, 2)) {
      case 0:
        controllo_calata(st, 1, kX0 + static_cast<float>(tra(-20, 300)) * kS / 10.0F);
        break;
      case 1:
        attacco_poker(st, 1);
        break;
      default:
        attacco_scala(st, 1);
        break;
    }
    ASSERT_EQ(carte_di(st, 1), prima);
    riga_ben_formata(st, 1);
    if (st.esito_calata == FALSO && appese == 1) {
      EXPECT_EQ(riga(st, 1), testo);
    }
    ASSERT_EQ(accessi_fuori_limite(), 0U);
  }
}

// --- Sums over the user's hand ---------------------------------------------------------------------

TEST_F(Regole, SommeDellaManoDellUtente) {
  st.ncarte[1] = 3;
  st.carte[1][1] = codice("5H");
  st.carte[1][2] = static_cast<std::int16_t>(codice("10S'") + SEGNO_SELEZIONE);
  st.carte[1][3] = codice("KD");
  st.carte[1][5] = codice("2C");  // beyond the hand's count
  EXPECT_EQ(somma_semi(st), 1 + 4 + 2);
  EXPECT_EQ(somma_valori(st), 5 + 10 + 13 + 2);
}

}  // namespace
}  // namespace gavorello
