// A whole table painted through the real window and the real card pictures:
// hands, backs of both decks, the piles, the meld rows and the names, checked
// pixel by pixel at chosen logical points, at the design size and maximized on
// a large screen.
#include <gtest/gtest.h>

#include <ostream>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QMainWindow>
#include <QWidget>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/carte.h"
#include "engine/casuale.h"
#include "engine/gioco.h"
#include "sound/dispositivo_muto.h"
#include "test_qt_registro.h"
#include "window/pittura.h"
#include "window/qt/immagini_carte.h"
#include "window/qt/qt_toolkit.h"
#include "window/righe.h"

// The client sizes of the cases, readable in the test list.
void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << "x" << s.height(); }

namespace gavorello {
namespace {

struct Media {
  int r = 0, g = 0, b = 0;
};

// Mean colour of the pixels inside a logical rectangle.
Media media(const QtToolkit& tk, const QImage& img, float x1, float y1, float x2, float y2) {
  const QRect r = tk.rettangolo_pixel(x1, y1, x2, y2).intersected(img.rect());
  long sr = 0, sg = 0, sb = 0, n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      const QRgb p = img.pixel(x, y);
      sr += qRed(p);
      sg += qGreen(p);
      sb += qBlue(p);
      ++n;
    }
  }
  if (n == 0) return {};
  return {static_cast<int>(sr / n), static_cast<int>(sg / n), static_cast<int>(sb / n)};
}

bool contiene_bianco(const QtToolkit& tk, const QImage& img, float x1, float y1, float x2, float y2) {
  const QRect r = tk.rettangolo_pixel(x1, y1, x2, y2).intersected(img.rect());
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      const QRgb p = img.pixel(x, y);
      if (qRed(p) > 230 && qGreen(p) > 230 && qBlue(p) > 230) return true;
    }
  }
  return false;
}

// A table on a real window: layout values of the design size, four names,
// and the whole table painted by the game's own painting code.
struct TavoloReale {
  explicit TavoloReale(QSize client) {
    tk.finestra().show();
    prova::sbriga_eventi();
    tk.ridimensiona_client(client);
    tk.imposta_scala(LARGHEZZA_LOGICA, ALTEZZA_LOGICA);
    tk.imposta_colore_sfondo(VERDE_TAVOLO);
    st.centro_x = 400;
    st.centro_y = 300;
    st.larghezza_carta = 60;
    st.altezza_carta = 94.2505F;
    st.divisore_passo = 3;
    st.nomi[1] = "TU";
    st.nomi[2] = "OVEST";
    st.nomi[3] = "NORD";
    st.nomi[4] = "EST";
    st.turno = 1;
  }

  void dipingi_tavolo() {
    // Seat 1: fourteen cards ending with the two of clubs; the second is selected.
    const int mano[14] = {13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 14, 1, 28};
    st.ncarte[1] = 14;
    for (int i = 1; i <= 14; ++i) st.carte[1][i] = static_cast<std::int16_t>(mano[i - 1]);
    st.carte[1][2] = static_cast<std::int16_t>(st.carte[1][2] + SEGNO_SELEZIONE);
    // Seat 3: twelve deck-A cards (blue backs), the last of deck B (red back).
    st.ncarte[3] = 13;
    for (int i = 1; i <= 12; ++i) st.carte[3][i] = static_cast<std::int16_t>(i);
    st.carte[3][13] = 60;
    // Seats 2 and 4: deck B, then deck A.
    st.ncarte[2] = 10;
    st.ncarte[4] = 10;
    for (int i = 1; i <= 10; ++i) {
      st.carte[2][i] = static_cast<std::int16_t>(60 + i);
      st.carte[4][i] = static_cast<std::int16_t>(20 + i);
    }
    // Rows: seat 1 a run of three hearts, seat 3 a set, seats 2 and 4 a run each.
    const auto riga = [this](int posto, std::initializer_list<int> codici) {
      int n = 0;
      for (int c : codici) st.tavolo[posto][++n] = static_cast<std::int16_t>(c);
      st.tavolo[posto][++n] = FINE_COMBINAZIONE;
      st.ntavolo[posto] = static_cast<std::uint8_t>(n);
    };
    riga(1, {5, 6, 7});
    riga(3, {9, 22, 48});
    riga(2, {40, 41, 42});
    riga(4, {70, 71, 72, 73});

    ridisegno_carte(g);
    for (std::uint8_t s = 2; s <= 4; ++s) ridisegno_dorsi(g, s);
    for (std::uint8_t s = 1; s <= 4; ++s) calo_carte(g, s);
    // The piles as a deal leaves them: a face on the pile, a red back on the stock.
    tk.dipingi(Archivio::carta, faccia(41), 340, 300 - 94.2505F / 2, 60, 94.2505F);
    tk.dipingi(Archivio::dorsov, 1, 400, 300 - 94.2505F / 2, 60, 94.2505F);
    prova::sbriga_eventi();
  }

