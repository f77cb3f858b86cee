// Background music: the song menu from the music folder, the stored setting
// at start-up, "Nessuna", "MODO SEQUENZIALE", the song items and the
// sequencer's end-of-song reports, songs that cannot be played among them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/opzioni.h"
#include "sound/musica.h"
#include "support/banco.h"
#include "support/dispositivo_finto.h"
#include "support/file_opzioni.h"
#include "window/avvio.h"

namespace gavorello {
namespace {

namespace fs = std::filesystem;
using Nomi = std::vector<std::string>;

const Controllo NESSUNA{Nome::nomusic, 0};
const Controllo SEQUENZIALE{Nome::all, 0};
Controllo canzone(int k) { return Controllo{Nome::canzoni, k}; }

struct Musica : ::testing::Test {
  DispositivoFinto onda;
  DispositivoFinto sequencer;
  Banco b{onda, sequencer};

  // Wired as the program wires it: the sequencer's report comes back as a window event.
  Musica() { collega_fine_canzoni(b.tk, sequencer); }

  fs::path cartella_musica() const { return b.cartella.percorso() / "music"; }

  void metti_file(const Nomi& nomi) {
    fs::create_directories(cartella_musica());
    for (const std::string& n : nomi) std::ofstream(cartella_musica() / n) << "MThd";
  }

  // Start-up with the given stored music setting.
  void avvia(const Nomi& canzoni, int musica) {
    metti_file(canzoni);
    scrivi_opzioni(b.cartella.percorso(), 1, musica);
    Form_Load(b.g);
  }

  std::string file_canzone(const std::string& nome) const { return (cartella_musica() / (nome + ".mid")).string(); }

  // The sequencer ends its song; the report runs when events are serviced.
  void fine_canzone(std::int16_t codice = MCI_SUCCESSFUL) {
    sequencer.finisci(codice);
    b.tk.servi_eventi();
  }

  void scegli(Controllo voce) {
    b.tk.scegli(voce);
    b.tk.servi_eventi();
  }

  Nomi didascalie() const {
    Nomi d;
    for (int k = 1; k <= b.g.numero_canzoni; ++k) d.push_back(b.tk.didascalia(canzone(k)));
    return d;
  }

  // The items of the music group that carry a check mark.
  std::vector<Controllo> spuntate() const {
    std::vector<Controllo> s;
    for (const Controllo c : {NESSUNA, SEQUENZIALE}) {
      if (b.tk.spunta(c)) s.push_back(c);
    }
    for (int k = 1; k <= b.g.numero_canzoni; ++k) {
      if (b.tk.spunta(canzone(k))) s.push_back(canzone(k));
    }
    return s;
  }

