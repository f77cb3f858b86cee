// The rules, help and About panes and the names panel in the real window:
// each pane's text and look, typing refused in the panes, the About pane's
// centred lines, and typing in the name boxes through the game's own handler.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/casuale.h"
#include "engine/gioco.h"
#include "engine/stato.h"
#include "sound/dispositivo_muto.h"
#include "support/banco.h"
#include "support/testi_pannelli_attesi.h"
#include "test_qt_registro.h"
#include "window/avvio.h"
#include "window/form1.h"
#include "window/nomi.h"
#include "window/progetto_finestra.h"
#include "window/qt/qt_toolkit.h"

namespace gavorello {
namespace {

using prova::sbriga_eventi;

// The game on the real window, loaded and shown at the design size.
class QtPannelli : public ::testing::Test {
 protected:
  // The form is attached before Form_Load so the load's events reach the game; the client is then
  // set to 1024x779 and the drawing scale to the logical size, and quadro hidden.
  void SetUp() override {
    tk.collega(&form);
    Form_Load(g);
    tk.finestra().show();
    sbriga_eventi();
    tk.ridimensiona_client({1024, 779});
    tk.imposta_scala(LARGHEZZA_LOGICA, ALTEZZA_LOGICA);
    tk.mostra({Nome::quadro}, false);
  }
  void TearDown() override { tk.collega(nullptr); }

  // qobject_cast yields null when the control is not a QTextEdit, which each caller asserts
  // against.
  QTextEdit* riquadro(Nome n) { return qobject_cast<QTextEdit*>(tk.widget(Controllo{n})); }

  // Shows the control, brings it to the front and services events, so geometry, scroll bars and
  // focus are settled before anything is measured.
  void mostra(Nome n) {
    tk.mostra(Controllo{n}, true);
    tk.in_primo_piano(Controllo{n});
    sbriga_eventi();
  }

  // Sends press then release straight to the widget, with no event loop in between; testo is the
  // character the key types, empty for keys like Backspace.
  static void premi(QWidget* w, Qt::Key tasto, const QString& testo = {}, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent giu(QEvent::KeyPress, tasto, m, testo);
    QCoreApplication::sendEvent(w, &giu);
    QKeyEvent su(QEvent::KeyRelease, tasto, m, testo);
    QCoreApplication::sendEvent(w, &su);
  }

