// A press acts on what is painted under it: whole user's turns driven by real
// presses (a move, then the press) at places computed from the layout, at the
// design size and on a smaller table, checked by what they did to the table.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/turno_utente.h"
#include "support/carte_per_nome.h"
#include "support/partita_di_prova.h"

namespace gavorello {
namespace {

struct Misure {
  const char* nome;
  Disposizione d;
  friend void PrintTo(const Misure& m, std::ostream* os) { *os << m.nome; }
};

const Misure kProgetto{"progetto", {400, 300, 60, 94.25F, 3}};
const Misure kPiccolo{"piccolo", {400, 300, 56, 88, 3}};

// Where things are painted, from the layout values.
struct Geometria {
  explicit Geometria(const StatoTavolo& st)
      : cx(st.centro_x), cy(st.centro_y), W(st.larghezza_carta), H(st.altezza_carta),
        passo(st.larghezza_carta / static_cast<float>(st.divisore_passo)), xl(cx - 7.5F * passo), x0(cx - 110),
        s(W / 5) {}
  float cx, cy, W, H, passo, xl, x0, s;

  float alto_mano() const { return 2 * cy - H - 20; }
  // Inside card `pos`'s own strip of the fan, halfway up.
  float x_striscia(int pos) const { return xl + (static_cast<float>(pos) - 0.5F) * passo; }
  float y_mano() const { return alto_mano() + H / 2; }
  // The upper part of a meld row: for the own row, just below its top.
  float y_riga(int riga) const { return riga == 1 ? 2 * cy - 53 - 2 * H + H / 10 : H + 53 + H / 2; }
};

struct Partita : PartitaDiProva {
  explicit Partita(const Misure& m) : PartitaDiProva(m.d) { in_gioco(); }

  Geometria geo() const { return Geometria(st); }