  std::string riga_musica() const {
    const auto righe = righe_opzioni(b.cartella.percorso());
    return righe.size() > 6 ? righe[6] : "";
  }
};

TEST_F(Musica, IlMenuElencaLeCanzoniInOrdineDiByteSaltandoIlResto) {
  metti_file({"b.mid", "Tarantella.mid", "note.txt", "C.MID", "a.mid.bak", "a.mid", "Z&Z.mid", ".mid", "x.midi"});
  fs::create_directories(cartella_musica() / "cartella.mid");  // not an ordinary file
  costruisci_menu_canzoni(b.g);
  EXPECT_EQ(b.g.numero_canzoni, 4);
  EXPECT_EQ(didascalie(), (Nomi{"Tarantella", "Z&&Z", "a", "b"}));  // "&" doubled, shown as itself
  EXPECT_FALSE(b.tk.esiste(canzone(5)));
  EXPECT_TRUE(b.tk.visibile(canzone(1)));

  // The name with "&" plays its own file.
  canzoni_Click(b.g, 2);
  EXPECT_EQ(sequencer.aperti, Nomi{file_canzone("Z&Z")});
}

TEST_F(Musica, SenzaCartellaNessunaCanzoneENessunaVoceVuotaVisibile) {
  Form_Load(b.g);  // no music folder at all: start-up goes on
  EXPECT_EQ(b.g.numero_canzoni, 0);
  EXPECT_TRUE(b.tk.esiste(canzone(1)));
  EXPECT_FALSE(b.tk.visibile(canzone(1)));
  // It cannot be chosen; were it reached, it would play nothing.
  scegli(canzone(1));
  canzoni_Click(b.g, 1);
  EXPECT_TRUE(sequencer.comandi.empty());
}

TEST_F(Musica, SequenzialeSuonaABCAESpostaLaSpuntaMentreModoSequenzialeTieneLaSua) {
  avvia({"A.mid", "B.mid", "C.mid"}, 0);
  EXPECT_EQ(spuntate(), std::vector<Controllo>{NESSUNA});
  scegli(SEQUENZIALE);
  EXPECT_EQ(sequencer.comandi, (Nomi{"Close", "file " + file_canzone("A"), "Open", "Play"}));
  const std::vector<int> attese{1, 2, 3, 1, 2};
  for (std::size_t k = 0; k < attese.size(); ++k) {
    SCOPED_TRACE(k);
    if (k > 0) fine_canzone();
    EXPECT_EQ(spuntate(), (std::vector<Controllo>{SEQUENZIALE, canzone(attese[k])}));
  }
  EXPECT_EQ(sequencer.aperti, (Nomi{file_canzone("A"), file_canzone("B"), file_canzone("C"), file_canzone("A"),
                                    file_canzone("B")}));
}

TEST_F(Musica, ConUnaSolaCanzoneIlSequenzialeLaRipete) {
  avvia({"A.mid"}, 0);
  all_Click(b.g, 0);
  fine_canzone();
  fine_canzone();
  EXPECT_EQ(sequencer.aperti, (Nomi(3, file_canzone("A"))));
  EXPECT_EQ(spuntate(), (std::vector<Controllo>{SEQUENZIALE, canzone(1)}));
}

TEST_F(Musica, UnaCanzoneSceltaFermaLaSequenzaESuonaUnaVolta) {
  avvia({"A.mid", "B.mid", "C.mid"}, 0);
  all_Click(b.g, 0);
  sequencer.svuota();
  scegli(canzone(3));
  EXPECT_EQ(sequencer.comandi, (Nomi{"Close", "file " + file_canzone("C"), "Open", "Play"}));
  EXPECT_EQ(spuntate(), std::vector<Controllo>{canzone(3)});
  EXPECT_EQ(b.st.canzone_corrente, 0);
  fine_canzone();  // its end starts nothing
  EXPECT_EQ(sequencer.aperti, Nomi{file_canzone("C")});
  EXPECT_EQ(spuntate(), std::vector<Controllo>{canzone(3)});
}

// A song's end still waiting in the event queue when the player makes a music
// choice belongs to a play that is over: the new play goes on untouched, and
// its own end moves the sequence on.
struct CasoFineSuperata {
  const char* nome;
  std::function<void(Gioco&)> prima_della_fine;  // the play whose end is reported
  std::function<void(Gioco&)> mentre_attende;    // choices made while the report waits
  friend void PrintTo(const CasoFineSuperata& c, std::ostream* os) { *os << c.nome; }
};

class FineSuperata : public Musica, public ::testing::WithParamInterface<CasoFineSuperata> {};

TEST_P(FineSuperata, NonFaSaltareLaCanzoneDelNuovoSequenziale) {
  const CasoFineSuperata& c = GetParam();
  avvia({"A.mid", "B.mid", "C.mid"}, 0);
  c.prima_della_fine(b.g);
  sequencer.finisci(MCI_SUCCESSFUL);  // queued, not yet handled
  c.mentre_attende(b.g);
  sequencer.svuota();
  b.tk.servi_eventi();
  EXPECT_TRUE(sequencer.comandi.empty());
  EXPECT_EQ(spuntate(), (std::vector<Controllo>{SEQUENZIALE, canzone(1)}));

  fine_canzone();
  EXPECT_EQ(sequencer.aperti, Nomi{file_canzone("B")});
  EXPECT_EQ(spuntate(), (std::vector<Controllo>{SEQUENZIALE, canzone(2)}));
}

INSTANTIATE_TEST_SUITE_P(
    Scelte, FineSuperata,
    ::testing::Values(
        CasoFineSuperata{"una_canzone_poi_sequenziale", [](Gioco& g) { canzoni_Click(g, 3); },
                         [](Gioco& g) { all_Click(g, 0); }},
        CasoFineSuperata{"sequenziale_di_nuovo", [](Gioco& g) { all_Click(g, 0); }, [](Gioco& g) { all_Click(g, 0); }},
        CasoFineSuperata{"nessuna_poi_sequenziale", [](Gioco& g) { all_Click(g, 0); },
                         [](Gioco& g) {
                           nomusic_Click(g, 0);
                           all_Click(g, 0);
                         }},
        CasoFineSuperata{"una_canzone_durante_il_sequenziale_poi_sequenziale",
                         [](Gioco& g) {
                           all_Click(g, 0);
                           canzoni_Click(g, 2);
                         },
                         [](Gioco& g) { all_Click(g, 0); }}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST_F(Musica, UnaCanzoneFermataOSostituitaNonFaPartireNulla) {
  avvia({"A.mid", "B.mid"}, 0);
  all_Click(b.g, 0);
  sequencer.svuota();
  for (const std::int16_t codice : {MCI_SUPERSEDED, MCI_ABORTED}) fine_canzone(codice);
  EXPECT_TRUE(sequencer.comandi.empty());
  EXPECT_EQ(spuntate(), (std::vector<Controllo>{SEQUENZIALE, canzone(1)}));
}

// In sequential play a song that cannot be played passes its turn to the
// next; once the whole list has failed in a row the sequence falls silent
// instead of reading files for ever, "MODO SEQUENZIALE" keeping its check mark.
struct CasoCanzoniFallite {
  const char* nome;
  Nomi canzoni;
  std::vector<std::int16_t> fini;  // how each song started ends, in order
  Nomi aperte;                     // the songs opened, the first included
  bool suona_ancora;
  friend void PrintTo(const CasoCanzoniFallite& c, std::ostream* os) { *os << c.nome; }
};

class CanzoniFallite : public Musica, public ::testing::WithParamInterface<CasoCanzoniFallite> {};

TEST_P(CanzoniFallite, PassanoIlTurnoFinoAUnGiroInteroPoiSilenzio) {
  const CasoCanzoniFallite& c = GetParam();
  Nomi file;
  for (const std::string& n : c.canzoni) file.push_back(n + ".mid");
  avvia(file, MUSICA_SEQUENZIALE);
  for (const std::int16_t codice : c.fini) fine_canzone(codice);

  Nomi attese;
  for (const std::string& n : c.aperte) attese.push_back(file_canzone(n));
  EXPECT_EQ(sequencer.aperti, attese);
  if (c.suona_ancora) {
    EXPECT_EQ(spuntate(), (std::vector<Controllo>{SEQUENZIALE, canzone(b.st.canzone_corrente)}));
    EXPECT_EQ(sequencer.comandi.back(), "Play");
    return;
  }
  EXPECT_EQ(spuntate(), std::vector<Controllo>{SEQUENZIALE});
  EXPECT_EQ(b.st.canzone_corrente, 0);
  EXPECT_EQ(sequencer.comandi.back(), "Close");
  Set_Write(b.g);
  EXPECT_EQ(riga_musica(), " 101 ");  // the setting stays: the next start tries again

  // Choosing the mode again gives the list a new round from its first song.
  sequencer.svuota();
  scegli(SEQUENZIALE);
  EXPECT_EQ(sequencer.aperti, Nomi{file_canzone(c.canzoni.front())});
}

INSTANTIATE_TEST_SUITE_P(
    Sequenziale, CanzoniFallite,
    ::testing::Values(
        CasoCanzoniFallite{"tutte", {"A", "B", "C"}, {MCI_FAILURE, MCI_FAILURE, MCI_FAILURE}, {"A", "B", "C"}, false},
        CasoCanzoniFallite{"la_sola_canzone", {"A"}, {MCI_FAILURE}, {"A"}, false},
        // A song played to its end starts the count again.
        CasoCanzoniFallite{"una_buona_tra_le_guaste",
                           {"A", "B", "C"},
                           {MCI_FAILURE, MCI_SUCCESSFUL, MCI_FAILURE, MCI_FAILURE, MCI_SUCCESSFUL, MCI_FAILURE},
                           {"A", "B", "C", "A", "B", "C", "A"},
                           true},
        CasoCanzoniFallite{"guaste_dopo_una_buona",
                           {"A", "B"},
                           {MCI_SUCCESSFUL, MCI_FAILURE, MCI_FAILURE},
                           {"A", "B", "A"},
                           false}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST_F(Musica, NessunaFermaLaMusicaESalvaSubito) {
  avvia({"A.mid", "B.mid"}, MUSICA_SEQUENZIALE);
  sequencer.svuota();
  scegli(NESSUNA);
  EXPECT_EQ(sequencer.comandi, Nomi{"Close"});
  EXPECT_EQ(spuntate(), std::vector<Controllo>{NESSUNA});
  EXPECT_EQ(riga_musica(), " 0 ");
  fine_canzone();  // a report still on its way starts nothing
  EXPECT_EQ(sequencer.comandi, Nomi{"Close"});
}

TEST_F(Musica, ModoSequenzialeSalvaSubitoUnaCanzoneNo) {
  avvia({"A.mid", "B.mid"}, 0);
  scegli(SEQUENZIALE);
  EXPECT_EQ(riga_musica(), " 101 ");
  fine_canzone();  // song 2 plays: the file still says sequential, never a song's number
  EXPECT_EQ(riga_musica(), " 101 ");
  scegli(canzone(2));
  EXPECT_EQ(riga_musica(), " 101 ");  // a song item saves nothing
  Set_Write(b.g);                     // the next save, after a deal
  EXPECT_EQ(riga_musica(), " 0 ");
}

TEST_F(Musica, Salvato101RiprendeDallaPrimaCanzone) {
  avvia({"B.mid", "A.mid"}, 0);
  all_Click(b.g, 0);
  fine_canzone();  // the second song plays when the program ends

  DispositivoFinto onda2, sequencer2;
  Banco dopo(onda2, sequencer2);
  fs::copy(cartella_musica(), dopo.cartella.percorso() / "music");
  fs::copy_file(b.cartella.percorso() / FILE_OPZIONI, dopo.cartella.percorso() / FILE_OPZIONI);
  Form_Load(dopo.g);
  EXPECT_EQ(sequencer2.aperti, Nomi{(dopo.cartella.percorso() / "music" / "A.mid").string()});
  EXPECT_TRUE(dopo.tk.spunta(SEQUENZIALE));
  EXPECT_TRUE(dopo.tk.spunta(canzone(1)));
  EXPECT_FALSE(dopo.tk.spunta(NESSUNA));
}

TEST_F(Musica, UnValoreSalvatoDanneggiatoNonSpuntaNullaNonSuonaESiSalvaComeZero) {
  avvia({"A.mid"}, 57);
  EXPECT_TRUE(spuntate().empty());
  EXPECT_TRUE(sequencer.comandi.empty());
  Set_Write(b.g);
  EXPECT_EQ(riga_musica(), " 0 ");
}

TEST_F(Musica, SenzaCanzoniIlSequenzialeNonSuonaNulla) {
  avvia({"leggimi.txt"}, MUSICA_SEQUENZIALE);
  EXPECT_EQ(b.g.numero_canzoni, 0);
  EXPECT_TRUE(b.tk.spunta(SEQUENZIALE));
  scegli(SEQUENZIALE);
  fine_canzone();
  EXPECT_TRUE(sequencer.comandi.empty());
  EXPECT_EQ(spuntate(), std::vector<Controllo>{SEQUENZIALE});
  EXPECT_EQ(riga_musica(), " 101 ");
}

}  // namespace
}  // namespace gavorello
