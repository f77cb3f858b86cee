#include "sound/sdl/dispositivi_sdl.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <malloc.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace gavorello {

namespace {

using Orologio = std::chrono::steady_clock;

// General MIDI soundfont of the timgm6mb-soundfont package.
constexpr const char* SOUNDFONT = "/usr/share/sounds/sf2/TimGM6mb.sf2";

constexpr int FREQUENZA = 44100;
constexpr int CANALI_USCITA = 2;
constexpr int CAMPIONI_BUFFER = 1024;  // about 23 ms: a card sound follows the click closely
// Enough for the fastest deal, where several card sounds overlap.
constexpr int CANALI_MIXER = 16;

// How often the open output is looked at to see whether it has fallen silent.
constexpr std::chrono::milliseconds CONTROLLO{250};

// Less of a song than this played nothing a player could hear.
constexpr std::uint64_t MICROSECONDI_MINIMI = 250'000;

// The synthesiser reads the soundfont of every song it loads in an OpenMP
// loop, and the OpenMP runtime keeps the team of one worker per core it made
// for it, idle, for as long as the thread that loaded lives: the game's, so
// the whole run. While one of these lives, loops started on this thread run
// on it alone; the soundfont reads no slower so (about 15 ms, against 45 with
// the team on a busy machine). Where the synthesiser brought no OpenMP
// runtime there is nothing to do.
class SenzaSquadraOpenMp {
 public:
  SenzaSquadraOpenMp() {
    static const auto imposta = reinterpret_cast<void (*)(int)>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
    static const auto massimo = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "omp_get_max_threads"));
    if (imposta == nullptr || massimo == nullptr) return;
    imposta_ = imposta;
    prima_ = massimo();
    imposta_(1);
  }
  ~SenzaSquadraOpenMp() {
    if (imposta_ != nullptr) imposta_(prima_);
  }
  SenzaSquadraOpenMp(const SenzaSquadraOpenMp&) = delete;
  SenzaSquadraOpenMp& operator=(const SenzaSquadraOpenMp&) = delete;

 private:
  void (*imposta_)(int) = nullptr;
  int prima_ = 1;
};

// What a device has loaded for the open output; freed before the output
// closes, read again at the device's next play.
class UtenteAudio {
 public:
  virtual void rilascia() = 0;

 protected:
  UtenteAudio() = default;
  ~UtenteAudio() = default;
  UtenteAudio(const UtenteAudio&) = default;
  UtenteAudio& operator=(const UtenteAudio&) = default;
};

// The audio output, shared by both devices. It opens at the first play,
// closes once everything has been silent for RIPOSO_AUDIO and opens again at
// the next play; a thread of its own watches for the silence and sleeps while
// the output is closed. Every use of the mixer, on the game's thread or on
// that one, holds the lock of `blocca`.
class Audio {
 public:
  static std::shared_ptr<Audio> condivisa() {
    std::shared_ptr<Audio> a = unica().lock();
    if (!a) {
      a = std::shared_ptr<Audio>(new Audio());
      unica() = a;
    }
    return a;
  }

  static std::weak_ptr<Audio>& unica() {
    static std::weak_ptr<Audio> u;
    return u;
  }

  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  ~Audio() {
    {
      const std::lock_guard<std::mutex> blocco(mutex_);
      fine_ = true;
    }
    veglia_.notify_all();
    if (guardiano_.joinable()) guardiano_.join();
    if (aperta_) {
      Mix_HookMusicFinished(nullptr);
      Mix_HaltMusic();
      Mix_HaltChannel(-1);
      chiudi();
    }
    if (mix_iniziato_) Mix_Quit();
  }

  std::unique_lock<std::mutex> blocca() { return std::unique_lock<std::mutex>(mutex_); }

  // With the lock held. True once the output is open, opening it when it is
  // closed. Once an opening has failed it is not tried again, so a machine
  // without audio does not pay for a failing open at every sound.
  bool pronta() {
    if (aperta_) return true;
    if (fallita_) return false;
    if (!apri()) {
      fallita_ = true;
      return false;
    }
    aperta_ = true;
    ultimo_suono_ = Orologio::now();
    if (!guardiano_.joinable()) guardiano_ = std::thread([this] { sorveglia(); });
    veglia_.notify_all();
    return true;
  }

  // With the lock held.
  bool aperta() const { return aperta_; }

  // With the lock held: something starts playing now.
  void suono_partito() { ultimo_suono_ = Orologio::now(); }

