#include "window/qt/programma.h"

#include <QApplication>
#include <cstdio>
#include <exception>
#include <memory>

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
