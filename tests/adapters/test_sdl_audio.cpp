// The SDL2_mixer sound devices, on the dummy audio driver: sounds load and
// play, songs play to their end and report it through the window's event
// queue (so sequential play goes on), each report naming its play, stopped
// songs never report a successful end, missing and broken files are silent
// and report a failure, a sequence of broken songs falls silent after one
// round; once nothing plays the output closes, SDL's audio with it, no audio
// thread wakes and no thread of a song is left; and the sounds and songs the
// build makes.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "audio/brano.h"
#include "audio/midi.h"
#include "audio/onda.h"
#include "sound/musica.h"
#include "sound/sdl/dispositivi_sdl.h"
#include "support/banco.h"
#include "support/dispositivo_finto.h"
#include "support/toolkit_finto.h"
#include "window/avvio.h"
#include "window/qt/qt_toolkit.h"

namespace gavorello {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Sounds playing now. SDL_mixer's channels exist only while the output is
// open: asked with the output closed, it would read a freed table.
int suoni_in_corso() { return uscita_audio_aperta() ? Mix_Playing(-1) : 0; }

// Whether every channel falls silent within `limite`: generous, since a busy
// machine may run the audio thread late.
bool tacciono_entro(std::chrono::milliseconds limite) {
  const auto fine = std::chrono::steady_clock::now() + limite;
  while (suoni_in_corso() != 0) {
    if (std::chrono::steady_clock::now() >= fine) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// Whether the output closes within `limite`.
bool chiusa_entro(std::chrono::milliseconds limite) {
  const auto fine = std::chrono::steady_clock::now() + limite;
  while (uscita_audio_aperta()) {
    if (std::chrono::steady_clock::now() >= fine) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

std::string leggi(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  if (f) s << f.rdbuf();
  return s.str();
}

// Every thread of this process, by id, with its name.
std::map<std::string, std::string> fili_del_processo() {
  std::map<std::string, std::string> fili;
  std::error_code errore;
  for (const auto& t : fs::directory_iterator("/proc/self/task", errore)) {
    std::string nome = leggi(t.path() / "comm");
    if (!nome.empty() && nome.back() == '\n') nome.pop_back();
    fili[t.path().filename().string()] = nome;
  }
  return fili;
}

// The threads of this process that belong to the audio (SDL's, named
// "SDLAudio...", and the adapter's own "audio-riposo"), each with its name
// and how many times it has been switched out: a thread that sleeps and
// wakes counts one more.
std::map<std::string, std::string> fili_audio() {
  std::map<std::string, std::string> fili;
  for (const auto& [id, nome] : fili_del_processo()) {
    if (!nome.starts_with("SDLAudio") && nome != "audio-riposo") continue;
    std::istringstream stato(leggi(fs::path("/proc/self/task") / id / "status"));
    std::string cambi;
    for (std::string riga; std::getline(stato, riga);) {
      if (riga.find("ctxt_switches") != std::string::npos) cambi += riga + ' ';
    }
    fili[id] = nome + ": " + cambi;
  }
  return fili;
}

bool audio_sdl_in_corso(const std::map<std::string, std::string>& fili) {
  for (const auto& [id, descrizione] : fili) {
    if (descrizione.starts_with("SDLAudio")) return true;
  }
  return false;
}

// Whether a thread of this process is asleep: off the run queue ('S', and the
// kernel names where it waits). A thread that has just let its lock go is
// still on its way there, and its switch out is counted only once it is.
bool addormentato(const std::string& id) {
  const fs::path t = fs::path("/proc/self/task") / id;
  const std::string stat = leggi(t / "stat");
  const std::size_t nome_fine = stat.rfind(')');  // the name itself may hold anything
  if (nome_fine == std::string::npos || nome_fine + 2 >= stat.size() || stat[nome_fine + 2] != 'S') return false;
  const std::string dove = leggi(t / "wchan");
  return !dove.empty() && dove != "0";
}

// The audio threads once every one of them has gone to sleep and stayed so,
// its switches unchanged, for a good while; nullopt if that never comes
// within `limite`.
std::optional<std::map<std::string, std::string>> fili_audio_addormentati(std::chrono::milliseconds limite) {
  const auto fine = std::chrono::steady_clock::now() + limite;
  const auto tutti_dormono = [](const std::map<std::string, std::string>& fili) {
    for (const auto& [id, descrizione] : fili) {
      if (!addormentato(id)) return false;
    }
    return true;
  };
  while (std::chrono::steady_clock::now() < fine) {
    const std::map<std::string, std::string> prima = fili_audio();
    if (tutti_dormono(prima)) {
      std::this_thread::sleep_for(100ms);
      if (tutti_dormono(prima) && fili_audio() == prima) return prima;
    } else {
      std::this_thread::sleep_for(10ms);
    }
  }
  return std::nullopt;
}

// Only the sequencer's reports matter here, and the thread they are handled on.
class SoloFineCanzone final : public GestoreEventi {
 public:
  std::vector<std::int16_t> codici;
  std::vector<std::thread::id> fili;
  void Form_Resize() override {}
  void Form_MouseDown(std::int16_t, std::int16_t, float, float) override {}
  void Form_MouseMove(std::int16_t, std::int16_t, float, float) override {}
  void Form_QueryUnload() override {}
  void menu_Click(Controllo) override {}
  void quadro_Click() override {}
  void quadro_KeyPress(int) override {}
  void pannello_Click(Nome) override {}
  void TxtPlayer_Change(int) override {}
  void Timer1_Timer() override {}
  void MMC1_Done(std::int16_t NotifyCode) override {
    codici.push_back(NotifyCode);
    fili.push_back(std::this_thread::get_id());
  }
};

// One servicing of a whole game's events while real time runs: the fake's
// timer, armed anew each time (the game stops it at its first tick), keeps
// the fake from taking the wait for one that nothing can end.
void servi_eventi_in_tempo_reale(ToolkitFinto& tk) {
  tk.imposta_timer(10, true);
  tk.servi_eventi();
}

// A song of two short notes, a few tenths of a second long.
void scrivi_canzone_breve(const fs::path& file) {
  std::istringstream testo(
      "tempo 240\nmisura 2/4\nmelodia 0 100 64\naccordi 0 60 64\nbasso 32 80 64\n"
      "sezione A\nm C5/8 E5/8 R/4 |\na C |\nforma A\n");
  const audio::Brano b = audio::leggi_brano(testo, "breve");
  fs::create_directories(file.parent_path());
  EXPECT_TRUE(audio::scrivi_file(file, audio::codifica_smf(b.tracce, audio::DIVISIONE)));
}

// A sequencer wired as the game wires it: its reports become window events.
struct Sequenza : ::testing::Test {
  void SetUp() override {
    tk.collega(&gestore);
    tk.imposta_timer(10, true);  // keeps the fake's servicing from ending the run
    collega_fine_canzoni(tk, *sequencer);
  }

  // Services window events in real time until a report comes or time runs out.
  void servi_per(std::chrono::milliseconds durata, bool fino_al_primo = true) {
    const auto fine = std::chrono::steady_clock::now() + durata;
    while (std::chrono::steady_clock::now() < fine && !(fino_al_primo && !gestore.codici.empty())) {
      std::this_thread::sleep_for(10ms);
      tk.servi_eventi();
    }
  }

  fs::path canzone_breve() {
    const fs::path file = cartella.percorso() / "breve.mid";
    scrivi_canzone_breve(file);
    return file;
  }

  CartellaProvvisoria cartella;
  ToolkitFinto tk;
  SoloFineCanzone gestore;
  std::unique_ptr<DispositivoMci> sequencer = crea_sequencer_sdl();
};

TEST_F(Sequenza, UnaCanzoneSuonataFinoInFondoRiferisceUnoDallaCodaDegliEventi) {
  sequencer->imposta_file(canzone_breve().string());
  sequencer->comando(ComandoMci::Open);
  sequencer->comando(ComandoMci::Play);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  // Nothing is handled before the game services events.
  EXPECT_TRUE(gestore.codici.empty());

  servi_per(15s);
  EXPECT_EQ(gestore.codici, std::vector<std::int16_t>{MCI_SUCCESSFUL});
}

// The device's own reports, each with the play it ends.
TEST_F(Sequenza, UnaCanzoneChiusaOSostituitaNonRiferisceMaiUno) {
  using Rapporto = std::pair<std::int16_t, std::uint32_t>;
  std::mutex mutex;
  std::vector<Rapporto> rapporti;
  sequencer->alla_fine([&](std::int16_t codice, std::uint32_t numero) {
    const std::lock_guard<std::mutex> blocco(mutex);
    rapporti.emplace_back(codice, numero);
  });
  const fs::path file = canzone_breve();
  sequencer->imposta_file(file.string());
  sequencer->comando(ComandoMci::Open);
  sequencer->comando(ComandoMci::Play);
  sequencer->comando(ComandoMci::Play);  // played again from the start: the first play is superseded
  sequencer->comando(ComandoMci::Close);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  sequencer->imposta_file(file.string());
  sequencer->comando(ComandoMci::Open);
  sequencer->comando(ComandoMci::Play);
  sequencer->comando(ComandoMci::Open);  // a new load stops the song too

  EXPECT_EQ(sequencer->riproduzione(), 3U);

  // Longer than the song and the synthesiser's tail together.
  std::this_thread::sleep_for(5s);
  const std::lock_guard<std::mutex> blocco(mutex);
  EXPECT_EQ(rapporti, (std::vector<Rapporto>{{MCI_SUPERSEDED, 1}, {MCI_ABORTED, 2}, {MCI_ABORTED, 3}}));
}

// However the music ends, once the output has closed after it no thread is
// left of the song but the output's watcher, asleep: not SDL's, and not the
// team of workers the synthesiser's OpenMP runtime would make to read the
// soundfont and keep for the rest of the run.
struct CasoFineMusica {
  const char* nome;
  bool chiusa;  // stopped by "Close", as "Nessuna" does; else played to its end
  friend void PrintTo(const CasoFineMusica& c, std::ostream* os) { *os << c.nome; }
};

class FineMusica : public Sequenza, public ::testing::WithParamInterface<CasoFineMusica> {};

TEST_P(FineMusica, ChiusaLUscitaNonRestaAlcunFiloDellaCanzone) {
  const std::map<std::string, std::string> prima = fili_del_processo();
  sequencer->imposta_file(canzone_breve().string());
  sequencer->comando(ComandoMci::Open);
  sequencer->comando(ComandoMci::Play);
  ASSERT_EQ(Mix_PlayingMusic(), 1);
  if (GetParam().chiusa) {
    sequencer->comando(ComandoMci::Close);
    servi_per(200ms);
    EXPECT_EQ(gestore.codici, std::vector<std::int16_t>{MCI_ABORTED});
  } else {
    servi_per(15s);
    EXPECT_EQ(gestore.codici, std::vector<std::int16_t>{MCI_SUCCESSFUL});
  }
  ASSERT_TRUE(chiusa_entro(RIPOSO_AUDIO + 10s));

  // A thread that has been told to end may take a moment to be gone.
  const auto nuovi = [&prima] {
    std::map<std::string, std::string> n;
    for (const auto& [id, nome] : fili_del_processo()) {
      if (!prima.contains(id) && nome != "audio-riposo") n.emplace(id, nome);
    }
    return n;
  };
  const auto limite = std::chrono::steady_clock::now() + 5s;
  while (!nuovi().empty() && std::chrono::steady_clock::now() < limite) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(nuovi(), (std::map<std::string, std::string>{}));
}

INSTANTIATE_TEST_SUITE_P(Modi, FineMusica,
                         ::testing::Values(CasoFineMusica{"suonata_fino_in_fondo", false},
                                           CasoFineMusica{"fermata", true}),
                         [](const auto& i) { return std::string(i.param.nome); });

// The synthesiser takes even an empty file as a song and ends it at once:
// that is a failure as much as a file that is not there.
struct CasoCanzoneGuasta {
  const char* nome;
  std::optional<std::string> contenuto;  // none: no file at all
  friend void PrintTo(const CasoCanzoneGuasta& c, std::ostream* os) { *os << c.nome; }
};

class CanzoneGuasta : public Sequenza, public ::testing::WithParamInterface<CasoCanzoneGuasta> {};

TEST_P(CanzoneGuasta, NonSuonaERiferisceUnGuastoUnaVolta) {
  const fs::path file = cartella.percorso() / "guasta.mid";
  if (const auto& c = GetParam().contenuto) std::ofstream(file, std::ios::binary) << *c;
  sequencer->imposta_file(file.string());
  sequencer->comando(ComandoMci::Open);
  sequencer->comando(ComandoMci::Play);
  servi_per(15s);
  servi_per(500ms, false);  // and nothing after it
  EXPECT_EQ(gestore.codici, std::vector<std::int16_t>{MCI_FAILURE});
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  sequencer->comando(ComandoMci::Close);
}

INSTANTIATE_TEST_SUITE_P(
    File, CanzoneGuasta,
    ::testing::Values(CasoCanzoneGuasta{"mancante", std::nullopt}, CasoCanzoneGuasta{"vuota", ""},
                      CasoCanzoneGuasta{"solo_intestazione", "MThd"},
                      CasoCanzoneGuasta{"rumore", std::string(2000, '\x5a')}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST(MusicaSdl, InModoSequenzialeLaFineDellaCanzoneVeraFaPartireLaSeguente) {
  std::unique_ptr<DispositivoMci> reale = crea_sequencer_sdl();
  DispositivoFinto sequencer(*reale);
  DispositivoFinto onda;
  Banco b(onda, sequencer);
  collega_fine_canzoni(b.tk, sequencer);
  scrivi_canzone_breve(b.cartella.percorso() / "music" / "Breve.mid");
  Form_Load(b.g);
  all_Click(b.g, 0);
  ASSERT_EQ(sequencer.aperti.size(), 1U);

  const auto fine = std::chrono::steady_clock::now() + 15s;
  while (sequencer.aperti.size() < 2 && std::chrono::steady_clock::now() < fine) {
    std::this_thread::sleep_for(10ms);
    servi_eventi_in_tempo_reale(b.tk);
  }
  EXPECT_EQ(sequencer.aperti.size(), 2U);  // the only song, again
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  Form_Unload(b.g);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

// Only broken songs in the music folder: sequential play tries each once,
// then falls silent and the output closes, where it used to start the next
// song for ever.
TEST(MusicaSdl, InModoSequenzialeSoloCanzoniGuasteFannoUnGiroPoiSilenzio) {
  std::unique_ptr<DispositivoMci> reale = crea_sequencer_sdl();
  DispositivoFinto sequencer(*reale);
  DispositivoFinto onda;
  Banco b(onda, sequencer);
  collega_fine_canzoni(b.tk, sequencer);
  const fs::path musica = b.cartella.percorso() / "music";
  fs::create_directories(musica);
  std::ofstream(musica / "Guasta.mid", std::ios::binary) << std::string(2000, '\x5a');
  std::ofstream(musica / "Intestazione.mid", std::ios::binary) << "MThd";
  std::ofstream(musica / "Vuota.mid", std::ios::binary).flush();
  Form_Load(b.g);
  all_Click(b.g, 0);
  ASSERT_EQ(b.st.canzone_corrente, 1);

  const auto fine = std::chrono::steady_clock::now() + 30s;
  while (b.st.canzone_corrente != 0 && std::chrono::steady_clock::now() < fine) {
    std::this_thread::sleep_for(10ms);
    servi_eventi_in_tempo_reale(b.tk);
  }
  const auto poi = std::chrono::steady_clock::now() + 500ms;
  while (std::chrono::steady_clock::now() < poi) {
    std::this_thread::sleep_for(10ms);
    servi_eventi_in_tempo_reale(b.tk);
  }
  EXPECT_EQ(sequencer.aperti.size(), 3U);
  EXPECT_EQ(b.st.canzone_corrente, 0);
  EXPECT_TRUE(b.tk.spunta(Controllo{Nome::all, 0}));
  for (int k = 1; k <= 3; ++k) EXPECT_FALSE(b.tk.spunta(Controllo{Nome::canzoni, k})) << k;
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_TRUE(chiusa_entro(RIPOSO_AUDIO + 10s));
  Form_Unload(b.g);
}

// The program's own wiring on the real window: a song's end is handled on the
// window's thread, only when the game services events, and only while no other
// play has started since.
TEST(FineCanzoneQt, ArrivaComeEventoDellaFinestraSoloPerLaRiproduzioneInCorso) {
  CartellaProvvisoria cartella;
  QtToolkit tk;
  SoloFineCanzone gestore;
  tk.collega(&gestore);
  tk.imposta_timer(10, true);  // events keep coming while the test services them
  std::unique_ptr<DispositivoMci> sequencer = crea_sequencer_sdl();
  collega_fine_canzoni(tk, *sequencer);
  const fs::path file = cartella.percorso() / "breve.mid";
  scrivi_canzone_breve(file);

  sequencer->imposta_file(file.string());
  sequencer->comando(ComandoMci::Open);
  sequencer->comando(ComandoMci::Play);
  ASSERT_EQ(Mix_PlayingMusic(), 1);
  // The song ends on the audio thread while the game is busy: once SDL_mixer
  // says it is over, its report is in the window's queue, and nothing has run.
  const auto limite = std::chrono::steady_clock::now() + 15s;
  while (Mix_PlayingMusic() != 0 && std::chrono::steady_clock::now() < limite) std::this_thread::sleep_for(10ms);
  ASSERT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_TRUE(gestore.codici.empty());

  // The game starts the song again before it services events: the waiting
  // report is about the play before and is dropped.
  sequencer->comando(ComandoMci::Play);
  const auto breve = std::chrono::steady_clock::now() + 300ms;
  while (std::chrono::steady_clock::now() < breve) tk.servi_eventi();
  EXPECT_TRUE(gestore.codici.empty());

  // The new play's own end gets through, on this thread.
  while (gestore.codici.empty() && std::chrono::steady_clock::now() < limite + 15s) tk.servi_eventi();
  EXPECT_EQ(gestore.codici, std::vector<std::int16_t>{MCI_SUCCESSFUL});
  EXPECT_EQ(gestore.fili, std::vector<std::thread::id>{std::this_thread::get_id()});
  sequencer->comando(ComandoMci::Close);
  tk.collega(nullptr);
}

struct Onda : ::testing::Test {
  fs::path scrivi(const char* nome, const audio::Campioni& c) {
    const fs::path file = cartella.percorso() / nome;
    EXPECT_TRUE(audio::scrivi_wav(file, c));
    return file;
  }
  CartellaProvvisoria cartella;
  std::unique_ptr<DispositivoMci> onda = crea_onda_sdl();
};

TEST_F(Onda, UnSuonoSiCaricaESuonaDaCapoAdOgniPlay) {
  onda->imposta_file(scrivi("carta.wav", audio::fruscio_carta()).string());
  onda->comando(ComandoMci::Open);
  EXPECT_EQ(suoni_in_corso(), 0);  // loading never plays
  onda->comando(ComandoMci::Play);
  onda->imposta_da(0);
  EXPECT_EQ(suoni_in_corso(), 1);
  onda->comando(ComandoMci::Play);
  EXPECT_EQ(suoni_in_corso(), 2);  // the second play starts from the beginning beside the first
  EXPECT_TRUE(tacciono_entro(5s));  // both end by themselves
}

TEST_F(Onda, UnSuonoCheSuonaNonVieneTroncatoDalCaricamentoSeguente) {
  const fs::path pareggio = scrivi("Notify.wav", audio::segnale_pareggio());
  const fs::path carta = scrivi("carta.wav", audio::fruscio_carta());
  onda->imposta_file(pareggio.string());
  onda->comando(ComandoMci::Open);
  onda->comando(ComandoMci::Play);
  onda->comando(ComandoMci::Close);
  onda->imposta_file(carta.string());
  onda->comando(ComandoMci::Open);
  EXPECT_EQ(suoni_in_corso(), 1);  // the tie signal goes on
  onda->comando(ComandoMci::Play);
  EXPECT_EQ(suoni_in_corso(), 2);
  EXPECT_TRUE(tacciono_entro(10s));
  onda->comando(ComandoMci::Play);  // the card sound is still loaded
  EXPECT_EQ(suoni_in_corso(), 1);
}

TEST_F(Onda, UnFileMancanteLasciaTuttoInSilenzio) {
  onda->imposta_file((cartella.percorso() / "sounds" / "carta.wav").string());
  onda->comando(ComandoMci::Open);
  onda->comando(ComandoMci::Play);
  EXPECT_EQ(suoni_in_corso(), 0);
  onda->comando(ComandoMci::Close);
}

// The game waiting for its player, the card sound over and no music: the
// output closes and nothing of the audio wakes any more; the next sound opens
// it again and plays at once.
TEST_F(Onda, NelSilenzioLUscitaSiChiudeENessunFiloAudioSiSveglia) {
  onda->imposta_file(scrivi("carta.wav", audio::fruscio_carta()).string());
  onda->comando(ComandoMci::Open);
  EXPECT_FALSE(uscita_audio_aperta());  // opening a sound is not playing it
  onda->comando(ComandoMci::Play);
  EXPECT_TRUE(uscita_audio_aperta());
  // SDL's thread names itself once it runs.
  const auto limite = std::chrono::steady_clock::now() + 5s;
  while (!audio_sdl_in_corso(fili_audio()) && std::chrono::steady_clock::now() < limite) {
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(audio_sdl_in_corso(fili_audio()));
  ASSERT_TRUE(tacciono_entro(5s));

  ASSERT_TRUE(chiusa_entro(RIPOSO_AUDIO + 10s));
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0U);  // SDL's audio goes with the output, not only its device
  // Counted from once the thread that closed the output is asleep: it may
  // still be on its way there when the output is seen closed.
  const std::optional<std::map<std::string, std::string>> prima = fili_audio_addormentati(10s);
  ASSERT_TRUE(prima.has_value()) << "the audio threads never fall asleep";
  EXPECT_FALSE(audio_sdl_in_corso(*prima));
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(fili_audio(), *prima);  // and nothing wakes it

  onda->comando(ComandoMci::Play);
  EXPECT_EQ(suoni_in_corso(), 1);
  EXPECT_TRUE(tacciono_entro(5s));
}

TEST(SenzaAudio, SenzaDispositivoAudioIlGiocoVaAvantiInSilenzio) {
  // The devices open the output at their first need; here it cannot be had.
  const std::string driver = std::getenv("SDL_AUDIODRIVER") != nullptr ? std::getenv("SDL_AUDIODRIVER") : "";
  setenv("SDL_AUDIODRIVER", "nessuno", 1);
  CartellaProvvisoria cartella;
  const fs::path wav = cartella.percorso() / "carta.wav";
  const fs::path mid = cartella.percorso() / "breve.mid";
  ASSERT_TRUE(audio::scrivi_wav(wav, audio::fruscio_carta()));
  scrivi_canzone_breve(mid);
  {
    std::unique_ptr<DispositivoMci> onda = crea_onda_sdl();
    std::unique_ptr<DispositivoMci> sequencer = crea_sequencer_sdl();
    std::vector<std::int16_t> codici;
    sequencer->alla_fine([&codici](std::int16_t c, std::uint32_t) { codici.push_back(c); });
    onda->imposta_file(wav.string());
    sequencer->imposta_file(mid.string());
    for (DispositivoMci* d : {onda.get(), sequencer.get()}) {
      d->comando(ComandoMci::Open);
      d->comando(ComandoMci::Play);
      d->imposta_da(0);
      d->comando(ComandoMci::Close);
    }
    EXPECT_EQ(codici, std::vector<std::int16_t>{MCI_FAILURE});  // nothing was loaded, nothing ends well
  }
  setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
}

// The files the build puts beside the game.
std::vector<fs::path> file_del_gioco(const char* cartella, const char* estensione) {
  std::vector<fs::path> file;
  for (const auto& e : fs::directory_iterator(fs::path(GAVORELLO_GAME_DIR) / cartella)) {
    if (e.path().extension() == estensione) file.push_back(e.path());
  }
  return file;
}

TEST(AudioDelGioco, LeCanzoniSiCaricanoESuonanoConDurateENoteSensate) {
  const std::vector<fs::path> canzoni = file_del_gioco("music", ".mid");
  ASSERT_GE(canzoni.size(), 3U);
  std::unique_ptr<DispositivoMci> sequencer = crea_sequencer_sdl();
  for (const fs::path& file : canzoni) {
    SCOPED_TRACE(file.filename().string());
    std::ifstream f(file, std::ios::binary);
    const audio::Byte dati((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const auto smf = audio::leggi_smf(dati);
    ASSERT_TRUE(smf.has_value());
    EXPECT_GE(smf->durata_s, 40.0);
    EXPECT_LE(smf->durata_s, 90.0);
    for (const audio::NotaLetta& n : smf->note) {
      // Bass, accompaniment and tune between C2 and E6; the tambourine's own key on the drums.
      if (n.canale == 9) {
        EXPECT_EQ(n.nota, 54);
      } else {
        EXPECT_GE(n.nota, 36);
        EXPECT_LE(n.nota, 88);
      }
      EXPECT_LE(n.velocita, 100);
      EXPECT_GT(n.fine_s, n.inizio_s);
    }
    sequencer->imposta_file(file.string());
    sequencer->comando(ComandoMci::Open);
    sequencer->comando(ComandoMci::Play);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    sequencer->comando(ComandoMci::Close);
  }
}

TEST(AudioDelGioco, ISuoniSonoBreviSenzaSaturazioneEBenUdibili) {
  struct Caso {
    const char* nome;
    audio::Campioni campioni;
    double durata_min, durata_max;
  };
  const Caso casi[] = {{"carta", audio::fruscio_carta(), 0.15, 0.25}, {"Notify", audio::segnale_pareggio(), 0.6, 1.5}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const audio::Livelli l = audio::misura(c.campioni);
    EXPECT_GE(l.durata_s, c.durata_min);
    EXPECT_LE(l.durata_s, c.durata_max);
    EXPECT_LE(l.picco_db, -3.0);  // room for a few sounds at once
    EXPECT_GE(l.picco_db, -12.0);
    EXPECT_GE(l.rms_db, -30.0);
    // No click at the end.
    EXPECT_LE(std::abs(c.campioni.back()), 64);
    EXPECT_TRUE(fs::is_regular_file(fs::path(GAVORELLO_GAME_DIR) / "sounds" / (std::string(c.nome) + ".wav")));
  }
}

}  // namespace
}  // namespace gavorello
