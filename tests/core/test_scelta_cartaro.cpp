// Choosing the dealer: one card per seat from the deck, the user clicking the
// deck for each, repeated on a tie for the highest value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/carte.h"
#include "engine/scelta_cartaro.h"
#include "engine/serie.h"
#include "support/banco.h"
#include "support/dispositivo_finto.h"

namespace gavorello {
namespace {

using Comandi = std::vector<std::string>;

const Controllo kNomiGiocatori{Nome::personalize_players};
const Controllo kContinua{Nome::menu_continue};
const Controllo kRipeti{Nome::menu_replay};

constexpr const char* kRichiesta = "Scelta cartaro - Clicca sul mazzo";

// Card codes: suit 1 hearts .. 4 spades, value 1 Ace .. 13 King; deck B adds 52.
constexpr std::int16_t carta(int seme, int valore) { return static_cast<std::int16_t>((seme - 1) * 13 + valore); }
constexpr std::int16_t mazzo_b(std::int16_t codice) { return static_cast<std::int16_t>(codice + 52); }

// What the table input does while the choice waits for the deck.
struct Clic {
  int indice;   // deck position taken
  int turno;    // seat receiving it
  bool nomi_abilitati;
  bool ripeti_abilitata;
};

struct Scelta {
  DispositivoFinto onda;
  DispositivoFinto sequencer;
  Banco b{onda, sequencer};
  std::vector<Clic> clic;

  Scelta() {
    accessi_fuori_limite() = 0;
    b.st.centro_x = 400;
    b.st.centro_y = 300;
    b.st.larghezza_carta = 60;
    b.st.altezza_carta = 94.25F;
    b.st.divisore_passo = 3;
    // One-letter side names: every name is one print.
    b.st.nomi[1] = "ANNA";
    b.st.nomi[2] = "B";
    b.st.nomi[3] = "CARLO";
    b.st.nomi[4] = "D";
    b.st.fruscio_attivo = 1;
    b.st.fattore_velocita = 0.5F;
    b.st.turno = 1;  // whatever the last game left: no name is highlighted while the choice waits
    for (int p = 1; p <= CARTE_MAZZO; ++p) b.st.mazzo[p] = static_cast<std::int16_t>(p);
  }

  void mazzo_inizia_con(const std::vector<std::int16_t>& codici) {
    for (std::size_t i = 0; i < codici.size(); ++i) b.st.mazzo[static_cast<int>(i) + 1] = codici[i];
  }

  bool attende_il_mazzo() const { return b.st.azione == ATTESA_MAZZO && b.st.carta_scelta == 0; }

  // The next n presses on the deck, each once the choice waits for it.
  void clicca_mazzo(int n) {
    for (int i = 0; i < n; ++i) {
      b.tk.evento(
          [this](GestoreEventi&) {
            StatoTavolo& st = b.st;
            clic.push_back(Clic{st.indice_scelta, st.turno, b.tk.abilitata(kNomiGiocatori), b.tk.abilitata(kRipeti)});
            st.carta_scelta = static_cast<std::uint8_t>(st.mazzo[st.indice_scelta]);
          },
          {.se = [this] { return attende_il_mazzo(); }});
    }
  }

  // The names panel confirmed: the drawing is cleared and the code stored;
  // with `e_una_carta`, a deck press comes in the same servicing.
  void conferma_nomi(bool e_una_carta = false) {
    b.tk.evento(
        [this, e_una_carta](GestoreEventi&) {
          b.tk.cancella();
          b.st.azione = NOMI_CONFERMATI;
          if (e_una_carta) b.st.carta_scelta = static_cast<std::uint8_t>(b.st.mazzo[b.st.indice_scelta]);
        },
        {.se = [this] { return attende_il_mazzo(); }});
  }

  std::vector<int> indici() const {
    std::vector<int> v;
    for (const Clic& c : clic) v.push_back(c.indice);
    return v;
  }

  std::vector<Disegno> stampe(const std::string& testo) const {
    std::vector<Disegno> v;
    for (const Disegno& d : b.tk.disegni_di(Disegno::Tipo::testo)) {
      if (d.testo == testo) v.push_back(d);
    }
    return v;
  }