  StatoTavolo st;
  QtToolkit tk;
  CasualeStandard rng;
  DispositivoMuto onda, sequencer;
  Gioco g{st, tk, rng, onda, sequencer, std::filesystem::temp_directory_path()};
};

// Where two pictures differ, for a readable failure.
std::string differenze(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return "sizes differ";
  int n = 0;
  QRect dove;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) {
        ++n;
        dove |= QRect(x, y, 1, 1);
      }
  if (n == 0) return {};
  return std::to_string(n) + " pixels differ, within " + std::to_string(dove.x()) + "," + std::to_string(dove.y()) +
         " " + std::to_string(dove.width()) + "x" + std::to_string(dove.height());
}

class TavoloQt : public ::testing::TestWithParam<QSize> {
 protected:
  void dipingi_tavolo() { t.dipingi_tavolo(); }
  TavoloReale t{GetParam()};
  StatoTavolo& st = t.st;
  QtToolkit& tk = t.tk;
};

TEST_P(TavoloQt, OgniCosaAlSuoPosto) {
  dipingi_tavolo();
  const QImage img = tk.immagine_tavolo();
  if (const char* cartella = std::getenv("GAVORELLO_TEST_PNG")) {
    img.save(QString::fromStdString(std::string(cartella) + "/tavolo-" + std::to_string(GetParam().width()) + ".png"));
  }

  // Table green where nothing lies.
  const Media verde = media(tk, img, 140, 40, 160, 60);
  EXPECT_EQ(verde.r, 0);
  EXPECT_EQ(verde.g, 112);
  EXPECT_EQ(verde.b, 0);

  // The last card of the hand, the two of clubs, is white in its middle.
  const Media due = media(tk, img, 530, 525, 550, 540);
  EXPECT_GT(due.r, 200);
  EXPECT_GT(due.g, 200);
  EXPECT_GT(due.b, 200);

  // The selected second card stands 25 units higher: its raised top shows over the table.
  const Media alzata = media(tk, img, 275, 465, 285, 480);
  EXPECT_GT(alzata.g, 150);
  EXPECT_GT(alzata.r, 150);
  const Media non_alzata = media(tk, img, 340, 465, 350, 475);  // above the fourth card: table
  EXPECT_EQ(non_alzata.r, 0);
  EXPECT_EQ(non_alzata.g, 112);

  // Blue back of deck A on seat 3's first card, red back of deck B on its last.
  const Media blu = media(tk, img, 262, 45, 268, 90);
  EXPECT_GT(blu.b, blu.r + 30);
  const Media rosso = media(tk, img, 500, 45, 540, 90);
  EXPECT_GT(rosso.r, rosso.b + 30);
  // Seat 2 holds deck B (red, lying), seat 4 deck A (blue, lying).
  const Media rosso_lato = media(tk, img, 40, 200, 90, 240);
  EXPECT_GT(rosso_lato.r, rosso_lato.b + 30);
  const Media blu_lato = media(tk, img, 710, 200, 760, 240);
  EXPECT_GT(blu_lato.b, blu_lato.r + 30);

  // The stock's red back; the pile's face, the two of spades, is mostly white.
  const Media tallone = media(tk, img, 415, 280, 445, 320);
  EXPECT_GT(tallone.r, tallone.b + 30);
  const Media pozzo = media(tk, img, 345, 260, 395, 340);
  EXPECT_GT(pozzo.r + pozzo.g + pozzo.b, 3 * 150);

  // The seat to play (1) has its name in white; seat 3's is not white.
  EXPECT_TRUE(contiene_bianco(tk, img, 368, 464, 420, 480));
  EXPECT_FALSE(contiene_bianco(tk, img, 368, 124, 420, 140));
}

INSTANTIATE_TEST_SUITE_P(Schermi, TavoloQt, ::testing::Values(QSize(1024, 779), QSize(1920, 1050)),
                         [](const auto& i) { return "client" + std::to_string(i.param.width()); });

