// The controls of the window: geometry in drawing units, the name-box array,
// the design order, and which presses reach the table and which stay with a
// control.
#include <gtest/gtest.h>

#include <ostream>

#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextEdit>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "test_qt_registro.h"
#include "window/progetto_finestra.h"
#include "window/qt/qt_toolkit.h"

namespace gavorello {
namespace {

using prova::sbriga_eventi;

class QtControlli : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registry is linked before the window is shown and resized, so it hears whatever those
    // steps raise; the last step of SetUp throws that away.
    tk.collega(&registro);
    tk.finestra().show();
    sbriga_eventi();
    tk.ridimensiona_client({1024, 779});
    tk.imposta_scala(LARGHEZZA_LOGICA, ALTEZZA_LOGICA);
    // Tests count events from here, so start-up events never inflate a count such as
    // conta("MouseDown").
    registro.eventi.clear();
  }
  // registro is destroyed before tk, being declared after it, so the link is dropped first and tk
  // keeps no pointer to a dead registry.
  void TearDown() override { tk.collega(nullptr); }

  // A press and a release at a point of the client area, delivered the way the
  // window system delivers them: to whatever widget lies under the point.
  void clic(QPoint client, Qt::MouseButton tasto = Qt::LeftButton) {
    // client is in central-widget coordinates; the event goes to the QWindow, which wants
    // window-local and global positions.
    QWidget* sup = tk.finestra().centralWidget();
    const QPointF in_finestra = sup->mapTo(&tk.finestra(), QPointF(client));
    const QPointF globale = sup->mapToGlobal(QPointF(client));
    QMouseEvent giu(QEvent::MouseButtonPress, in_finestra, in_finestra, globale, tasto, tasto, Qt::NoModifier);
    // Sending to the window handle rather than to a widget lets Qt pick the child under the point,
    // as the window system would.
    QCoreApplication::sendEvent(tk.finestra().windowHandle(), &giu);
    // After a release no button is still held, hence Qt::NoButton for the buttons argument.
    QMouseEvent su(QEvent::MouseButtonRelease, in_finestra, in_finestra, globale, tasto, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(tk.finestra().windowHandle(), &su);
    // Queued work the press started is run before the test asserts.
    sbriga_eventi();
  }

  // The geometry is relative to the parent, and it is used as the client point that clic expects.
  QPoint centro(Controllo c) { return tk.widget(c)->geometry().center(); }

  // One key press per character, carrying the character as its text and no key code; no releases
  // are sent.
  void digita(QWidget* w, const QString& testo) {
    for (const QChar ch : testo) {
      QKeyEvent giu(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QCoreApplication::sendEvent(w, &giu);
    }
  }

  QtToolkit tk;
  // registro is built from tk, so it must be declared after it: members are initialised in
  // declaration order.
  prova::Registro registro{tk};
};

struct CasoMisura {
  Controllo c;
  float twips_l;  // design size
  float twips_a;
};

// A size in drawing units is the size in twips over the client's, times 800
// or 600: at the design width 1152 twips are 60 units.
TEST_F(QtControlli, LeMisureDiProgettoInUnitaDiDisegno) {
  // Card, title, panes, a name box and a shape, each with its design size in twips.
  const CasoMisura casi[] = {
      {{Nome::carta, 1}, 1152, 1836}, {{Nome::cartao, 52}, 1836, 1152}, {{Nome::dorsov, 1}, 1152, 1836},
      {{Nome::quadro}, 7680, 5760},   {{Nome::TxtItaliano}, 5472, 3851}, {{Nome::Text4}, 2895, 1560},
      {{Nome::TxtPlayer, 1}, 1152, 288}, {{Nome::Shape1, 1}, 1152, 192},
  };
  // The example of the comment above: 1152 / CLIENT_TWIPS_LARGHEZZA * 800 = 60.
  EXPECT_NEAR(tk.proprieta({Nome::carta, 1}, Proprieta::width).value_or(-1), 60, 0.001);
  // The height is scaled against the client's own 779 pixels in twips, while the width uses the
  // fixed design constant.
  const float client_twips_a = 779 * TWIPS_PER_PIXEL;
  for (const CasoMisura& k : casi) {
    EXPECT_NEAR(tk.proprieta(k.c, Proprieta::width).value_or(-1), k.twips_l / CLIENT_TWIPS_LARGHEZZA * 800, 0.001);
    EXPECT_NEAR(tk.proprieta(k.c, Proprieta::height).value_or(-1), k.twips_a / client_twips_a * 600, 0.001);
    // Some controls have no widget; for those that do, the pixel size is the twips over 15,
    // rounded, e.g. 1152 / 15 = 76.8 gives 77.
    if (const QWidget* w = tk.widget(k.c)) {  // placed at 15 twips a pixel
      EXPECT_EQ(w->size(), QSize(std::lround(k.twips_l / 15), std::lround(k.twips_a / 15)));
    }
  }
}

// Read and written through the scale set last: a resize in between changes
// nothing of what is read back, as the resizing pass needs.
TEST_F(QtControlli, LaGeometriaTornaUgualeDopoScritturaELettura) {
  const Controllo quadro{Nome::quadro};
  // At 1024 x 779 for 800 x 600 units, 200 units are 256 pixels and 152.16 units are 197.55,
  // placed at 198; the size stays 7680 / 15 by 5760 / 15.
  tk.sposta(quadro, 200, 152.16F);
  EXPECT_EQ(tk.widget(quadro)->geometry(), QRect(256, 198, 512, 384));

  // The client changes but the scale is not set again, so reads and writes still go through the
  // 1024 x 779 scale.
  tk.ridimensiona_client({2048, 1000});
  for (Proprieta p : {Proprieta::left, Proprieta::top, Proprieta::width, Proprieta::height}) {
    const float v = tk.proprieta(quadro, p).value();
    tk.imposta_proprieta(quadro, p, v * 1.5F);
    EXPECT_NEAR(tk.proprieta(quadro, p).value(), v * 1.5F, 0.01);
  }
  // The next scale spans the new client: the same twips read as fewer units.
  tk.imposta_scala(LARGHEZZA_LOGICA, ALTEZZA_LOGICA);
  EXPECT_NEAR(tk.proprieta(quadro, Proprieta::width).value(), 400 * 1.5F / 2, 0.01);
  EXPECT_NEAR(tk.proprieta(quadro, Proprieta::height).value(), 5760 * 1.5F / 15000 * 600, 0.01);
  EXPECT_EQ(tk.widget(quadro)->geometry().width(), 768);  // 1.5 times its 512 design pixels
}

// A timer has a position but no size.
TEST_F(QtControlli, UnaProprietaMancanteEAssente) {
  EXPECT_TRUE(tk.proprieta({Nome::Timer1}, Proprieta::left).has_value());
  EXPECT_TRUE(tk.proprieta({Nome::Timer1}, Proprieta::top).has_value());
  EXPECT_FALSE(tk.proprieta({Nome::Timer1}, Proprieta::width).has_value());
  EXPECT_FALSE(tk.proprieta({Nome::Timer1}, Proprieta::height).has_value());
  // None of these report any geometry, and writing it or moving them does not create one.
  for (const Controllo c : {Controllo{Nome::menu_game}, Controllo{Nome::velocità, 1}, Controllo{Nome::TxtPlayer, 9},
                            Controllo{Nome::carta, 0}}) {
    for (Proprieta p : {Proprieta::left, Proprieta::top, Proprieta::width, Proprieta::height}) {
      tk.imposta_proprieta(c, p, 10);
      EXPECT_FALSE(tk.proprieta(c, p).has_value());
    }
    tk.sposta(c, 1, 1);
  }
  // For controls that do not exist, showing, raising and setting text are all ignored.
  for (const Controllo c : {Controllo{Nome::TxtPlayer, 9}, Controllo{Nome::carta, 0}}) {  // no such control
    tk.mostra(c, true);
    tk.in_primo_piano(c);
    tk.imposta_testo(c, "x");
    EXPECT_FALSE(tk.visibile(c));
    EXPECT_EQ(tk.testo(c), "");
  }
  tk.imposta_proprieta({Nome::Timer1}, Proprieta::width, 10);
  EXPECT_FALSE(tk.proprieta({Nome::Timer1}, Proprieta::width).has_value());
}

// The visibility of each design control matches the design table, and the title picture is among
// the visible ones.
TEST_F(QtControlli, AllaCreazioneSoloIlQuadroSiVede) {
  for (const ControlloProgetto& p : controlli_progetto()) EXPECT_EQ(tk.visibile(p.controllo), p.visibile);
  EXPECT_TRUE(tk.visibile({Nome::quadro}));
}

// A box added to the array copies the first one's geometry and font but starts hidden.
TEST_F(QtControlli, UnaCasellaAggiuntaECopiaNascostaDellaPrima) {
  const Controllo prima{Nome::TxtPlayer, 1};
  const Controllo seconda{Nome::TxtPlayer, 2};
  tk.sposta(prima, 75, 32);
  tk.aggiungi_controllo(seconda);
  ASSERT_TRUE(tk.esiste(seconda));
  EXPECT_FALSE(tk.visibile(seconda));
  for (Proprieta p : {Proprieta::left, Proprieta::top, Proprieta::width, Proprieta::height})
    EXPECT_FLOAT_EQ(tk.proprieta(seconda, p).value(), tk.proprieta(prima, p).value());
  EXPECT_EQ(tk.widget(seconda)->font(), tk.widget(prima)->font());

  tk.mostra(seconda, true);
  // Of nine typed letters only seven are kept; each accepted one raises one TxtPlayer_Change, and
  // every box index recorded is 2.
  digita(tk.widget(seconda), QStringLiteral("abcdefghi"));
  EXPECT_EQ(tk.testo(seconda), "abcdefg");
  EXPECT_EQ(registro.conta("TxtPlayer_Change"), 7);
  EXPECT_TRUE(std::all_of(registro.caselle.begin(), registro.caselle.end(), [](int i) { return i == 2; }));

  // Adding an existing box, or an index of a control that is not a box array, changes nothing.
  tk.aggiungi_controllo(seconda);  // already there
  tk.aggiungi_controllo({Nome::quadro, 1});  // not an array of boxes
  EXPECT_FALSE(tk.esiste({Nome::quadro, 1}));
}

TEST_F(QtControlli, IlTestoMessoDalGiocoAvvisaEResta) {
  const Controllo casella{Nome::TxtPlayer, 1};
  // Text set by the game skips the typing limit and raises one change, for box 1.
  tk.imposta_testo(casella, "Àlessandro");  // longer than typing allows: kept whole
  EXPECT_EQ(tk.testo(casella), "Àlessandro");
  EXPECT_EQ(registro.caselle, std::vector<int>{1});
  tk.mostra(casella, true);
  // The box already holds more than seven letters, so a typed letter is refused, while Backspace
  // still removes one.
  digita(tk.widget(casella), QStringLiteral("x"));
  EXPECT_EQ(tk.testo(casella), "Àlessandro");
  QKeyEvent cancella(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
  QCoreApplication::sendEvent(tk.widget(casella), &cancella);
  EXPECT_EQ(tk.testo(casella), "Àlessandr");

  // Carriage return and line feed in a pane come back unchanged.
  tk.imposta_testo({Nome::TxtItaliano}, "Prima riga\r\nSeconda è qui");
  EXPECT_EQ(tk.testo({Nome::TxtItaliano}), "Prima riga\r\nSeconda è qui");
}

// Additions go after the design controls and the menu bar, in the order they were made, whatever
// their kind.
TEST_F(QtControlli, LElencoSegueIlProgettoPoiIMenuPoiLeAggiunte) {
  tk.aggiungi_controllo({Nome::TxtPlayer, 2});
  tk.aggiungi_voce({Nome::canzoni, 2});
  tk.aggiungi_controllo({Nome::TxtPlayer, 3});
  std::vector<Controllo> atteso;
  for (const ControlloProgetto& p : controlli_progetto()) atteso.push_back(p.controllo);
  for (const VoceMenu& v : barra_menu()) atteso.push_back(v.voce);
  atteso.push_back({Nome::TxtPlayer, 2});
  atteso.push_back({Nome::canzoni, 2});
  atteso.push_back({Nome::TxtPlayer, 3});
  EXPECT_EQ(tk.elenco_controlli(), atteso);
  EXPECT_EQ(atteso.front(), (Controllo{Nome::carta, 1}));
}

TEST_F(QtControlli, UnaPressioneSulTavoloArrivaInUnitaDiDisegno) {
  // On 1000 x 500 the client centre (500, 250) is 500 * 800 / 1000 = 400 and 250 * 600 / 500 = 300
  // units.
  tk.ridimensiona_client({1000, 500});
  tk.imposta_scala(LARGHEZZA_LOGICA, ALTEZZA_LOGICA);
  // With the title hidden the press lands on the table itself.
  tk.mostra({Nome::quadro}, false);
  clic({500, 250}, Qt::RightButton);
  ASSERT_EQ(registro.conta("MouseDown"), 1);
  EXPECT_EQ(registro.tasto, TASTO_DESTRO);
  EXPECT_NEAR(registro.px, 400, 0.01);
  EXPECT_NEAR(registro.py, 300, 0.01);
}

struct CasoPressione {
  Controllo c;
  const char* evento;  // what the game hears; a press on the table is "MouseDown"
  friend void PrintTo(const CasoPressione& c, std::ostream* os) { *os << c.evento; }
};

class QtPressioni : public QtControlli, public ::testing::WithParamInterface<CasoPressione> {};

// The title picture, the panes and the name boxes keep their presses; the
// shapes let them through to the table.
TEST_P(QtPressioni, UnaPressioneSulControlloVaDoveDeve) {
  // Each control is given text, placed at 100, 100, shown and raised so that it is the widget
  // under its own centre when clicked.
  const Controllo c = GetParam().c;
  tk.mostra({Nome::quadro}, false);
  tk.imposta_testo(c, "Testo");
  tk.sposta(c, 100, 100);
  tk.mostra(c, true);
  tk.in_primo_piano(c);
  sbriga_eventi();
  // Only the click's events are counted.
  registro.eventi.clear();
  clic(centro(c));
  const std::string atteso = GetParam().evento;
  // An empty event name means that no event at all may reach the game.
  EXPECT_EQ(registro.eventi, atteso.empty() ? std::vector<std::string>{} : std::vector<std::string>{atteso});
}

INSTANTIATE_TEST_SUITE_P(Controlli, QtPressioni,
                         ::testing::Values(CasoPressione{{Nome::quadro}, "quadro_Click"},
                                           CasoPressione{{Nome::TxtItaliano}, "pannello_Click"},
                                           CasoPressione{{Nome::TxtHelp}, "pannello_Click"},
                                           CasoPressione{{Nome::Text4}, "pannello_Click"},
                                           CasoPressione{{Nome::TxtPlayer, 1}, ""},
                                           CasoPressione{{Nome::Shape1, 0}, "MouseDown"}));

TEST_F(QtControlli, LaBarraDiScorrimentoDiUnRiquadroNonEUnClic) {
  const Controllo regole{Nome::TxtItaliano};
  QString lungo;
  // Eighty lines are more than the pane shows, so its vertical scroll bar appears.
  for (int i = 0; i < 80; ++i) lungo += QStringLiteral("Riga %1 delle regole\r\n").arg(i);
  tk.imposta_testo(regole, lungo.toStdString());
  tk.mostra(regole, true);
  tk.in_primo_piano(regole);
  sbriga_eventi();
  auto* pannello = qobject_cast<QTextEdit*>(tk.widget(regole));
  ASSERT_NE(pannello, nullptr);
  const QScrollBar* barra = pannello->verticalScrollBar();
  ASSERT_TRUE(barra->isVisible());
  // A point 30 pixels above the lower end of the bar, mapped into the client coordinates that clic
  // takes.
  const QPoint in_basso = barra->mapTo(tk.finestra().centralWidget(), QPoint(barra->width() / 2, barra->height() - 30));
  registro.eventi.clear();
  clic(in_basso);
  EXPECT_GT(barra->value(), 0);
  EXPECT_TRUE(registro.eventi.empty());
}

TEST_F(QtControlli, IlPuntatoreCambiaSulTavoloEIMovimentiArrivano) {
  QWidget* tavolo = tk.finestra().centralWidget();
  // Each pointer reads back as set and gives the table widget the matching Qt cursor.
  const std::pair<Puntatore, Qt::CursorShape> casi[] = {{Puntatore::freccia_su, Qt::UpArrowCursor},
                                                         {Puntatore::clessidra, Qt::WaitCursor},
                                                         {Puntatore::predefinito, Qt::ArrowCursor}};
  for (const auto& [p, forma] : casi) {
    tk.imposta_puntatore(p);
    EXPECT_EQ(tk.puntatore(), p);
    EXPECT_EQ(tavolo->cursor().shape(), forma);
  }
  tk.mostra({Nome::quadro}, false);
  // The centre of the 1024 x 779 client, on the table since the title is hidden.
  const QPointF punto = tavolo->mapTo(&tk.finestra(), QPointF(512, 389.5));
  QMouseEvent mossa(QEvent::MouseMove, punto, punto, tavolo->mapToGlobal(QPointF(512, 389.5)), Qt::NoButton,
                    Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(tk.finestra().windowHandle(), &mossa);
  EXPECT_EQ(registro.conta("MouseMove"), 1);
}

TEST_F(QtControlli, UnTastoSulQuadroArrivaSoloSeScriveUnCarattere) {
  QWidget* quadro = tk.widget({Nome::quadro});
  // Shift alone writes no character and is dropped, while 'a' and Return arrive as character
  // codes, Return as 13.
  QKeyEvent maiuscolo(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
  QCoreApplication::sendEvent(quadro, &maiuscolo);
  QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QCoreApplication::sendEvent(quadro, &a);
  QKeyEvent invio(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QCoreApplication::sendEvent(quadro, &invio);
  EXPECT_EQ(registro.tasti, (std::vector<int>{'a', 13}));
}

}  // namespace
}  // namespace gavorello
