// Servicing events: quitting from anywhere, message boxes, the timer, calls
// queued from other threads, resizes, and handlers that fail.
#include <gtest/gtest.h>

#include <ostream>

#include <QAbstractButton>
#include <QCloseEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <stdexcept>
#include <thread>

#include "sound/dispositivi.h"
#include "test_qt_registro.h"
#include "window/progetto_finestra.h"
#include "window/qt/qt_toolkit.h"

namespace gavorello {
namespace {

using prova::sbriga_eventi;

// Fixture for the event tests: a shown window with the recording handler attached, and a one-shot
// sentinel timer that ends any wait still running after 10 seconds.
class QtEventi : public ::testing::Test {
 protected:
  // The handler is attached before the window is shown so the first showing already reaches it;
  // those events are then serviced and cleared, so every count a test reads starts from zero.
  void SetUp() override {
    tk.collega(&registro);
    tk.finestra().show();
    sbriga_eventi();
    registro.eventi.clear();
    // A broken quit would wait forever: fail instead, and let the test unwind.
    sentinella.setSingleShot(true);
    // The sentinel both asks to quit and closes any open message box, so it ends a wait in
    // servi_finche as well as one inside a modal message, whichever the test is stuck in.
    QObject::connect(&sentinella, &QTimer::timeout, [this] {
      ADD_FAILURE() << "still waiting after 10 s";
      tk.richiedi_uscita();
      if (QMessageBox* box = tk.messaggio_aperto()) box->close();
    });
    sentinella.start(10000);
  }
  // The handler is detached here because the registro, declared after tk, is destroyed before it;
  // without this tk could call into a destroyed handler.
  void TearDown() override { tk.collega(nullptr); }

  // A close request as the window system sends it to the window.
  void chiedi_chiusura() {
    // The event goes to the native window handle rather than the QMainWindow, and being posted it
    // is only delivered when events are next serviced; postEvent takes ownership of the event.
    QCoreApplication::postEvent(tk.finestra().windowHandle(), new QCloseEvent);
  }

  // Services events until `fatto` holds; every wait here has an event coming.
  template <typename F>
  void servi_finche(F fatto) {
    while (!fatto()) tk.servi_eventi();
  }