// The names are reprinted before every turn, the seat to play in white: each
// reprint leaves exactly what one print of the names in their last colours
// leaves on the table without them, with no fringe of an old colour and no
// letters grown heavier.
struct CasoRistampa {
  const char* nome;
  QSize client;
  std::vector<int> turni;  // the seat to play at each reprint, the last one shown

  friend void PrintTo(const CasoRistampa& c, std::ostream* os) { *os << c.nome; }
};

class RistampaDeiNomi : public ::testing::TestWithParam<CasoRistampa> {};

TEST_P(RistampaDeiNomi, LasciaGliStessiPixelDiUnaSolaStampa) {
  const CasoRistampa& c = GetParam();
  TavoloReale ristampato(c.client);
  ristampato.dipingi_tavolo();
  for (const int turno : c.turni) {
    ristampato.st.turno = static_cast<std::int16_t>(turno);
    Posiziona_Players(ristampato.g);
  }

  TavoloReale una_volta(c.client);
  for (int posto = 1; posto <= 4; ++posto) una_volta.st.nomi[posto].clear();
  una_volta.dipingi_tavolo();
  una_volta.st.nomi = ristampato.st.nomi;
  una_volta.st.turno = static_cast<std::int16_t>(c.turni.back());
  Posiziona_Players(una_volta.g);

  const QImage atteso = una_volta.tk.immagine_tavolo();
  const QImage visto = ristampato.tk.immagine_tavolo();
  EXPECT_EQ(differenze(visto, atteso), "");
  // The seat to play shows white, the one that played before shows none.
  const float y3 = una_volta.st.altezza_carta + 30;
  EXPECT_EQ(contiene_bianco(ristampato.tk, visto, 368, y3, 420, y3 + 16), c.turni.back() == 3);
}

INSTANTIATE_TEST_SUITE_P(
    Turni, RistampaDeiNomi,
    ::testing::Values(CasoRistampa{"giro_intero", QSize(1024, 779), {2, 3, 4, 1}},
                      CasoRistampa{"due_giri_grande", QSize(1920, 1050), {2, 3, 4, 1, 2, 3}},
                      CasoRistampa{"stesso_colore", QSize(1024, 779), {1, 1, 1}}),
    [](const auto& i) { return std::string(i.param.nome); });

// After a resize the table is painted again at the new size: exactly what the
// same painting at that size shows, not the old picture stretched. Nothing of
// the game changes meanwhile.
struct CasoRidimensiona {
  const char* nome;
  QSize prima, dopo;
  friend void PrintTo(const CasoRidimensiona& c, std::ostream* os) { *os << c.nome; }
};

class Ridimensionamento : public ::testing::TestWithParam<CasoRidimensiona> {};