  // The game's folder is a fresh temporary one for each test.
  CartellaProvvisoria cartella;
  StatoTavolo st;
  QtToolkit tk;
  CasualeStandard rng;
  DispositivoMuto onda;
  DispositivoMuto sequencer;
  // Gioco takes references to the members above it, and form to the game, so this order of
  // declaration is needed.
  Gioco g{st, tk, rng, onda, sequencer, cartella.percorso()};
  Form1 form{g};
};

// Test name from the file name up to its first dot, e.g. "regole.txt" gives "regole"; with no dot
// the whole name is kept.
std::string nome_file(const TestoPannello& t) {
  const std::string f = t.file;
  return f.substr(0, f.find('.'));
}

class QtTestiPannelli : public QtPannelli, public ::testing::WithParamInterface<TestoPannello> {};

TEST_P(QtTestiPannelli, IlTestoDelFileAndandoACapoDentroIlRiquadro) {
  const Nome n = GetParam().pannello;
  const std::string atteso = testo_atteso(GetParam().file);
  // The toolkit's text must equal the file's text, and the document must hold one block per line
  // of it.
  EXPECT_EQ(tk.testo(Controllo{n}), atteso);
  QTextEdit* r = riquadro(n);
  ASSERT_NE(r, nullptr);
  // The pane shows the lines as the file has them, accents included.
  const std::vector<std::string> righe = righe_di(atteso);
  ASSERT_EQ(r->document()->blockCount(), static_cast<int>(righe.size()));
  for (int i = 0; i < r->document()->blockCount(); ++i)
    EXPECT_EQ(r->document()->findBlockByNumber(i).text().toStdString(), righe[static_cast<std::size_t>(i)]);

  // Lines wrap at the pane's width: nothing reaches past it, nothing scrolls sideways.
  mostra(n);
  // Checked only after showing, when the viewport has its real width.
  EXPECT_EQ(r->lineWrapMode(), QTextEdit::WidgetWidth);
  EXPECT_FALSE(r->horizontalScrollBar()->isVisible());
  EXPECT_LE(r->document()->idealWidth(), r->viewport()->width());
}

INSTANTIATE_TEST_SUITE_P(Riquadri, QtTestiPannelli, ::testing::ValuesIn(testi_pannelli()),
                         [](const auto& i) { return nome_file(i.param); });

class QtRiquadriInSolaLettura : public QtPannelli, public ::testing::WithParamInterface<TestoPannello> {};

// Every way of changing the text is tried, typing, Enter, Backspace at the end, Delete at the
// start, paste and cut after selecting all, and the text must stay as before.
TEST_P(QtRiquadriInSolaLettura, NonSiPuoScrivereNeCancellareNeIncollare) {
  const Nome n = GetParam().pannello;
  QTextEdit* r = riquadro(n);
  ASSERT_NE(r, nullptr);
  mostra(n);
  r->setFocus(Qt::MouseFocusReason);
  r->moveCursor(QTextCursor::End);
  const std::string prima = tk.testo(Controllo{n});
  // The clipboard holds known text, so a paste that got through would show in the text.
  QApplication::clipboard()->setText(QStringLiteral("incollato"));

  premi(r, Qt::Key_X, QStringLiteral("x"));
  premi(r, Qt::Key_Return, QStringLiteral("\r"));
  premi(r, Qt::Key_Backspace);
  r->moveCursor(QTextCursor::Start);
  premi(r, Qt::Key_Delete);
  premi(r, Qt::Key_V, QStringLiteral("v"), Qt::ControlModifier);
  r->selectAll();
  premi(r, Qt::Key_X, QStringLiteral("x"), Qt::ControlModifier);

  EXPECT_EQ(tk.testo(Controllo{n}), prima);
  EXPECT_TRUE(r->isReadOnly());
}

INSTANTIATE_TEST_SUITE_P(Riquadri, QtRiquadriInSolaLettura, ::testing::ValuesIn(testi_pannelli()),
                         [](const auto& i) { return nome_file(i.param); });

// Each pane as the window was designed: font size, colours, scroll bar,
// pointer, and whether the Tab key stops on it.
struct CasoAspetto {
  Nome pannello;
  const char* nome;
  int pixel_font;                 // at the design client area
  std::optional<QColor> sfondo;   // none: the toolkit's usual text-box colours
  std::optional<QColor> testo;
  bool barra_verticale;
  bool freccia;
  bool col_tab;
  friend void PrintTo(const CasoAspetto& c, std::ostream* os) { *os << c.nome; }
};

class QtAspettoPannelli : public QtPannelli, public ::testing::WithParamInterface<CasoAspetto> {};

TEST_P(QtAspettoPannelli, ComeProgettato) {
  const CasoAspetto& c = GetParam();
  QTextEdit* r = riquadro(c.pannello);
  ASSERT_NE(r, nullptr);
  mostra(c.pannello);
  // Font size in pixels at the design client area of 1024x779 set in SetUp.
  EXPECT_EQ(r->font().pixelSize(), c.pixel_font);
  EXPECT_FALSE(r->font().bold());
  // The expected default is the application palette for this widget's class, used when a case
  // gives no colour.
  const QPalette normale = QApplication::palette(r);
  EXPECT_EQ(r->palette().color(QPalette::Base), c.sfondo.value_or(normale.color(QPalette::Base)));
  EXPECT_EQ(r->palette().color(QPalette::Text), c.testo.value_or(normale.color(QPalette::Text)));
  EXPECT_EQ(r->verticalScrollBar()->isVisible(), c.barra_verticale);
  // The pointer is checked only for cases that demand an arrow.
  if (c.freccia) {
    EXPECT_EQ(r->viewport()->cursor().shape(), Qt::ArrowCursor);
  }
  EXPECT_EQ((r->focusPolicy() & Qt::TabFocus) != 0, c.col_tab);
  EXPECT_EQ(r->frameShape(), QFrame::StyledPanel);  // one plain border

  // Tab from a name box walks the window's controls: it stops on the pane
  // only if the pane is in the Tab order.
  const Controllo box{Nome::TxtPlayer, 1};
  // Tab starts from the first name box, shown for it, and is pressed at most six times; focus must
  // reach the pane only when its policy includes TabFocus.
  tk.mostra(box, true);
  sbriga_eventi();
  tk.widget(box)->setFocus(Qt::TabFocusReason);
  bool fermato = false;
  for (int i = 0; i < 6 && !fermato; ++i) {
    QWidget* ora = tk.finestra().focusWidget();
    ASSERT_NE(ora, nullptr);
    premi(ora, Qt::Key_Tab);
    fermato = tk.finestra().focusWidget() == r;
  }
  EXPECT_EQ(fermato, c.col_tab);
}

// The rules and help panes share a look; the About pane is smaller, pale yellow on black, with no
// scroll bar, an arrow pointer and no Tab stop.
INSTANTIATE_TEST_SUITE_P(
    Riquadri, QtAspettoPannelli,
    ::testing::Values(CasoAspetto{Nome::TxtItaliano, "regole", 16, std::nullopt, std::nullopt, true, false, true},
                      CasoAspetto{Nome::TxtHelp, "aiuto", 16, std::nullopt, std::nullopt, true, false, true},
                      CasoAspetto{Nome::Text4, "info", 10, QColor(255, 255, 192), QColor(0, 0, 0), false, true,
                                  false}),
    [](const auto& i) { return std::string(i.param.nome); });

// The About pane's lines sit in its middle: for every line of text painted,
// as much room on its left as on its right.
TEST_F(QtPannelli, LeRigheDelleInfoSonoCentrate) {
  // Every block must be centred by format, then the painted result is checked as well.
  QTextEdit* r = riquadro(Nome::Text4);
  ASSERT_NE(r, nullptr);
  mostra(Nome::Text4);
  for (QTextBlock b = r->document()->begin(); b.isValid(); b = b.next())
    EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

  const QImage img = r->viewport()->grab().toImage();
  const double meta = img.width() / 2.0;
  // Each painted line as its leftmost and rightmost dark pixel, grouping consecutive rows that
  // hold any dark pixel, gray under 100.
  std::vector<std::pair<int, int>> righe;  // dark extent of each painted line
  bool in_riga = false;
  for (int y = 0; y < img.height(); ++y) {
    int sinistra = img.width(), destra = -1;
    for (int x = 0; x < img.width(); ++x) {
      if (qGray(img.pixel(x, y)) < 100) {
        sinistra = std::min(sinistra, x);
        destra = std::max(destra, x);
      }
    }
    // A row with no dark pixel ends the line being gathered.
    if (destra < 0) {
      in_riga = false;
      continue;
    }
    // The first dark row starts a new line; later rows widen its extent.
    if (!in_riga) righe.emplace_back(sinistra, destra);
    righe.back() = {std::min(righe.back().first, sinistra), std::max(righe.back().second, destra)};
    in_riga = true;
  }
  ASSERT_GE(righe.size(), 3U);  // the name and the two closing lines
  for (const auto& [sinistra, destra] : righe) {
    // The line's centre must be within 3 pixels of the picture's, and the line must touch neither
    // edge.
    EXPECT_NEAR((sinistra + destra) / 2.0, meta, 3.0) << "a line from x " << sinistra << " to " << destra;
    EXPECT_GT(sinistra, 0);
    EXPECT_LT(destra, img.width() - 1);
  }
}

// --- The name boxes with the game's own handler -------------------------------------------------

struct CasoTastiNome {
  const char* nome;
  int box;
  std::vector<QString> tasti;  // a character each; an empty one pastes `incolla`
  QString incolla;
  std::vector<std::pair<std::string, std::string>> dopo_ogni_tasto;  // box shows, game keeps
  friend void PrintTo(const CasoTastiNome& c, std::ostream* os) { *os << c.nome; }
};

class QtCaselleNomi : public QtPannelli, public ::testing::WithParamInterface<CasoTastiNome> {};

// Boxes 2 to 4 are added before personalize_players_Click shows them; each box must start with the
// game's name, and emptying it must empty the game's name too.
TEST_P(QtCaselleNomi, IlNomeSegueOgniTastoInMaiuscolo) {
  const CasoTastiNome& c = GetParam();
  for (int k = 2; k <= 4; ++k) tk.aggiungi_controllo(Controllo{Nome::TxtPlayer, k});
  personalize_players_Click(g);
  sbriga_eventi();
  auto* box = qobject_cast<QLineEdit*>(tk.widget(Controllo{Nome::TxtPlayer, c.box}));
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->isVisible());
  EXPECT_EQ(box->text().toStdString(), st.nomi[c.box]);
  box->setFocus(Qt::MouseFocusReason);
  box->selectAll();
  premi(box, Qt::Key_Backspace);
  EXPECT_EQ(st.nomi[c.box], "");