  // With the lock held: a song has been freed. What the synthesiser held for
  // it (the whole soundfont, read anew for each song) lies free in the heap,
  // most of it in pieces the allocator keeps; it is handed back to the
  // system once the output has closed.
  void canzone_liberata() { da_restituire_ = true; }

  void iscrivi(UtenteAudio& u) {
    const std::lock_guard<std::mutex> blocco(mutex_);
    utenti_.push_back(&u);
  }
  // With the lock held, so that the output cannot close between a device's
  // leaving and its freeing what it loaded.
  void cancella(UtenteAudio& u) { std::erase(utenti_, &u); }

  // Microseconds of audio mixed since the program started, counted on the
  // audio thread: how long a song has played, whatever the load of the machine.
  static std::uint64_t microsecondi_mixati() { return mixati_.load(); }

 private:
  Audio() = default;

  bool apri() {
    if (!sdl_pronto_) {
      // Ctrl+C, SIGTERM and SIGHUP are the program's to handle: SDL would take
      // some for an event queue nobody reads, and the game could then not be
      // stopped.
      SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
      sdl_pronto_ = true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (!mix_iniziato_) {
      Mix_Init(MIX_INIT_MID);  // without it only the songs stay silent
      std::error_code errore;
      if (std::filesystem::is_regular_file(SOUNDFONT, errore)) Mix_SetSoundFonts(SOUNDFONT);
      mix_iniziato_ = true;
    }
    if (Mix_OpenAudio(FREQUENZA, MIX_DEFAULT_FORMAT, CANALI_USCITA, CAMPIONI_BUFFER) != 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    Mix_AllocateChannels(CANALI_MIXER);
    int frequenza = 0;
    Uint16 formato = 0;
    int canali = 0;
    Mix_QuerySpec(&frequenza, &formato, &canali);
    frequenza_.store(frequenza);
    byte_per_campione_.store(canali * static_cast<int>(SDL_AUDIO_BITSIZE(formato)) / 8);
    Mix_RegisterEffect(MIX_CHANNEL_POST, &Audio::conta, nullptr, nullptr);
    return true;
  }

  // The devices let go of what they loaded first: a song of the synthesiser
  // does not outlive the output it was read for. The whole audio subsystem
  // goes, so that no thread of SDL's is left waking.
  void chiudi() {
    for (UtenteAudio* u : utenti_) u->rilascia();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    aperta_ = false;
  }

  // The watching thread: asleep while the output is closed; while it is
  // open, it looks every CONTROLLO whether anything still plays. Nothing can
  // be playing once it decides to close: it holds the lock, and every play
  // takes it.
  void sorveglia() {
    pthread_setname_np(pthread_self(), "audio-riposo");
    std::unique_lock<std::mutex> blocco(mutex_);
    while (!fine_) {
      if (!aperta_) {
        veglia_.wait(blocco);
        continue;
      }
      veglia_.wait_for(blocco, CONTROLLO);
      if (fine_ || !aperta_) continue;
      const Orologio::time_point ora = Orologio::now();
      if (Mix_Playing(-1) != 0 || Mix_PlayingMusic() != 0) {
        ultimo_suono_ = ora;
      } else if (ora - ultimo_suono_ >= RIPOSO_AUDIO) {
        chiudi();
        if (da_restituire_) {
          da_restituire_ = false;
          // Not under the lock: a play meanwhile finds the output open
          // again, and this loop sees it before it waits.
          blocco.unlock();
          malloc_trim(0);
          blocco.lock();
        }
      }
    }
  }

  // Mixer effect on the whole output: counts the time mixed, changes nothing.
  static void conta(int, void*, int lunghezza, void*) {
    const int byte = byte_per_campione_.load();
    const int frequenza = frequenza_.load();
    if (byte <= 0 || frequenza <= 0) return;
    const auto campioni = static_cast<std::uint64_t>(lunghezza / byte);
    mixati_.fetch_add(campioni * 1'000'000U / static_cast<std::uint64_t>(frequenza));
  }

  static inline std::atomic<std::uint64_t> mixati_{0};
  static inline std::atomic<int> frequenza_{0};
  static inline std::atomic<int> byte_per_campione_{0};

  std::mutex mutex_;
  std::condition_variable veglia_;
  std::thread guardiano_;
  std::vector<UtenteAudio*> utenti_;
  Orologio::time_point ultimo_suono_;
  bool sdl_pronto_ = false;
  bool mix_iniziato_ = false;
  bool aperta_ = false;
  bool fallita_ = false;
  bool fine_ = false;
  bool da_restituire_ = false;
};

class OndaSdl final : public DispositivoMci, private UtenteAudio {
 public:
  OndaSdl() : audio_(Audio::condivisa()) { audio_->iscrivi(*this); }
  OndaSdl(const OndaSdl&) = delete;
  OndaSdl& operator=(const OndaSdl&) = delete;

  ~OndaSdl() override {
    const std::unique_lock<std::mutex> blocco = audio_->blocca();
    audio_->cancella(*this);
    rilascia();  // stops what still plays
  }

  void imposta_file(const std::string& percorso) override { file_ = percorso; }

  void comando(ComandoMci c) override {
    const std::unique_lock<std::mutex> blocco = audio_->blocca();
    libera_finiti();
    switch (c) {
      case ComandoMci::Open:
        chiudi();
        aperto_ = file_;
        break;
      case ComandoMci::Play:
        suona();
        break;
      case ComandoMci::Close:
        chiudi();
        break;
    }
  }

  // Every play starts from the beginning of the sound, which is the only
  // position the game asks for.
  void imposta_da(long) override {}

  // A wave device reports nothing, so its plays need no numbers.
  std::uint32_t riproduzione() const override { return 0; }
  void alla_fine(std::function<void(std::int16_t, std::uint32_t)>) override {}

 private:
  void suona() {
    if (!aperto_ || illeggibile_ || !audio_->pronta()) return;
    if (suono_ == nullptr) {
      suono_ = Mix_LoadWAV(aperto_->c_str());
      // A file that cannot be read is not read again at every play.
      illeggibile_ = suono_ == nullptr;
      if (illeggibile_) return;
    }
    if (Mix_PlayChannel(-1, suono_, 0) >= 0) audio_->suono_partito();
  }

  // A sound still playing is not cut: it is kept until its channels are done
  // and freed at a later command, here on the game's thread.
  void chiudi() {
    aperto_.reset();
    illeggibile_ = false;
    if (suono_ == nullptr) return;
    if (in_uso(suono_)) {
      in_chiusura_.push_back(suono_);
    } else {
      Mix_FreeChunk(suono_);
    }
    suono_ = nullptr;
  }

  // The output is closing, or the device goes.
  void rilascia() override {
    if (suono_ != nullptr) Mix_FreeChunk(suono_);
    suono_ = nullptr;
    for (Mix_Chunk* c : in_chiusura_) Mix_FreeChunk(c);
    in_chiusura_.clear();
  }

  bool in_uso(const Mix_Chunk* suono) const {
    if (!audio_->aperta()) return false;  // no channels then, not even to look at
    const int canali = Mix_AllocateChannels(-1);
    for (int k = 0; k < canali; ++k) {
      if (Mix_Playing(k) != 0 && Mix_GetChunk(k) == suono) return true;
    }
    return false;
  }

  void libera_finiti() {
    std::erase_if(in_chiusura_, [this](Mix_Chunk* c) {
      if (in_uso(c)) return false;
      Mix_FreeChunk(c);
      return true;
    });
  }

  std::shared_ptr<Audio> audio_;  // first member: the output outlives the sounds
  std::string file_;
  std::optional<std::string> aperto_;  // the file of the last "Open", until "Close"
  bool illeggibile_ = false;
  Mix_Chunk* suono_ = nullptr;
  std::vector<Mix_Chunk*> in_chiusura_;
};

class SequencerSdl final : public DispositivoMci, private UtenteAudio {
 public:
  SequencerSdl() : audio_(Audio::condivisa()) { audio_->iscrivi(*this); }
  SequencerSdl(const SequencerSdl&) = delete;
  SequencerSdl& operator=(const SequencerSdl&) = delete;

  ~SequencerSdl() override {
    const std::unique_lock<std::mutex> blocco = audio_->blocca();
    audio_->cancella(*this);
    // Once the hook is off no report can come from the audio thread.
    if (audio_->aperta()) Mix_HookMusicFinished(nullptr);
    SequencerSdl* questo = this;
    attivo_.compare_exchange_strong(questo, nullptr);
    rilascia();
  }

  void imposta_file(const std::string& percorso) override { file_ = percorso; }

  void comando(ComandoMci c) override {
    const std::unique_lock<std::mutex> blocco = audio_->blocca();
    switch (c) {
      case ComandoMci::Open:
        chiudi();
        aperto_ = file_;
        break;
      case ComandoMci::Play:
        suona();
        break;
      case ComandoMci::Close:
        chiudi();
        break;
    }
  }

  // Songs always start from their beginning.
  void imposta_da(long) override {}

  std::uint32_t riproduzione() const override { return riproduzione_.load(); }

  void alla_fine(std::function<void(std::int16_t, std::uint32_t)> notifica) override {
    const std::lock_guard<std::mutex> blocco(mutex_notifica_);
    notifica_ = std::move(notifica);
  }

 private:
  void suona() {
    if (aperto_ && canzone_ == nullptr && !illeggibile_ && audio_->pronta()) {
      const SenzaSquadraOpenMp un_filo;
      canzone_ = Mix_LoadMUS(aperto_->c_str());
      illeggibile_ = canzone_ == nullptr;  // not read again at every play
    }
    if (canzone_ == nullptr) {
      ++riproduzione_;
      riferisci(MCI_FAILURE);
      return;
    }
    if (Mix_PlayingMusic() != 0) ferma(MCI_SUPERSEDED);
    // Numbered only now: the song before has been stopped and reported, or
    // had ended and reported already (SDL_mixer halts a song and calls the
    // hook under the lock that Mix_PlayingMusic takes), so no report of it
    // can carry the new number.
    ++riproduzione_;
    attivo_.store(this);
    Mix_HookMusicFinished(&SequencerSdl::finita);
    codice_fine_.store(MCI_SUCCESSFUL);
    inizio_.store(Audio::microsecondi_mixati());
    if (Mix_PlayMusic(canzone_, 0) != 0) {
      codice_fine_.store(MCI_FAILURE);
      riferisci(MCI_FAILURE);
      return;
    }
    audio_->suono_partito();
  }

  void chiudi() {
    aperto_.reset();
    illeggibile_ = false;
    if (canzone_ == nullptr) return;
    if (Mix_PlayingMusic() != 0) ferma(MCI_ABORTED);
    libera();
  }

  // The output is closing, so nothing plays; or the device goes. The song
  // opened stays opened, to be read again at its next play.
  void rilascia() override {
    if (canzone_ != nullptr) libera();
  }

  void libera() {
    Mix_FreeMusic(canzone_);
    canzone_ = nullptr;
    audio_->canzone_liberata();
  }

  // The code is set before halting, so that a song ending by itself at the
  // same moment reports the stop too, never a successful end.
  void ferma(std::int16_t codice) {
    codice_fine_.store(codice);
    Mix_HaltMusic();  // calls the hook at once, on this thread
  }

  // SDL_mixer's hook: on the audio thread when a song ends, on the calling
  // thread when it is halted. It only hands the code on; a song that ended
  // having played next to nothing was no song.
  static void finita() {
    SequencerSdl* s = attivo_.load();
    if (s == nullptr) return;
    std::int16_t codice = s->codice_fine_.load();
    if (codice == MCI_SUCCESSFUL && Audio::microsecondi_mixati() - s->inizio_.load() < MICROSECONDI_MINIMI) {
      codice = MCI_FAILURE;
    }
    s->riferisci(codice);
  }

  // Always about the last play started.
  void riferisci(std::int16_t codice) {
    const std::lock_guard<std::mutex> blocco(mutex_notifica_);
    if (notifica_) notifica_(codice, riproduzione_.load());
  }

  static inline std::atomic<SequencerSdl*> attivo_{nullptr};

  std::shared_ptr<Audio> audio_;  // first member: the output outlives the song
  std::string file_;
  std::optional<std::string> aperto_;  // the song of the last "Open", until "Close"
  bool illeggibile_ = false;
  Mix_Music* canzone_ = nullptr;
  std::atomic<std::int16_t> codice_fine_{MCI_SUCCESSFUL};
  std::atomic<std::uint64_t> inizio_{0};
  std::atomic<std::uint32_t> riproduzione_{0};
  std::mutex mutex_notifica_;
  std::function<void(std::int16_t, std::uint32_t)> notifica_;
};

}  // namespace

std::unique_ptr<DispositivoMci> crea_onda_sdl() { return std::make_unique<OndaSdl>(); }

std::unique_ptr<DispositivoMci> crea_sequencer_sdl() { return std::make_unique<SequencerSdl>(); }

bool uscita_audio_aperta() {
  const std::shared_ptr<Audio> a = Audio::unica().lock();
  if (!a) return false;
  const std::unique_lock<std::mutex> blocco = a->blocca();
  return a->aperta();
}

}  // namespace gavorello