  // A move to the place, then the press there, computed when the turn waits.
  void premi(std::int16_t tasto, std::function<std::pair<float, float>()> dove) {
    tk.evento(
        [tasto, dove](GestoreEventi& h) {
          const auto [x, y] = dove();
          h.Form_MouseMove(0, 0, x, y);
          h.Form_MouseDown(tasto, 0, x, y);
        },
        {.se = [this] { return st.attesa_utente; }});
  }
  void pesca_dal_tallone() {
    premi(TASTO_SINISTRO, [this] { return std::pair{geo().cx + geo().W / 2, geo().cy}; });
  }
  int posizione(std::int16_t codice) const {
    for (int k = 1; k <= st.ncarte[1]; ++k)
      if (st.carte[1][k] % SEGNO_SELEZIONE == codice) return k;
    return 0;
  }
  void seleziona(std::int16_t codice) {
    premi(TASTO_DESTRO, [this, codice] { return std::pair{geo().x_striscia(posizione(codice)), geo().y_mano()}; });
  }
  // True when the turn ended by itself.
  bool gioca() {
    tk.limite_inattivita_ms = 60'000;
    try {
      Gioco1(g);
    } catch (const Uscita&) {
      return false;
    }
    return true;
  }
  int cima_pozzo() const { return st.pozzo[st.npozzo]; }
};

// --- Presses on the hand ------------------------------------------------------------------------

class ClicSullaMano : public ::testing::TestWithParam<Misure> {};

TEST_P(ClicSullaMano, LaFacciaDellUltimaCartaScarta) {
  Partita p(GetParam());
  p.pesca_dal_tallone();
  // Right of the last card's own strip: only its face is painted there.
  p.premi(TASTO_SINISTRO, [&p] { return std::pair{p.geo().xl + 13 * p.geo().passo + 0.8F * p.geo().W, p.geo().y_mano()}; });
  ASSERT_TRUE(p.gioca());
  EXPECT_EQ(p.cima_pozzo(), 54);  // the card just drawn
  EXPECT_EQ(p.st.ncarte[1], 13);
}

TEST_P(ClicSullaMano, LaFacciaDellUltimaCartaSiSeleziona) {
  Partita p(GetParam());
  p.pesca_dal_tallone();
  p.premi(TASTO_DESTRO, [&p] { return std::pair{p.geo().xl + 13 * p.geo().passo + 0.8F * p.geo().W, p.geo().y_mano()}; });
  EXPECT_FALSE(p.gioca());
  EXPECT_EQ(p.st.carte[1][14], 54 + SEGNO_SELEZIONE);
  EXPECT_EQ(p.st.nselezionate, 1);
}

TEST_P(ClicSullaMano, LaCimaDiUnaCartaScartaNonCala) {
  Partita p(GetParam());
  p.pesca_dal_tallone();
  std::int16_t terza = 0;
  p.premi(TASTO_SINISTRO, [&p, &terza] {
    terza = p.st.carte[1][3];
    return std::pair{p.geo().x_striscia(3), p.geo().alto_mano() + p.geo().H / 10};
  });
  ASSERT_TRUE(p.gioca());
  EXPECT_EQ(p.cima_pozzo(), terza);
  EXPECT_EQ(p.st.ntavolo[1], 0);
}

TEST_P(ClicSullaMano, UnaCartaAlzataRispondeCoSuoiBordi) {
  Partita p(GetParam());
  p.pesca_dal_tallone();
  p.premi(TASTO_DESTRO, [&p] { return std::pair{p.geo().x_striscia(5), p.geo().y_mano()}; });
  // Over the raised card's top right, above cards 6..8, which are not raised:
  // the raised card is painted there, and its selection goes.
  p.premi(TASTO_DESTRO, [&p] {
    return std::pair{p.geo().xl + 4 * p.geo().passo + 0.8F * p.geo().W, p.geo().alto_mano() - 20};
  });
  // Selected again; under its raised bottom, in its own strip, card 4 shows:
  // that one is selected.
  p.premi(TASTO_DESTRO, [&p] { return std::pair{p.geo().x_striscia(5), p.geo().y_mano()}; });
  p.premi(TASTO_DESTRO, [&p] { return std::pair{p.geo().x_striscia(5), p.geo().alto_mano() - 25 + p.geo().H + 2}; });
  EXPECT_FALSE(p.gioca());
  for (int k = 1; k <= p.st.ncarte[1]; ++k) {
    EXPECT_EQ(p.st.carte[1][k] > SEGNO_SELEZIONE, k == 4 || k == 5) << "card " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Misure, ClicSullaMano, ::testing::Values(kProgetto, kPiccolo),
                         [](const auto& i) { return std::string(i.param.nome); });

// --- Presses on a long row of melds -------------------------------------------------------------

enum class Dove { prima, mezzo, ultima };

struct CasoRiga {
  Misure misure;
  int riga;           // 1 own, 3 partner's
  int combinazione;   // 1..5
  Dove dove;
  friend void PrintTo(const CasoRiga& c, std::ostream* os) { *os << c.misure.nome << " row " << c.riga; }
};

// Five melds of three cards, positions 4(k - 1) + 1 .. 4(k - 1) + 3 for meld k,
// and for each the one card of the user's hand that joins it and no other.
const char* const kCombinazioni[] = {"2D 3D 4D", "7C 7D 7S", "9C 10C JC", "5S 6S 7S", "QD KD AD"};
const char* const kCarteGiuste[] = {"5D", "7H", "QC", "8S", "JD"};

std::string di_b(const std::string& nomi) {
  std::string fuori;
  for (const std::int16_t c : carte(nomi)) fuori += nome_carta(c + CARTE_PER_MAZZO) + " ";
  return fuori;
}

class ClicSullaRiga : public ::testing::TestWithParam<CasoRiga> {};

TEST_P(ClicSullaRiga, AttaccaAllaCombinazioneSottoIlClic) {
  const CasoRiga& c = GetParam();
  Partita p(c.misure);
  std::vector<std::int16_t> giuste;
  for (const char* n : kCarteGiuste) giuste.push_back(carta(n));
  p.dai_a_utente({giuste[0], giuste[1], giuste[2], giuste[3], giuste[4]});
  for (const char* m : kCombinazioni) {
    // The partner's row holds the same melds from the second deck.
    const auto codici = carte(c.riga == 1 ? std::string(m) : di_b(m));
    p.metti_in_riga(c.riga, {codici[0], codici[1], codici[2]});
  }
  ASSERT_EQ(p.st.ntavolo[c.riga], 20);

  const std::int16_t carta_giusta = giuste[static_cast<std::size_t>(c.combinazione - 1)];
  p.pesca_dal_tallone();
  p.seleziona(carta_giusta);
  const int primo = 4 * (c.combinazione - 1) + 1;  // position of the meld's first card
  const bool ultima_della_riga = c.combinazione == 5;
  p.premi(TASTO_SINISTRO, [&p, &c, primo, ultima_della_riga] {
    const Geometria g = p.geo();
    float passi = 0;  // from the row's left edge, in steps of W / 5
    switch (c.dove) {
      case Dove::prima: passi = static_cast<float>(primo - 1) + 0.5F; break;
      case Dove::mezzo: passi = static_cast<float>(primo) + 0.5F; break;
      // A meld's last card shows two steps (its own and the separator's); the
      // row's last card shows whole.
      case Dove::ultima: passi = static_cast<float>(primo + 1) + (ultima_della_riga ? 4.5F : 1.5F); break;
    }
    return std::pair{g.x0 + passi * g.s, g.y_riga(c.riga)};
  });
  EXPECT_FALSE(p.gioca());

  EXPECT_EQ(p.posizione(carta_giusta), 0) << "the card stayed in the hand";
  EXPECT_EQ(p.st.ntavolo[c.riga], 21);
  // The card lies in the meld pressed: the k-th meld of the row holds it.
  int combinazione = 1;
  int dove_sta = 0;
  for (int q = 1; q <= p.st.ntavolo[c.riga]; ++q) {
    if (p.st.tavolo[c.riga][q] == FINE_COMBINAZIONE) ++combinazione;
    if (p.st.tavolo[c.riga][q] == carta_giusta) dove_sta = combinazione;
  }
  EXPECT_EQ(dove_sta, c.combinazione);
}

std::vector<CasoRiga> casi_riga() {
  std::vector<CasoRiga> v;
  for (const Misure& m : {kProgetto, kPiccolo})
    for (const int riga : {1, 3})
      for (int k = 1; k <= 5; ++k)
        for (const Dove d : {Dove::prima, Dove::mezzo, Dove::ultima}) v.push_back({m, riga, k, d});
  return v;
}

std::string nome_caso_riga(const ::testing::TestParamInfo<CasoRiga>& i) {
  static const char* const dove[] = {"prima", "mezzo", "ultima"};
  return std::string(i.param.misure.nome) + "_riga" + std::to_string(i.param.riga) + "_combinazione" +
         std::to_string(i.param.combinazione) + "_" + dove[static_cast<int>(i.param.dove)];
}

INSTANTIATE_TEST_SUITE_P(Righe, ClicSullaRiga, ::testing::ValuesIn(casi_riga()), nome_caso_riga);

// Presses that name no meld: the card stays in the hand and the row as it was.
struct CasoVuoto {
  Misure misure;
  const char* nome;
  float passi;   // from the row's left edge, in steps of W / 5
  float altezza; // within the own row's height, 0 top .. 1 bottom; outside it lies off the row
  friend void PrintTo(const CasoVuoto& c, std::ostream* os) { *os << c.nome; }
};

class ClicFuoriDalleCarte : public ::testing::TestWithParam<CasoVuoto> {};

TEST_P(ClicFuoriDalleCarte, NonAttaccaNulla) {
  const CasoVuoto& c = GetParam();
  Partita p(c.misure);
  p.dai_a_utente({carta("5D")});
  p.metti_in_riga(1, {carta("2D"), carta("3D"), carta("4D")});
  p.pesca_dal_tallone();
  p.seleziona(carta("5D"));
  p.premi(TASTO_SINISTRO, [&p, &c] {
    const Geometria g = p.geo();
    return std::pair{g.x0 + c.passi * g.s, 2 * g.cy - 53 - 2 * g.H + c.altezza * g.H};
  });
  EXPECT_FALSE(p.gioca());
  EXPECT_NE(p.posizione(carta("5D")), 0);
  EXPECT_EQ(p.st.ntavolo[1], 4);
}

std::vector<CasoVuoto> casi_vuoti() {
  std::vector<CasoVuoto> v;
  for (const Misure& m : {kProgetto, kPiccolo}) {
    v.push_back({m, "oltre_l_ultima_carta", 7.5F, 0.5F});
    v.push_back({m, "sul_bordo_destro_dell_ultima", 7.0F, 0.5F});
    v.push_back({m, "a_sinistra_della_riga", -0.5F, 0.5F});
    v.push_back({m, "sopra_la_riga", 1.0F, -0.3F});
    v.push_back({m, "fra_la_riga_e_la_mano", 1.0F, 1.05F});
  }
  return v;
}

INSTANTIATE_TEST_SUITE_P(Vuoti, ClicFuoriDalleCarte, ::testing::ValuesIn(casi_vuoti()),
                         [](const auto& i) { return std::string(i.param.misure.nome) + "_" + i.param.nome; });

}  // namespace
}  // namespace gavorello
