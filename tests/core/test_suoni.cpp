// The card sound and the tie signal: loading, playing as the option says, and
// the card-sound menu with its saving and its check mark at start-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound/suoni.h"
#include "support/banco.h"
#include "support/dispositivo_finto.h"
#include "support/file_opzioni.h"
#include "window/avvio.h"

namespace gavorello {
namespace {

using Comandi = std::vector<std::string>;

// The card-rustle menu's two entries: index 0 turns the sound off, index 1 turns it on.
const Controllo NO{Nome::menu_card_rustle, 0};
const Controllo SI{Nome::menu_card_rustle, 1};

// The fake devices record each command as a string, and the bench builds the game around them in a
// folder of its own.
struct Suoni : ::testing::Test {
  DispositivoFinto onda;
  DispositivoFinto sequencer;
  Banco b{onda, sequencer};

  // For example, "carta" becomes <bench folder>/sounds/carta.wav, the path the load commands
  // expect.
  std::string file_suono(const char* nome) const {
    return (b.cartella.percorso() / "sounds" / (std::string(nome) + ".wav")).string();
  }
  // Choosing an item only queues its event, so serving the events runs it before the checks look
  // at state, check marks or the file.
  void scegli(Controllo voce) {
    b.tk.scegli(voce);
    b.tk.servi_eventi();
  }
};

TEST_F(Suoni, CaricareChiudeIlSuonoPrimaEApreIlFileDellaCartellaSuoniSenzaSuonare) {
  Apri_suono(b.g, "Notify");
  Apri_suono(b.g, "carta");
  // Each load starts with "Close", so the earlier sound is closed before the next file is opened.
  EXPECT_EQ(onda.comandi, (Comandi{"Close", "file " + file_suono("Notify"), "Open", "Close",
                                   "file " + file_suono("carta"), "Open"}));
}

TEST_F(Suoni, SuonareConIlFruscioSpentoNonFaNullaAccesoSuonaDaCapo) {
  struct Caso {
    int fruscio;
    Comandi attesi;
  };
  // With the rustle off, playing sends nothing; with it on, each call plays from position 0, so
  // two calls give two pairs.
  for (const Caso& c : {Caso{0, {}}, Caso{1, {"Play", "da 0", "Play", "da 0"}}}) {
    SCOPED_TRACE(c.fruscio);
    b.st.fruscio_attivo = static_cast<std::uint8_t>(c.fruscio);
    onda.svuota();
    suona(b.g);
    suona(b.g);
    EXPECT_EQ(onda.comandi, c.attesi);
  }
}

TEST_F(Suoni, SiAMetaManoRendeUdibileLaCartaSeguenteSenzaNuovoCaricamento) {
  // The options file is written with the rustle off, so this load leaves the card silent.
  scrivi_opzioni(b.cartella.percorso(), 0, 0);
  Form_Load(b.g);
  Apri_suono(b.g, "carta");
  suona(b.g);
  EXPECT_EQ(onda.comandi, (Comandi{"Close", "file " + file_suono("carta"), "Open"}));  // loaded, not played
  // Text4 is shown first so the check can see that choosing the entry hides it.
  b.tk.mostra(Controllo{Nome::Text4}, true);

  scegli(SI);
  EXPECT_EQ(b.st.fruscio_attivo, 1);
  EXPECT_TRUE(b.tk.spunta(SI));
  EXPECT_FALSE(b.tk.spunta(NO));
  EXPECT_FALSE(b.tk.visibile(Controllo{Nome::Text4}));
  EXPECT_EQ(righe_opzioni(b.cartella.percorso()).at(5), " 1 ");  // saved at once

  onda.svuota();
  suona(b.g);
  EXPECT_EQ(onda.comandi, (Comandi{"Play", "da 0"}));
}

TEST_F(Suoni, NoSalvatoSiRitrovaAllAvvioSuNoSoltanto) {
  Form_Load(b.g);
  scegli(NO);
  EXPECT_EQ(righe_opzioni(b.cartella.percorso()).at(5), " 0 ");

  // The next run reads the file the first one left.
  DispositivoFinto onda2, sequencer2;
  Banco dopo(onda2, sequencer2);
  std::filesystem::copy_file(b.cartella.percorso() / FILE_OPZIONI, dopo.cartella.percorso() / FILE_OPZIONI);
  // SI is already checked before Form_Load, so the NO mark afterwards can only come from the
  // copied file.
  EXPECT_TRUE(dopo.tk.spunta(SI));  // as the window is created
  Form_Load(dopo.g);
  EXPECT_TRUE(dopo.tk.spunta(NO));
  EXPECT_FALSE(dopo.tk.spunta(SI));
  EXPECT_EQ(dopo.st.fruscio_attivo, 0);
}

TEST_F(Suoni, UnValoreDelFruscioDanneggiatoSuonaESpuntaSi) {
  // A rustle value of 7 is neither 0 nor 1, yet it is treated as on.
  scrivi_opzioni(b.cartella.percorso(), 7, 0);
  Form_Load(b.g);
  EXPECT_TRUE(b.tk.spunta(SI));
  EXPECT_FALSE(b.tk.spunta(NO));
  suona(b.g);
  EXPECT_EQ(onda.comandi, (Comandi{"Play", "da 0"}));
}

}  // namespace
}  // namespace gavorello