  std::vector<std::pair<std::string, std::string>> visti;
  // An empty entry pastes from the clipboard, any other is sent as its character; after each the
  // box text and the game's name are recorded.
  for (const QString& t : c.tasti) {
    if (t.isEmpty()) {
      QApplication::clipboard()->setText(c.incolla);
      box->paste();
    } else {
      // Key_unknown carries only the text, so the box sees just the character typed.
      premi(box, Qt::Key_unknown, t);
    }
    visti.emplace_back(box->text().toStdString(), st.nomi[c.box]);
  }
  EXPECT_EQ(visti, c.dopo_ogni_tasto);
}

// Cases: lowercase kept in the box and uppercased in the game, an eighth character refused, commas
// and double quotes refused, accented letters, a paste holding a comma or longer than seven
// characters refused whole, and a paste of a valid name taken.
INSTANTIATE_TEST_SUITE_P(
    Tasti, QtCaselleNomi,
    ::testing::Values(
        CasoTastiNome{"minuscole", 2, {"l", "u", "c", "a"}, {}, {{"l", "L"}, {"lu", "LU"}, {"luc", "LUC"}, {"luca", "LUCA"}}},
        CasoTastiNome{"ottavo_carattere_rifiutato",
                      1,
                      {"a", "b", "c", "d", "e", "f", "g", "h"},
                      {},
                      {{"a", "A"},
                       {"ab", "AB"},
                       {"abc", "ABC"},
                       {"abcd", "ABCD"},
                       {"abcde", "ABCDE"},
                       {"abcdef", "ABCDEF"},
                       {"abcdefg", "ABCDEFG"},
                       {"abcdefg", "ABCDEFG"}}},
        CasoTastiNome{"virgola_e_virgolette_rifiutate",
                      3,
                      {"\"", "e", ",", "v", "\""},
                      {},
                      {{"", ""}, {"e", "E"}, {"e", "E"}, {"ev", "EV"}, {"ev", "EV"}}},
        CasoTastiNome{"lettere_accentate", 4, {"à", "é", "ÿ"}, {}, {{"à", "À"}, {"àé", "ÀÉ"}, {"àéÿ", "ÀÉŸ"}}},
        CasoTastiNome{"incollare_con_una_virgola", 2, {"a", ""}, "b,c", {{"a", "A"}, {"a", "A"}}},
        CasoTastiNome{"incollare_troppo", 2, {""}, "abcdefghij", {{"", ""}}},
        CasoTastiNome{"incollare_un_nome", 2, {""}, "Zoë", {{"Zoë", "ZOË"}}}),
    [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace gavorello
