// Every press acts on what is painted uppermost under it, and nothing where
// nothing that answers is painted: a press at every unit of the table, and on
// each edge of every painted card and a hair to either side of it, at four
// card sizes, before and after the draw, with either button.
//
// What lies where comes from the pictures the table's painting recorded, in
// the order they were painted (a later one lies over an earlier one), each
// told apart by the layer that painted it. Only the meld strips reach past
// their pictures: as far as a row of 30 cards would be painted, over the felt
// and over the other seats' cards beneath the strips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/regole.h"
#include "support/partita_di_prova.h"
#include "window/progetto_finestra.h"
#include "window/strati.h"

namespace gavorello {
namespace {

// What a picture is, for a press.
struct Cosa {
  enum class Tipo { niente, mano, pozzo, tallone, riga };
  Tipo tipo = Tipo::niente;  // a picture of nothing that answers: a back, a meld column's card
  int posto = 0;             // a strip's seat
  int posizione = 0;         // the hand or row position; 0 on a strip's empty rest
};

// The box a picture covers, its far edges its corner plus its size; a press
// exactly on an edge lies outside.
struct Scatola {
  float x1, y1, x2, y2;
  bool sopra_x(float x) const { return x1 < x && x < x2; }
  bool sopra_y(float y) const { return y1 < y && y < y2; }
};

struct Dipinta {
  Scatola scatola;
  Cosa cosa;
};

Scatola scatola_di(const Disegno& d) {
  return {std::min(d.x, d.x + d.w), std::min(d.y, d.y + d.h), std::max(d.x, d.x + d.w), std::max(d.y, d.y + d.h)};
}

bool stessa(const Disegno& a, const Disegno& b) {
  return a.archivio == b.archivio && a.indice == b.indice && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Meld lengths of the rows, each meld closed by its separator: long strips
// (29 positions each), or a short own strip and an empty one for the partner,
// where the strips' empty rest answers; full columns (30) for seats 2 and 4.
const std::initializer_list<int> kStrisciaPropria{3, 4, 3, 3, 5, 5};
const std::initializer_list<int> kStrisciaCompagno{5, 3, 3, 4, 3, 5};
const std::initializer_list<int> kStrisciaCorta{3};
const std::initializer_list<int> kColonna{3, 3, 3, 3, 3, 4, 4};
constexpr int ALZATA = 6;  // the hand position of the raised card, after the draw

struct CasoGriglia {
  int fattore;  // the card size, in percent, as the options file gives it
  bool pescato;
  bool righe_lunghe;
  friend void PrintTo(const CasoGriglia& c, std::ostream* os) {
    *os << "fattore " << c.fattore << (c.pescato ? " dopo" : " prima") << " la pescata"
        << (c.righe_lunghe ? ", righe lunghe" : ", righe corte");
  }
};

// A table in the middle of a hand, at the card size of the case. The rows
// hold more cards than a deck has: here only the places matter.
struct Griglia : PartitaDiProva {
  explicit Griglia(const CasoGriglia& c) : PartitaDiProva(misure(c.fattore)) {
    in_gioco();
    int codice = 1;
    const auto riga_di = [&codice, this](int posto, std::initializer_list<int> lunghezze) {
      int n = 0;
      for (const int l : lunghezze) {
        for (int k = 0; k < l; ++k) st.tavolo[posto][++n] = static_cast<std::int16_t>(codice++ % CARTE_MAZZO + 1);
        st.tavolo[posto][++n] = FINE_COMBINAZIONE;
      }
      st.ntavolo[posto] = static_cast<std::uint8_t>(n);
    };
    riga_di(1, c.righe_lunghe ? kStrisciaPropria : kStrisciaCorta);
    if (c.righe_lunghe) riga_di(3, kStrisciaCompagno);
    riga_di(2, kColonna);
    riga_di(4, kColonna);
    st.ncarte[2] = 11;
    st.ncarte[3] = 12;
    st.npozzo = 9;
    for (int i = 1; i <= st.npozzo; ++i) st.pozzo[i] = static_cast<std::int16_t>(60 + i);
    st.cima_tallone = 80;
    st.turno = 1;
    st.attesa_utente = true;
    if (c.pescato) {
      st.pescato = VERO;
      st.ncarte[1] = 14;
      st.carte[1][14] = 99;
      st.carte[1][ALZATA] = static_cast<std::int16_t>(st.carte[1][ALZATA] + SEGNO_SELEZIONE);
      st.nselezionate = 1;
    } else {
      st.pescato = FALSO;
    }
    EXPECT_EQ(st.ntavolo[1], c.righe_lunghe ? 29 : 4);
    EXPECT_EQ(st.ntavolo[3], c.righe_lunghe ? 29 : 0);
    EXPECT_EQ(st.ntavolo[2], 30);
  }

  static Disposizione misure(int fattore) {
    // The card's size at that factor, as the game takes it at the design size.
    const float f = static_cast<float>(fattore) / 100.0F;
    return {LARGHEZZA_LOGICA / 2, ALTEZZA_LOGICA / 2, 1152.0F / CLIENT_TWIPS_LARGHEZZA * LARGHEZZA_LOGICA * f,
            1836.0F / CLIENT_TWIPS_ALTEZZA * ALTEZZA_LOGICA * f, 3};
  }

  std::vector<Disegno> immagini_di(Strato s) {
    tk.svuota_disegni();
    dipingi_strato(g, s);
    return di(Disegno::Tipo::immagine);
  }

  // Every picture of the table, bottom to top, and what it is.
  std::vector<Dipinta> quadro() {
    struct Strato_ {
      Strato strato;
      std::vector<Disegno> immagini;
    };
    std::vector<Strato_> strati;
    for (const Strato s : {Strato::dorsi2, Strato::dorsi3, Strato::dorsi4, Strato::colonna2, Strato::colonna4,
                           Strato::striscia1, Strato::striscia3, Strato::pile, Strato::mano}) {
      strati.push_back({s, immagini_di(s)});
    }
    tk.svuota_disegni();
    dipingi_tavolo(g);
    std::vector<Dipinta> quadro;
    for (const Disegno& d : di(Disegno::Tipo::immagine)) {
      Cosa cosa;
      for (const Strato_& s : strati) {
        const auto it =
            std::find_if(s.immagini.begin(), s.immagini.end(), [&d](const Disegno& e) { return stessa(d, e); });
        if (it == s.immagini.end()) continue;
        const int k = static_cast<int>(it - s.immagini.begin()) + 1;  // painted k-th by its layer
        switch (s.strato) {
          case Strato::mano: cosa = {Cosa::Tipo::mano, 1, k}; break;  // every position holds a card
          case Strato::pile:
            cosa = {d.archivio == Archivio::carta ? Cosa::Tipo::pozzo : Cosa::Tipo::tallone};
            break;
          case Strato::striscia1: cosa = {Cosa::Tipo::riga, 1, posizione_della_carta(1, k)}; break;
          case Strato::striscia3: cosa = {Cosa::Tipo::riga, 3, posizione_della_carta(3, k)}; break;
          default: break;
        }
      }
      quadro.push_back({scatola_di(d), cosa});
    }
    return quadro;
  }

  // The row position of the k-th card of a row.
  int posizione_della_carta(int posto, int k) const {
    for (int c = 1; c <= st.ntavolo[posto]; ++c) {
      if (st.tavolo[posto][c] != FINE_COMBINAZIONE && --k == 0) return c;
    }
    return 0;
  }

  // Where a strip would be painted if its row held 30 cards.
  Scatola striscia_piena(int posto) {
    const Riga salvata = st.tavolo[posto];
    const std::uint8_t n = st.ntavolo[posto];
    for (int c = 1; c <= MAX_TAVOLO; ++c) st.tavolo[posto][c] = static_cast<std::int16_t>(c);
    st.ntavolo[posto] = MAX_TAVOLO;
    Scatola a{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
              std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const Disegno& d : immagini_di(posto == 1 ? Strato::striscia1 : Strato::striscia3)) {
      const Scatola b = scatola_di(d);
      a = {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
    }
    st.tavolo[posto] = salvata;
    st.ntavolo[posto] = n;
    return a;
  }

  // The last card of the meld that holds row position c.
  int ultima_della_combinazione(int posto, int c) const {
    while (c < st.ntavolo[posto] && st.tavolo[posto][c + 1] != FINE_COMBINAZIONE) ++c;
    return c;
  }

  // The meld an attach of the raised card aims at after a press at X: the
  // rules' own check, on the row with the card appended as they receive it.
  int meta_dell_attacco(int posto, float X) {
    const Riga salvata = st.tavolo[posto];
    const std::uint8_t n = st.ntavolo[posto];
    st.tavolo[posto][n + 1] = static_cast<std::int16_t>(st.carte[1][ALZATA] - SEGNO_SELEZIONE);
    st.tavolo[posto][n + 2] = FINE_COMBINAZIONE;
    st.ntavolo[posto] = static_cast<std::uint8_t>(n + 2);
    st.pos_ultima = -1;
    controllo_calata(st, static_cast<std::uint8_t>(posto), X);
    const int meta = st.pos_ultima < 0 ? 0 : st.pos_ultima;
    st.tavolo[posto] = salvata;
    st.ntavolo[posto] = n;
    st.esito_calata = FALSO;
    return meta;
  }
};

// Under the sanitizers a press costs some fifteen times as much: there the
// grid takes every sixteenth unit, every edge and both its sides still.
#if defined(__SANITIZE_ADDRESS__)
constexpr int PASSO_GRIGLIA = 16;
#else
constexpr int PASSO_GRIGLIA = 1;
#endif

// The coordinates pressed along one axis: every unit; each edge, with the
// nearest values on either side; and halfway between neighbouring edges.
std::vector<float> coordinate(float fine, std::vector<float> bordi) {
  std::sort(bordi.begin(), bordi.end());
  bordi.erase(std::unique(bordi.begin(), bordi.end()), bordi.end());
  std::vector<float> v;
  for (int i = 0; i <= static_cast<int>(fine); i += PASSO_GRIGLIA) v.push_back(static_cast<float>(i));
  for (std::size_t k = 0; k < bordi.size(); ++k) {
    const float b = bordi[k];
    v.push_back(b);
    v.push_back(std::nextafter(b, -std::numeric_limits<float>::infinity()));
    v.push_back(std::nextafter(b, std::numeric_limits<float>::infinity()));
    if (k + 1 < bordi.size()) v.push_back((b + bordi[k + 1]) / 2);
  }
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

std::string testo(const Cosa& c) {
  static const char* const nomi[] = {"niente", "mano", "pozzo", "tallone", "riga"};
  std::ostringstream o;
  o << nomi[static_cast<int>(c.tipo)];
  if (c.tipo == Cosa::Tipo::mano || c.tipo == Cosa::Tipo::riga) o << " " << c.posto << ":" << c.posizione;
  return o.str();
}

class GrigliaDelTavolo : public ::testing::TestWithParam<CasoGriglia> {};

TEST_P(GrigliaDelTavolo, OgniPressioneAgisceSuCioCheEDipintoSopra) {
  const CasoGriglia& caso = GetParam();
  Griglia t(caso);
  const std::vector<Dipinta> quadro = t.quadro();
  const Scatola piena[] = {t.striscia_piena(3), t.striscia_piena(1)};  // seat 3's strip lies over seat 1's
  t.tk.registra_disegni = false;

  std::vector<float> bordi_x, bordi_y;
  for (const Dipinta& d : quadro) {
    bordi_x.insert(bordi_x.end(), {d.scatola.x1, d.scatola.x2});
    bordi_y.insert(bordi_y.end(), {d.scatola.y1, d.scatola.y2});
  }
  for (const Scatola& a : piena) {
    bordi_x.insert(bordi_x.end(), {a.x1, a.x2});
    bordi_y.insert(bordi_y.end(), {a.y1, a.y2});
  }
  const std::vector<float> xs = coordinate(LARGHEZZA_LOGICA, bordi_x);
  const std::vector<float> ys = coordinate(ALTEZZA_LOGICA, bordi_y);

  GestoreEventi& h = t.form;
  long pressioni = 0;
  int errori = 0;
  float X = 0, Y = 0;
  Cosa attesa;
  const auto errore = [&](const std::string& cosa) {
    if (++errori <= 12) ADD_FAILURE() << "(" << X << ", " << Y << ") on " << testo(attesa) << ": " << cosa;
  };

  for (const float x : xs) {
    X = x;
    // The pictures across this X, bottom to top.
    std::vector<const Dipinta*> colonna;
    for (const Dipinta& d : quadro)
      if (d.scatola.sopra_x(X)) colonna.push_back(&d);

    for (const float y : ys) {
      Y = y;
      // The picture uppermost here; where it answers nothing, a strip that
      // reaches here does.
      attesa = {};
      for (auto it = colonna.rbegin(); it != colonna.rend(); ++it) {
        if ((*it)->scatola.sopra_y(Y)) {
          attesa = (*it)->cosa;
          break;
        }
      }
      if (attesa.tipo == Cosa::Tipo::niente) {
        for (const int k : {0, 1}) {
          if (piena[k].sopra_x(X) && piena[k].sopra_y(Y)) {
            attesa = {Cosa::Tipo::riga, k == 0 ? 3 : 1, 0};
            break;
          }
        }
      }
      const bool su_riga = attesa.tipo == Cosa::Tipo::riga;

      h.Form_MouseMove(0, 0, X, Y);
      if ((t.tk.puntatore() == Puntatore::freccia_su) != su_riga) {
        errore("the up arrow shows where no row lays, or not where one does");
      }

      for (const std::int16_t tasto : {TASTO_SINISTRO, TASTO_DESTRO}) {
        t.st.azione = NESSUNA_AZIONE;
        t.st.carta_clic = 0;
        t.st.x_clic = -1;
        h.Form_MouseDown(tasto, 0, X, Y);
        ++pressioni;

        std::uint8_t azione = NESSUNA_AZIONE;
        int carta = 0;
        if (tasto == TASTO_SINISTRO) {
          if (!caso.pescato && attesa.tipo == Cosa::Tipo::pozzo) azione = PESCA_POZZO;
          if (!caso.pescato && attesa.tipo == Cosa::Tipo::tallone) azione = PESCA_TALLONE;
          if (caso.pescato && attesa.tipo == Cosa::Tipo::mano) azione = SCARTA;
          if (su_riga) azione = attesa.posto == 1 ? CALA_PROPRIE : CALA_COMPAGNO;
        } else if (caso.pescato && attesa.tipo == Cosa::Tipo::mano) {
          azione = SELEZIONA;
        }
        if (azione == SCARTA || azione == SELEZIONA) carta = attesa.posizione;

        const char* const b = tasto == TASTO_SINISTRO ? "left: " : "right: ";
        if (t.st.azione != azione) {
          errore(std::string(b) + "action " + std::to_string(t.st.azione) + ", expected " + std::to_string(azione));
          continue;
        }
        if (t.st.carta_clic != carta) {
          errore(std::string(b) + "hand position " + std::to_string(t.st.carta_clic) + ", expected " + std::to_string(carta));
        }
        if (azione != NESSUNA_AZIONE && azione != PESCA_POZZO && azione != PESCA_TALLONE && t.st.x_clic != X) {
          errore(std::string(b) + "the press's X was not kept");
        }
        if (caso.pescato && su_riga && tasto == TASTO_SINISTRO) {
          const int meta = t.meta_dell_attacco(attesa.posto, t.st.x_clic);
          const int attesa_meta =
              attesa.posizione == 0 ? 0 : t.ultima_della_combinazione(attesa.posto, attesa.posizione);
          if (meta != attesa_meta) {
            errore(std::string(b) + "the attach aims at the meld ending at " + std::to_string(meta) + ", expected " +
                   std::to_string(attesa_meta));
          }
        }
      }
    }
  }
  EXPECT_EQ(errori, 0) << "of " << pressioni << " presses";
  EXPECT_EQ(accessi_fuori_limite(), 0);
}

std::vector<CasoGriglia> casi() {
  std::vector<CasoGriglia> v;
  for (const int fattore : {50, 100, 120, 150})
    for (const bool pescato : {false, true})
      for (const bool lunghe : {true, false}) v.push_back({fattore, pescato, lunghe});
  return v;
}

INSTANTIATE_TEST_SUITE_P(Fattori, GrigliaDelTavolo, ::testing::ValuesIn(casi()), [](const auto& i) {
  return "fattore" + std::to_string(i.param.fattore) + (i.param.pescato ? "_dopo" : "_prima") + "_la_pescata" +
         (i.param.righe_lunghe ? "_righe_lunghe" : "_righe_corte");
});

}  // namespace
}  // namespace gavorello