  std::string suono(const char* nome) const {
    return "file " + (b.cartella.percorso() / "sounds" / (std::string(nome) + ".wav")).string();
  }
};

std::vector<int> da_uno_a(int n) {
  std::vector<int> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = i + 1;
  return v;
}

// --- Whole choices ----------------------------------------------------------------------

struct CasoScelta {
  const char* nome;
  std::vector<std::int16_t> carte;  // deck positions 1.., given to seats 2, 3, 4, 1, 2, ...
  int cartaro;
  int turno;
  friend void PrintTo(const CasoScelta& c, std::ostream* os) { *os << c.nome; }
};

class Estrazioni : public ::testing::TestWithParam<CasoScelta> {};

TEST_P(Estrazioni, IlValorePiuAltoDaLeCarteEIlPostoDopoGioca) {
  const CasoScelta& c = GetParam();
  Scelta s;
  s.mazzo_inizia_con(c.carte);
  const int n = static_cast<int>(c.carte.size());
  const int pareggi = n / 4 - 1;
  s.clicca_mazzo(n);
  Scelta_Cartaro(s.b.g);

  const StatoTavolo& st = s.b.st;
  EXPECT_EQ(st.cartaro, c.cartaro);
  EXPECT_EQ(st.turno, c.turno);
  EXPECT_EQ(st.azione, NESSUNA_AZIONE);
  EXPECT_TRUE(std::is_sorted(st.valori_scelta.begin() + 1, st.valori_scelta.end()));
  EXPECT_EQ(s.indici(), da_uno_a(n));  // each card the next deck position
  EXPECT_EQ(s.b.tk.messaggi, std::vector<std::string>(static_cast<std::size_t>(pareggi), "Ripeti, prego"));

  // The names can change until the first card is taken; the saved deal can never be chosen.
  ASSERT_FALSE(s.clic.empty());
  EXPECT_TRUE(s.clic.front().nomi_abilitati);
  EXPECT_FALSE(s.clic[1].nomi_abilitati);
  EXPECT_FALSE(s.clic.front().ripeti_abilitata);
  EXPECT_FALSE(s.b.tk.abilitata(kNomiGiocatori));
  EXPECT_FALSE(s.b.tk.abilitata(kContinua));
  EXPECT_FALSE(s.b.tk.abilitata(kRipeti));

  // Before every card the deck shows the back of the card it gives; then the
  // face lands in front of its seat: seats 2, 3, 4, 1 in turn.
  const float x_posto[] = {0, 370, 20, 370, 720};
  const float y_posto[] = {0, 485.75F, 252.875F, 20, 252.875F};
  const auto immagini = s.b.tk.disegni_di(Disegno::Tipo::immagine);
  ASSERT_EQ(immagini.size(), 2U * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE("carta " + std::to_string(i + 1));
    const std::int16_t codice = c.carte[static_cast<std::size_t>(i)];
    const int posto = i % 4 == 3 ? 1 : i % 4 + 2;
    const Disegno& dorso_mazzo = immagini[2 * static_cast<std::size_t>(i)];
    const Disegno& faccia_data = immagini[2 * static_cast<std::size_t>(i) + 1];
    EXPECT_EQ(dorso_mazzo.archivio, Archivio::dorsov);
    EXPECT_EQ(dorso_mazzo.indice, codice > 52 ? 1 : 0);
    EXPECT_FLOAT_EQ(dorso_mazzo.x, 370);
    EXPECT_FLOAT_EQ(dorso_mazzo.y, 252.875F);
    EXPECT_EQ(faccia_data.archivio, Archivio::carta);
    EXPECT_EQ(faccia_data.indice, faccia(codice));
    EXPECT_FLOAT_EQ(faccia_data.x, x_posto[posto]);
    EXPECT_FLOAT_EQ(faccia_data.y, y_posto[posto]);
    EXPECT_FLOAT_EQ(faccia_data.w, 60);
    EXPECT_FLOAT_EQ(faccia_data.h, 94.25F);
  }

  // The card sound at every card, the tie signal at every tie.
  Comandi attesi{"Close", s.suono("carta"), "Open"};
  for (int i = 1; i <= n; ++i) {
    attesi.insert(attesi.end(), {"Play", "da 0"});
    if (i % 4 == 0 && i < n) {
      attesi.insert(attesi.end(),
                    {"Close", s.suono("Notify"), "Open", "Play", "da 0", "Close", s.suono("carta"), "Open"});
    }
  }
  EXPECT_EQ(s.onda.comandi, attesi);

  // The prompt, then the names: none highlighted while the deck waits, the dealer's at the end.
  const auto testi = s.b.tk.disegni_di(Disegno::Tipo::testo);
  ASSERT_EQ(testi.size(), 4U + 1U + 4U);
  const char* nomi_stampati[] = {"ANNA", "CARLO", "B", "D"};
  const int posti_stampati[] = {1, 3, 2, 4};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(testi[static_cast<std::size_t>(k)].testo, nomi_stampati[k]);
    EXPECT_EQ(testi[static_cast<std::size_t>(k)].colore, VERDE_NOMI);
    const Disegno& finale = testi[static_cast<std::size_t>(k) + 5];
    EXPECT_EQ(finale.testo, nomi_stampati[k]);
    EXPECT_EQ(finale.colore, posti_stampati[k] == c.cartaro ? BIANCO : VERDE_NOMI);
  }
  const Disegno& richiesta = testi[4];
  EXPECT_EQ(richiesta.testo, kRichiesta);
  EXPECT_EQ(richiesta.colore, BIANCO);
  EXPECT_EQ(richiesta.font, "Arial");
  EXPECT_FLOAT_EQ(richiesta.dimensione, 9);
  EXPECT_FLOAT_EQ(richiesta.x, 5);
  EXPECT_FLOAT_EQ(richiesta.y, 5);
  EXPECT_EQ(s.b.tk.font(), "Arial");
  EXPECT_EQ(s.b.tk.colore_sfondo(), VERDE_TAVOLO);