TEST_P(Ridimensionamento, IlTavoloRestaNitidoAllaNuovaMisura) {
  const CasoRidimensiona& c = GetParam();
  TavoloReale ridimensionato(c.prima);
  ridimensionato.dipingi_tavolo();
  const StatoTavolo prima = ridimensionato.st;
  ridimensionato.tk.ridimensiona_client(c.dopo);
  prova::sbriga_eventi();
  // Pictures not yet rendered at the new size are stretched for a moment;
  // the table is then painted sharp at the next servicing of events.
  QElapsedTimer attesa;
  attesa.start();
  while (ridimensionato.tk.tavolo_provvisorio() && attesa.elapsed() < 20000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  EXPECT_FALSE(ridimensionato.tk.tavolo_provvisorio());

  TavoloReale diretto(c.dopo);
  diretto.dipingi_tavolo();
  EXPECT_EQ(differenze(ridimensionato.tk.immagine_tavolo(), diretto.tk.immagine_tavolo()), "");
  EXPECT_EQ(ridimensionato.st.ncarte, prima.ncarte);
  EXPECT_EQ(ridimensionato.st.tavolo, prima.tavolo);
}

INSTANTIATE_TEST_SUITE_P(
    Misure, Ridimensionamento,
    ::testing::Values(CasoRidimensiona{"ingrandito", QSize(1024, 779), QSize(1920, 1050)},
                      CasoRidimensiona{"rimpicciolito", QSize(1920, 1050), QSize(800, 600)},
                      CasoRidimensiona{"solo_in_larghezza", QSize(1024, 779), QSize(1500, 779)}),
    [](const auto& i) { return std::string(i.param.nome); });

bool attendi_nitido(QtToolkit& tk) {
  QElapsedTimer attesa;
  attesa.start();
  while (tk.tavolo_provvisorio() && attesa.elapsed() < 20000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  return !tk.tavolo_provvisorio();
}

// The pixel size of every card `w` x `h` (drawing units) on a table picture of `img`.
QSize misura_carta(QSize img, float w, float h) {
  return {static_cast<int>(std::floor(w * img.width() / LARGHEZZA_LOGICA + 0.5)),
          static_cast<int>(std::floor(h * img.height() / ALTEZZA_LOGICA + 0.5))};
}

bool pronta(ImmaginiCarte& immagini, Archivio a, int indice, QSize pixel) {
  bool esatta = false;
  immagini.immagine_pronta(a, indice, pixel, esatta);
  return esatta;
}

bool tutte_pronte(ImmaginiCarte& immagini, QSize su, QSize giu) {
  for (int f = 1; f <= 52; ++f) {
    if (!pronta(immagini, Archivio::carta, f, su) || !pronta(immagini, Archivio::cartao, f, giu)) return false;
  }
  for (int i = 0; i <= 1; ++i) {
    if (!pronta(immagini, Archivio::dorsov, i, su) || !pronta(immagini, Archivio::dorsoo, i, giu)) return false;
  }
  return true;
}

// While the window's edge is dragged, the table is painted again at every size
// from the pictures already made, stretched: nothing is made at the sizes
// passed through, but for what the first size had begun (a size after a pause
// may be the only one, and has its pictures asked for at once). Once the size
// settles, the pictures the table shows are made, and only they, and the
// table is sharp. A card not shown yet is then stretched for a moment rather
// than waited for, and brings the rest of the deck at that size.
TEST(Trascinamento, AlleMisureDiPassaggioNonSiFaNullaEAllaFineSoloLeCarteMostrate) {
  TavoloReale t(QSize(1024, 779));
  t.dipingi_tavolo();
  ImmaginiCarte& immagini = t.tk.immagini_carte();
  const float W = t.st.larghezza_carta, H = t.st.altezza_carta;
  QWidget* superficie = t.tk.finestra().centralWidget();
  const QSize primo = superficie->size();
  ASSERT_TRUE(prova::entro_poco(
      [&] { return tutte_pronte(immagini, misura_carta(primo, W, H), misura_carta(primo, H, W)); }));
  const std::uint64_t fatte = immagini.immagini_fatte();

  // The sizes come one after another, with no events serviced between them.
  std::vector<QSize> passaggio;
  for (int i = 1; i <= 8; ++i) {
    passaggio.emplace_back(primo.width() - 13 * i, primo.height() - 9 * i);
    superficie->resize(passaggio.back());
    ASSERT_EQ(superficie->size(), passaggio.back());
    EXPECT_TRUE(t.tk.tavolo_provvisorio()) << i;
  }

  ASSERT_TRUE(attendi_nitido(t.tk));
  const QSize finale = superficie->size();
  ASSERT_EQ(finale, passaggio.back());
  std::set<std::pair<Archivio, int>> mostrate;
  for (const OperazioneTavolo& op : t.tk.elenco_disegni().operazioni()) {
    if (op.tipo == OperazioneTavolo::Tipo::immagine) mostrate.insert({op.archivio, op.indice});
  }
  const auto misura = [&](Archivio archivio, QSize s) {
    const bool distesa = archivio == Archivio::cartao || archivio == Archivio::dorsoo;
    return distesa ? misura_carta(s, H, W) : misura_carta(s, W, H);
  };
  for (std::size_t i = 1; i + 1 < passaggio.size(); ++i) {
    for (const auto& [archivio, indice] : mostrate)
      EXPECT_FALSE(pronta(immagini, archivio, indice, misura(archivio, passaggio[i]))) << i << " " << indice;
  }
  for (const auto& [archivio, indice] : mostrate)
    EXPECT_TRUE(pronta(immagini, archivio, indice, misura(archivio, finale))) << indice;
  // Those shown at the size settled on, and at most those the first size had begun.
  const std::uint64_t nuove = immagini.immagini_fatte() - fatte;
  EXPECT_GE(nuove, mostrate.size());
  EXPECT_LE(nuove, 2 * mostrate.size());
  TavoloReale diretto(finale);
  diretto.dipingi_tavolo();
  EXPECT_EQ(differenze(t.tk.immagine_tavolo(), diretto.tk.immagine_tavolo()), "");

  // A face the table does not show, painted in the drawing space the game
  // sets again after every resize.
  t.tk.imposta_scala(LARGHEZZA_LOGICA, ALTEZZA_LOGICA);
  int nuova = 1;
  while (mostrate.contains({Archivio::carta, nuova})) ++nuova;
  const QSize su = misura_carta(finale, W, H);
  EXPECT_FALSE(pronta(immagini, Archivio::carta, nuova, su));
  t.tk.dipingi(Archivio::carta, nuova, 100, 150, W, H);
  EXPECT_TRUE(t.tk.tavolo_provvisorio());
  ASSERT_TRUE(attendi_nitido(t.tk));
  EXPECT_TRUE(pronta(immagini, Archivio::carta, nuova, su));
  EXPECT_TRUE(prova::entro_poco([&] { return tutte_pronte(immagini, su, misura_carta(finale, H, W)); }));
  diretto.tk.dipingi(Archivio::carta, nuova, 100, 150, W, H);
  EXPECT_EQ(differenze(t.tk.immagine_tavolo(), diretto.tk.immagine_tavolo()), "");
}

// A single new size has the pictures the table shows asked for at once, long
// before the moment a dragged edge is waited for: they are made while no
// event is serviced at all.
TEST(Trascinamento, UnaMisuraSolaChiedeSubitoLeCarteMostrate) {
  TavoloReale t(QSize(1024, 779));
  t.dipingi_tavolo();
  ASSERT_TRUE(attendi_nitido(t.tk));
  ImmaginiCarte& immagini = t.tk.immagini_carte();
  const float W = t.st.larghezza_carta, H = t.st.altezza_carta;
  const QSize nuova(900, 700);
  t.tk.finestra().centralWidget()->resize(nuova);
  ASSERT_TRUE(t.tk.tavolo_provvisorio());
  // Seat 1's first card and the red back of the stock.
  EXPECT_TRUE(prova::entro_poco([&] {
    return pronta(immagini, Archivio::carta, 13, misura_carta(nuova, W, H)) &&
           pronta(immagini, Archivio::dorsov, 1, misura_carta(nuova, W, H));
  }));
  EXPECT_TRUE(t.tk.tavolo_provvisorio());
  ASSERT_TRUE(attendi_nitido(t.tk));
}

// The table picture's memory serves again after a resize only when nothing
// else holds it: a copy taken before keeps its pixels.
TEST(Trascinamento, UnaCopiaDelTavoloNonCambiaConLaFinestra) {
  TavoloReale t(QSize(1024, 779));
  t.dipingi_tavolo();
  ASSERT_TRUE(attendi_nitido(t.tk));
  const QImage copia = t.tk.immagine_tavolo();
  const QImage com_era = copia.copy();
  for (const QSize s : {QSize(900, 700), QSize(1024, 779), QSize(700, 500)}) {
    t.tk.ridimensiona_client(s);
    ASSERT_TRUE(attendi_nitido(t.tk));
    t.tk.cancella();
  }
  EXPECT_EQ(differenze(copia, com_era), "");
}

// What the window keeps to paint again stays bounded: repainting the same
// places over and over keeps the list as long as one painting made it, and a
// clearing of the whole drawing empties it.
TEST(ElencoDelTavolo, RestaLimitatoESiSvuotaAllaCancellazione) {
  TavoloReale t(QSize(1024, 779));
  t.dipingi_tavolo();
  const std::size_t dopo_un_tavolo = t.tk.elenco_disegni().operazioni().size();
  for (int giro = 0; giro < 200; ++giro) {
    t.st.turno = static_cast<std::int16_t>(giro % 4 + 1);
    ridisegno_carte(t.g);
    for (std::uint8_t s = 2; s <= 4; ++s) ridisegno_dorsi(t.g, s);
    calo_carte(t.g, 2);
    calo_carte(t.g, 4);
    Posiziona_Players(t.g);
  }
  t.st.turno = 1;
  t.dipingi_tavolo();
  EXPECT_EQ(t.tk.elenco_disegni().operazioni().size(), dopo_un_tavolo);

  t.tk.cancella();
  EXPECT_TRUE(t.tk.elenco_disegni().operazioni().empty());
  t.tk.imposta_colore_sfondo(ARGENTO);
  EXPECT_TRUE(t.tk.elenco_disegni().operazioni().empty());
}

}  // namespace
}  // namespace gavorello