  QtToolkit tk;
  // The registro holds a reference to tk, so it must stay declared after tk to be built after it.
  prova::Registro registro{tk};
  QTimer sentinella;
};

// The predicate never holds, so the loop can only end by the Uscita exception; the last check
// shows the quit stays in force on every later servicing.
TEST_F(QtEventi, UnaChiusuraDuranteIlServizioFaUscire) {
  chiedi_chiusura();
  EXPECT_THROW(servi_finche([] { return false; }), Uscita);
  EXPECT_EQ(registro.conta("QueryUnload"), 1);
  EXPECT_FALSE(tk.finestra().isVisible());
  EXPECT_THROW(tk.servi_eventi(), Uscita);  // and it stays so
}

// With no handler nobody answers QueryUnload by asking to quit, so the close request is refused
// and the window stays shown.
TEST_F(QtEventi, UnaChiusuraSenzaRichiestaDiUscitaLasciaLaFinestra) {
  tk.collega(nullptr);
  chiedi_chiusura();
  sbriga_eventi();
  EXPECT_TRUE(tk.finestra().isVisible());
}

TEST_F(QtEventi, UnaChiusuraConUnMessaggioApertoLoChiudeEFaUscire) {
  // A zero-delay timer fires inside the message's own modal loop, once the box is open; a failed
  // ASSERT there only leaves the lambda.
  QTimer::singleShot(0, [this] {
    ASSERT_NE(tk.messaggio_aperto(), nullptr);
    chiedi_chiusura();
  });
  EXPECT_THROW(tk.messaggio("Uscire da Gavorello?", Pulsanti::si_no), Uscita);
  EXPECT_EQ(tk.messaggio_aperto(), nullptr);
  EXPECT_EQ(registro.conta("QueryUnload"), 1);
}

// Inside a handler nothing throws: the handler ends, then servicing unwinds.
TEST_F(QtEventi, UnMessaggioDentroUnGestoreNonLanciaMai) {
  // Both answers start as si, so the expected no and ok can only come from the two calls.
  int chiamate = 0;
  bool lanciata = false;
  Risposta prima = Risposta::si;
  Risposta dopo = Risposta::si;
  // The handler is queued and runs at the next servicing, inside servi_finche below.
  tk.accoda_evento([&](GestoreEventi&) {
    ++chiamate;
    try {
      // This timer fires while the first message's modal loop is running, so the close arrives
      // with the box open.
      QTimer::singleShot(0, [this] { chiedi_chiusura(); });
      prima = tk.messaggio("Uscire da Gavorello?", Pulsanti::si_no);  // closed by the quit
      dopo = tk.messaggio("Nessuna mano è stata ancora giocata");      // not even shown
    } catch (...) {
      lanciata = true;
    }
  });
  // Uscita surfaces only after the handler has returned; chiamate equal to 1 shows the handler was
  // run once and not repeated.
  EXPECT_THROW(servi_finche([] { return false; }), Uscita);
  EXPECT_EQ(chiamate, 1);
  EXPECT_FALSE(lanciata);
  EXPECT_EQ(prima, Risposta::no);
  EXPECT_EQ(dopo, Risposta::ok);
}

// One button case: the button set shown, the caption of the button to click, and the answer
// messaggio must return; PrintTo names the case by that caption.
struct CasoMessaggio {
  Pulsanti pulsanti;
  const char* premuto;
  Risposta attesa;
  friend void PrintTo(const CasoMessaggio& c, std::ostream* os) { *os << c.premuto; }
};

// Inherits QtEventi's setup, sentinel included, so a click that never lands still ends the wait.
class QtMessaggi : public QtEventi, public ::testing::WithParamInterface<CasoMessaggio> {};

TEST_P(QtMessaggi, IlMessaggioRendeIlPulsantePremuto) {
  const CasoMessaggio c = GetParam();
  QStringList pulsanti;
  QString titolo;
  bool con_icona = true;
  // Runs inside the modal loop: it reads title, icon and button captions before clicking, and the
  // captures by reference stay valid because messaggio blocks until the box is closed.
  QTimer::singleShot(0, [&] {
    QMessageBox* box = tk.messaggio_aperto();
    ASSERT_NE(box, nullptr);
    titolo = box->windowTitle();
    con_icona = box->icon() != QMessageBox::NoIcon;
    for (QAbstractButton* b : box->buttons()) pulsanti << b->text();
    for (QAbstractButton* b : box->buttons())
      if (b->text() == QString::fromUtf8(c.premuto)) b->click();
  });
  EXPECT_EQ(tk.messaggio("Uscire da Gavorello?", c.pulsanti), c.attesa);
  EXPECT_EQ(titolo, QStringLiteral("Gavorello"));
  EXPECT_FALSE(con_icona);
  // The captions are sorted so the comparison does not depend on the order the box lays its
  // buttons out in.
  pulsanti.sort();
  const QStringList attesi = c.pulsanti == Pulsanti::ok ? QStringList{"OK"} : QStringList{"No", "Sì"};
  EXPECT_EQ(pulsanti, attesi);
  EXPECT_EQ(tk.messaggio_aperto(), nullptr);
}

// Three cases cover the single OK button and both answers of the yes/no pair.
INSTANTIATE_TEST_SUITE_P(Pulsanti, QtMessaggi,
                         ::testing::Values(CasoMessaggio{Pulsanti::ok, "OK", Risposta::ok},
                                           CasoMessaggio{Pulsanti::si_no, "Sì", Risposta::si},
                                           CasoMessaggio{Pulsanti::si_no, "No", Risposta::no}));

// The timer must keep firing while on: three ticks are waited for, then after switching off a 30
// ms wait, six intervals of 5 ms, must add none.
TEST_F(QtEventi, IlTimerBatteFinchéEAcceso) {
  tk.imposta_timer(5, true);
  EXPECT_TRUE(tk.timer_attivo());
  EXPECT_EQ(tk.intervallo_timer(), 5);
  servi_finche([&] { return registro.conta("Timer") >= 3; });
  tk.imposta_timer(5, false);
  EXPECT_FALSE(tk.timer_attivo());
  const int battiti = registro.conta("Timer");
  bool svegliato = false;
  // The single-shot only gives servi_finche an event to wake on; the check is that no Timer
  // arrived meanwhile.
  QTimer::singleShot(30, [&] { svegliato = true; });
  servi_finche([&] { return svegliato; });
  EXPECT_EQ(registro.conta("Timer"), battiti);
}

TEST_F(QtEventi, UnEventoAccodatoDaUnAltroThreadArrivaAlServizioSeguente) {
  // The event is queued from another thread and the thread joined, so the enqueue has finished
  // before the counts are read.
  std::thread audio([this] { tk.accoda_evento([](GestoreEventi& g) { g.MMC1_Done(MCI_SUCCESSFUL); }); });
  audio.join();
  EXPECT_EQ(registro.conta("MMC1_Done"), 0);  // nothing runs outside servicing
  // The queued call runs at a later servicing on this thread, and its code reaches the handler
  // unchanged.
  servi_finche([&] { return registro.conta("MMC1_Done") > 0; });
  EXPECT_EQ(registro.fine_canzone, MCI_SUCCESSFUL);
}

// The first queued handler throws; servicing must go on to the second, and the loop must not
// rethrow.
TEST_F(QtEventi, UnGestoreCheFallisceNonFermaIlServizio) {
  tk.accoda_evento([](GestoreEventi&) { throw std::runtime_error("guasto"); });
  tk.accoda_evento([](GestoreEventi& g) { g.MMC1_Done(MCI_ABORTED); });
  EXPECT_NO_THROW(servi_finche([&] { return registro.conta("MMC1_Done") > 0; }));
}

// ridimensiona_client takes client pixels while the outer sizes are in twips: width at least 900 *
// TWIPS_PER_PIXEL, height strictly more than 700 * TWIPS_PER_PIXEL.
TEST_F(QtEventi, RidimensionareEMinimizzareAvvisanoIlGioco) {
  tk.ridimensiona_client({900, 700});
  EXPECT_GE(registro.conta("Resize"), 1);
  EXPECT_GE(tk.larghezza_esterna(), 900 * TWIPS_PER_PIXEL);
  EXPECT_GT(tk.altezza_esterna(), 700 * TWIPS_PER_PIXEL);  // the menu bar is outside the client

  // Events are cleared before each state change so each Resize count belongs to that change alone.
  registro.eventi.clear();
  tk.finestra().showMinimized();
  sbriga_eventi();
  EXPECT_GE(registro.conta("Resize"), 1);
  EXPECT_TRUE(tk.minimizzata());
  registro.eventi.clear();
  tk.finestra().showNormal();
  sbriga_eventi();
  EXPECT_GE(registro.conta("Resize"), 1);
  EXPECT_FALSE(tk.minimizzata());
}

// The game sets its scale again inside the resize handler: by then the client
// area must already have its new size, from the very first showing on.
TEST(QtRidimensionamento, IlGestoreVedeGiaLaNuovaMisuraDelClient) {
  // No fixture here: the resize handler must be set before attaching, and the window sized before
  // its first showing.
  QtToolkit tk;
  prova::Registro registro{tk};
  std::vector<QSize> visti;
  registro.su_resize = [&] {
    // The handler sets the scale again and records the client size it sees at that moment.
    tk.imposta_scala(LARGHEZZA_LOGICA, ALTEZZA_LOGICA);
    visti.push_back(tk.dimensione_client());
  };
  tk.collega(&registro);
  tk.finestra().resize(1300, 900);
  tk.finestra().show();
  sbriga_eventi();
  // The first showing must already have called the handler, at 1300 pixels wide.
  ASSERT_FALSE(visti.empty());
  EXPECT_EQ(visti.back(), tk.dimensione_client());
  EXPECT_EQ(tk.dimensione_client().width(), 1300);

  // ridimensiona_client calls the handler before returning, with the new size already in place.
  tk.ridimensiona_client({700, 400});
  EXPECT_EQ(visti.back(), QSize(700, 400));
  // After the rescale a logical rectangle of 0,0 to 800,600 maps onto the whole 700x400 client.
  tk.riquadro_pieno(0, 0, 800, 600, BIANCO);
  EXPECT_EQ(tk.rettangolo_pixel(0, 0, 800, 600), QRect(0, 0, 700, 400));
  // Detached before the registro, declared after tk, is destroyed.
  tk.collega(nullptr);
}

}  // namespace
}  // namespace gavorello
