#include "window/qt/programma.h"

#include <QApplication>
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/casuale.h"
#include "engine/gioco.h"
#include "engine/stato.h"
#include "sound/dispositivi.h"
#include "sound/musica.h"
#include "sound/sdl/dispositivi_sdl.h"
#include "window/avvio.h"
#include "window/form1.h"
#include "window/progetto_finestra.h"
#include "window/qt/qt_toolkit.h"
#include "window/qt/segnali.h"

namespace gavorello {

namespace {

// Qt's messages while the QApplication is being built, held back: when it
// cannot start, they are a page of text that says no more than one line.
struct MessaggioQt {
  QtMsgType tipo;
  std::string file, funzione, categoria;
  int riga;
  QString testo;
};

std::vector<MessaggioQt>* trattenuti = nullptr;
QtMessageHandler gestore_precedente = nullptr;

std::string senza_schermo() {
  const char* display = std::getenv("DISPLAY");
  std::string riga = "gavorello: nessuno schermo su cui aprire la finestra";
  if (display == nullptr || *display == '\0') return riga + " (DISPLAY non impostato)\n";
  return riga + " (DISPLAY=" + display + ")\n";
}

void durante_l_avvio(QtMsgType tipo, const QMessageLogContext& contesto, const QString& testo) {
  if (tipo != QtFatalMsg) {
    trattenuti->push_back({tipo, contesto.file != nullptr ? contesto.file : "",
                           contesto.function != nullptr ? contesto.function : "",
                           contesto.category != nullptr ? contesto.category : "", contesto.line, testo});
    return;
  }
  // Qt would abort once this returns. No platform it could start means no
  // screen to show the window on; any other reason is told as Qt words it.
  std::string riga;
  if (testo.contains(QStringLiteral("platform plugin"))) {
    riga = senza_schermo();
  } else {
    riga = "gavorello: " + testo.section(QLatin1Char('\n'), 0, 0).toStdString() + "\n";
  }
  std::fputs(riga.c_str(), stderr);
  std::fflush(stderr);
  std::_Exit(1);  // nothing half-built is torn down
}

}  // namespace

std::unique_ptr<QApplication> crea_applicazione(int& argc, char** argv) {
  std::vector<MessaggioQt> messaggi;
  trattenuti = &messaggi;
  gestore_precedente = qInstallMessageHandler(durante_l_avvio);
  auto app = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(gestore_precedente);
  trattenuti = nullptr;
  for (const MessaggioQt& m : messaggi) {
    const QMessageLogContext contesto(m.file.c_str(), m.riga, m.funzione.c_str(), m.categoria.c_str());
    if (gestore_precedente != nullptr) {
      gestore_precedente(m.tipo, contesto, m.testo);
    } else {
      std::fputs((qFormatLogMessage(m.tipo, contesto, m.testo) + QLatin1Char('\n')).toLocal8Bit().constData(),
                 stderr);
    }
  }
  return app;
}

int esegui_gioco(const std::filesystem::path& cartella, FineSuSegnale& segnali,
                 const std::function<void(ProgrammaInCorso&)>& pronto) {
  QApplication::setApplicationName(
      QString::fromUtf8(NOME_APPLICAZIONE.data(), static_cast<qsizetype>(NOME_APPLICAZIONE.size())));
  try {
    StatoTavolo stato;
    CasualeStandard casuale;
    QtToolkit tk;
    segnali.collega(tk);
    // Declared after the window services, so they are gone before it: a song's
    // end reported from the audio thread never finds the window destroyed.
    const std::unique_ptr<DispositivoMci> onda = crea_onda_sdl();
    const std::unique_ptr<DispositivoMci> sequencer = crea_sequencer_sdl();
    collega_fine_canzoni(tk, *sequencer);
    Gioco g(stato, tk, casuale, *onda, *sequencer, cartella);
    g.passi = passi_del_gioco(g);
    Form1 form(g);
    tk.collega(&form);

    if (pronto) {
      ProgrammaInCorso in_corso{g, tk};
      pronto(in_corso);
    }
    Form_Load(g);
    tk.mostra_finestra();
    try {
      Form_Activate(g);
    } catch (const Uscita&) {
      // The player quit: the game loop has unwound.
    }
    Form_Unload(g);
    segnali.scollega();
    tk.collega(nullptr);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gavorello: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace gavorello