  EXPECT_EQ(s.b.tk.intervalli_timer, std::vector<int>{1300});  // the pause once the dealer is known
  EXPECT_EQ(accessi_fuori_limite(), 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Carte, Estrazioni,
    ::testing::Values(
        CasoScelta{"re_cinque_cinque_asso", {carta(1, 13), carta(1, 5), carta(2, 5), carta(4, 1)}, 2, 3},
        CasoScelta{"il_quarto_posto_piu_alto", {carta(3, 2), mazzo_b(carta(1, 3)), carta(2, 13), carta(4, 11)}, 4, 1},
        CasoScelta{"coppia_sotto_il_massimo", {carta(1, 7), carta(2, 7), carta(3, 12), carta(4, 3)}, 4, 1},
        CasoScelta{"l_asso_e_il_piu_basso", {carta(2, 1), carta(1, 9), carta(3, 2), carta(4, 4)}, 3, 4},
        CasoScelta{"l_utente_da_le_carte", {carta(1, 3), carta(1, 4), carta(4, 5), mazzo_b(carta(3, 13))}, 1, 2},
        // Two Kings of different suits: the next draw starts after the fourth card.
        CasoScelta{"due_re_pareggiano",
                   {carta(1, 13), carta(2, 5), carta(4, 13), carta(3, 1), mazzo_b(carta(1, 4)), carta(2, 9),
                    carta(3, 2), carta(4, 6)},
                   3,
                   4},
        // The same value in both decks is a tie too.
        CasoScelta{"stessa_carta_dei_due_mazzi",
                   {carta(1, 12), mazzo_b(carta(1, 12)), carta(1, 2), carta(1, 3), carta(1, 1), carta(1, 2),
                    carta(1, 3), carta(1, 4)},
                   1,
                   2}),
    [](const auto& i) { return std::string(i.param.nome); });

// --- Names confirmed during the choice -----------------------------------------------------

struct CasoNomi {
  const char* nome;
  int carte_prima;  // cards taken before the confirmation
  bool con_una_carta;  // a deck press in the same servicing: the names win
  friend void PrintTo(const CasoNomi& c, std::ostream* os) { *os << c.nome; }
};

class NomiConfermati : public ::testing::TestWithParam<CasoNomi> {};

TEST_P(NomiConfermati, LaSceltaRicominciaDallaPrimaPosizioneColPostoDue) {
  const CasoNomi& c = GetParam();
  Scelta s;
  s.mazzo_inizia_con({carta(1, 13), carta(1, 5), carta(2, 5), carta(4, 1)});
  s.clicca_mazzo(c.carte_prima);
  s.conferma_nomi(c.con_una_carta);
  s.clicca_mazzo(4);
  Scelta_Cartaro(s.b.g);

  std::vector<int> indici = da_uno_a(c.carte_prima);
  const std::vector<int> di_nuovo = da_uno_a(4);
  indici.insert(indici.end(), di_nuovo.begin(), di_nuovo.end());
  EXPECT_EQ(s.indici(), indici);
  const Clic& primo_dopo = s.clic[static_cast<std::size_t>(c.carte_prima)];
  EXPECT_EQ(primo_dopo.turno, 2);
  EXPECT_TRUE(primo_dopo.nomi_abilitati);  // the names can change again until the next card

  // The table is set up again: green, the prompt, the names.
  EXPECT_EQ(s.stampe(kRichiesta).size(), 2U);
  EXPECT_EQ(s.b.tk.disegni_di(Disegno::Tipo::sfondo).size(), 2U);
  const auto& d = s.b.tk.disegni;
  const auto cancellato =
      std::find_if(d.begin(), d.end(), [](const Disegno& x) { return x.tipo == Disegno::Tipo::cancella; });
  ASSERT_NE(cancellato, d.end());
  const auto dopo = std::find_if(cancellato, d.end(), [](const Disegno& x) { return x.tipo == Disegno::Tipo::testo; });
  ASSERT_NE(dopo, d.end());
  EXPECT_EQ(dopo->testo, "ANNA");

  // Only the cards given before the confirmation and after it are shown.
  const auto immagini = s.b.tk.disegni_di(Disegno::Tipo::immagine);
  const auto facce = std::count_if(immagini.begin(), immagini.end(),
                                   [](const Disegno& x) { return x.archivio == Archivio::carta; });
  EXPECT_EQ(facce, c.carte_prima + 4);

  EXPECT_EQ(s.b.st.cartaro, 2);
  EXPECT_EQ(s.b.st.turno, 3);
  EXPECT_TRUE(s.b.tk.messaggi.empty());
  EXPECT_EQ(accessi_fuori_limite(), 0U);
}

INSTANTIATE_TEST_SUITE_P(Momenti, NomiConfermati,
                         ::testing::Values(CasoNomi{"prima_della_prima_carta", 0, false},
                                           CasoNomi{"dopo_due_carte", 2, false},
                                           CasoNomi{"insieme_a_una_carta", 1, true}),
                         [](const auto& i) { return std::string(i.param.nome); });

// --- Through the table's own presses ----------------------------------------------------

TEST(Cartaro, LePressioniFuoriDalMazzoNonDannoCarte) {
  Scelta s;
  s.mazzo_inizia_con({carta(1, 13), carta(1, 5), carta(2, 5), carta(4, 1)});
  for (int i = 0; i < 4; ++i) {
    const Quando attesa{.se = [&s] { return s.attende_il_mazzo(); }};
    s.b.tk.premi(TASTO_SINISTRO, 300, 500, attesa);  // the user's hand row
    s.b.tk.premi(TASTO_SINISTRO, 360, 300, attesa);  // the discard pile
    s.b.tk.premi(TASTO_DESTRO, 400, 300, attesa);
    s.b.tk.premi(TASTO_SINISTRO, 400, 300, attesa);  // the deck
  }
  Scelta_Cartaro(s.b.g);

  EXPECT_TRUE(s.b.tk.copione_vuoto());
  EXPECT_EQ(s.b.st.cartaro, 2);
  EXPECT_EQ(s.b.st.turno, 3);
  std::vector<int> facce;
  for (const Disegno& d : s.b.tk.disegni_di(Disegno::Tipo::immagine)) {
    if (d.archivio == Archivio::carta) facce.push_back(d.indice);
  }
  EXPECT_EQ(facce, (std::vector<int>{13, 5, 18, 40}));
  EXPECT_TRUE(s.stampe("PESCARE").empty());
  EXPECT_EQ(accessi_fuori_limite(), 0U);
}

// --- The saved deal replayed -------------------------------------------------------------

TEST(Cartaro, ConLaManoRipetutaNonCambiaNulla) {
  Scelta s;
  s.b.tk.imposta_spunta(kRipeti, true);
  s.b.st.cartaro = 3;
  s.b.st.turno = 4;
  s.b.st.azione = NESSUNA_AZIONE;
  s.b.st.indice_scelta = 0;
  s.b.tk.imposta_abilitata(kNomiGiocatori, true);
  s.b.tk.imposta_abilitata(kContinua, true);
  const std::string font = s.b.tk.font();
  s.clicca_mazzo(4);
  Scelta_Cartaro(s.b.g);

  EXPECT_EQ(s.b.st.cartaro, 3);
  EXPECT_EQ(s.b.st.turno, 4);
  EXPECT_EQ(s.b.st.azione, NESSUNA_AZIONE);
  EXPECT_EQ(s.b.st.indice_scelta, 0);
  EXPECT_TRUE(s.clic.empty());
  EXPECT_TRUE(s.b.tk.disegni.empty());
  EXPECT_TRUE(s.onda.comandi.empty());
  EXPECT_TRUE(s.b.tk.intervalli_timer.empty());
  EXPECT_TRUE(s.b.tk.abilitata(kRipeti));
  EXPECT_TRUE(s.b.tk.abilitata(kNomiGiocatori));
  EXPECT_TRUE(s.b.tk.abilitata(kContinua));
  EXPECT_EQ(s.b.tk.font(), font);
}

// --- A deck used up by ties ----------------------------------------------------------------

TEST(Cartaro, VentiseiPareggiDiFilaMescolanoDiNuovoEDannoCartaDallaPrimaPosizione) {
  Scelta s;
  // Four cards of one value in every draw: all 26 draws of the deck tie.
  for (int p = 1; p <= CARTE_MAZZO; ++p) {
    const int valore = (p - 1) / 8 + 1;
    const int k = (p - 1) % 8;
    s.b.st.mazzo[p] = static_cast<std::int16_t>(valore + 13 * (k % 4) + (k >= 4 ? 52 : 0));
  }
  const auto mazzo_ordinato = s.b.st.mazzo;
  s.clicca_mazzo(CARTE_MAZZO + 200);  // more than enough for the draws after the new shuffle
  Scelta_Cartaro(s.b.g);

  const std::vector<int> indici = s.indici();
  ASSERT_GT(indici.size(), static_cast<std::size_t>(CARTE_MAZZO));
  EXPECT_EQ(std::vector<int>(indici.begin(), indici.begin() + CARTE_MAZZO), da_uno_a(CARTE_MAZZO));
  const std::vector<int> seguito(indici.begin() + CARTE_MAZZO, indici.end());
  EXPECT_EQ(seguito, da_uno_a(static_cast<int>(seguito.size())));
  EXPECT_EQ(seguito.size() % 4, 0U);
  EXPECT_EQ(s.b.tk.messaggi.size(), indici.size() / 4 - 1);

  // The deck was shuffled again: every code once, in a new order.
  const StatoTavolo& st = s.b.st;
  EXPECT_NE(st.mazzo, mazzo_ordinato);
  std::vector<int> codici(st.mazzo.begin() + 1, st.mazzo.end());
  std::sort(codici.begin(), codici.end());
  EXPECT_EQ(codici, da_uno_a(CARTE_MAZZO));
  // The first card after the shuffle is the new deck's first.
  const auto immagini = s.b.tk.disegni_di(Disegno::Tipo::immagine);
  ASSERT_GT(immagini.size(), 2U * CARTE_MAZZO + 1U);
  EXPECT_EQ(immagini[2 * CARTE_MAZZO + 1].indice, faccia(st.mazzo[1]));
  EXPECT_NE(st.cartaro, 0);
  EXPECT_EQ(st.turno, posto_dopo(st.cartaro));
  EXPECT_EQ(accessi_fuori_limite(), 0U);
}

}  // namespace
}  // namespace gavorello
