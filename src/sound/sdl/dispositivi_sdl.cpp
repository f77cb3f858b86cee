#include "sound/sdl/dispositivi_sdl.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace gavorello {

namespace {

// General MIDI soundfont of the timgm6mb-soundfont package.
constexpr const char* SOUNDFONT = "/usr/share/sounds/sf2/TimGM6mb.sf2";

constexpr int FREQUENZA = 44100;
constexpr int CANALI_USCITA = 2;
constexpr int CAMPIONI_BUFFER = 1024;  // about 23 ms: a card sound follows the click closely
// Enough for the fastest deal, where several card sounds overlap.
constexpr int CANALI_MIXER = 16;

// The audio output, shared by both devices and opened at the first need. It
// closes when the last device goes.
class Audio {
 public:
  static std::shared_ptr<Audio> condivisa() {
    static std::weak_ptr<Audio> unica;
    std::shared_ptr<Audio> a = unica.lock();
    if (!a) {
      a = std::shared_ptr<Audio>(new Audio());
      unica = a;
    }
    return a;
  }

  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  ~Audio() {
    if (!aperta_) return;
    Mix_HookMusicFinished(nullptr);
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // True once the output is open; one attempt only, so a machine without
  // audio does not pay for a failing open at every sound.
  bool pronta() {
    if (tentata_) return aperta_;
    tentata_ = true;
    // Ctrl+C and SIGTERM are the program's to handle: SDL would take them for
    // an event queue nobody reads, and the game could then not be stopped.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Mix_Init(MIX_INIT_MID);  // without it only the songs stay silent
    std::error_code errore;
    if (std::filesystem::is_regular_file(SOUNDFONT, errore)) Mix_SetSoundFonts(SOUNDFONT);
    if (Mix_OpenAudio(FREQUENZA, MIX_DEFAULT_FORMAT, CANALI_USCITA, CAMPIONI_BUFFER) != 0) {
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    Mix_AllocateChannels(CANALI_MIXER);
    aperta_ = true;
    return true;
  }

  bool aperta() const { return aperta_; }

 private:
  Audio() = default;
  bool tentata_ = false;
  bool aperta_ = false;
};

class OndaSdl final : public DispositivoMci {
 public:
  OndaSdl() : audio_(Audio::condivisa()) {}
  OndaSdl(const OndaSdl&) = delete;
  OndaSdl& operator=(const OndaSdl&) = delete;

  ~OndaSdl() override {
    if (!audio_->aperta()) return;
    if (suono_ != nullptr) Mix_FreeChunk(suono_);
    for (Mix_Chunk* c : in_chiusura_) Mix_FreeChunk(c);  // stops what still plays
  }

  void imposta_file(const std::string& percorso) override { file_ = percorso; }

  void comando(ComandoMci c) override {
    libera_finiti();
    switch (c) {
      case ComandoMci::Open:
        chiudi();
        if (audio_->pronta()) suono_ = Mix_LoadWAV(file_.c_str());
        break;
      case ComandoMci::Play:
        if (suono_ != nullptr) Mix_PlayChannel(-1, suono_, 0);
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
  // A sound still playing is not cut: it is kept until its channels are done
  // and freed at a later command, here on the game's thread.
  void chiudi() {
    if (suono_ == nullptr) return;
    if (in_uso(suono_)) {
      in_chiusura_.push_back(suono_);
    } else {
      Mix_FreeChunk(suono_);
    }
    suono_ = nullptr;
  }

  static bool in_uso(const Mix_Chunk* suono) {
    const int canali = Mix_AllocateChannels(-1);
    for (int k = 0; k < canali; ++k) {
      if (Mix_Playing(k) != 0 && Mix_GetChunk(k) == suono) return true;
    }
    return false;
  }

  void libera_finiti() {
    std::erase_if(in_chiusura_, [](Mix_Chunk* c) {
      if (in_uso(c)) return false;
      Mix_FreeChunk(c);
      return true;
    });
  }

  std::shared_ptr<Audio> audio_;  // first member: the output outlives the sounds
  std::string file_;
  Mix_Chunk* suono_ = nullptr;
  std::vector<Mix_Chunk*> in_chiusura_;
};

class SequencerSdl final : public DispositivoMci {
 public:
  SequencerSdl() : audio_(Audio::condivisa()) {}
  SequencerSdl(const SequencerSdl&) = delete;
  SequencerSdl& operator=(const SequencerSdl&) = delete;

  ~SequencerSdl() override {
    if (!audio_->aperta()) return;
    // Once the hook is off no report can come from the audio thread.
    Mix_HookMusicFinished(nullptr);
    SequencerSdl* questo = this;
    attivo_.compare_exchange_strong(questo, nullptr);
    if (canzone_ != nullptr) Mix_FreeMusic(canzone_);
  }

  void imposta_file(const std::string& percorso) override { file_ = percorso; }

  void comando(ComandoMci c) override {
    switch (c) {
      case ComandoMci::Open:
        chiudi();
        if (!audio_->pronta()) return;
        canzone_ = Mix_LoadMUS(file_.c_str());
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
    if (Mix_PlayMusic(canzone_, 0) != 0) {
      codice_fine_.store(MCI_FAILURE);
      riferisci(MCI_FAILURE);
    }
  }

  void chiudi() {
    if (canzone_ == nullptr) return;
    if (Mix_PlayingMusic() != 0) ferma(MCI_ABORTED);
    Mix_FreeMusic(canzone_);
    canzone_ = nullptr;
  }

  // The code is set before halting, so that a song ending by itself at the
  // same moment reports the stop too, never a successful end.
  void ferma(std::int16_t codice) {
    codice_fine_.store(codice);
    Mix_HaltMusic();  // calls the hook at once, on this thread
  }

  // SDL_mixer's hook: on the audio thread when a song ends, on the calling
  // thread when it is halted. It only hands the code on.
  static void finita() {
    if (SequencerSdl* s = attivo_.load()) s->riferisci(s->codice_fine_.load());
  }

  // Always about the last play started.
  void riferisci(std::int16_t codice) {
    const std::lock_guard<std::mutex> blocco(mutex_notifica_);
    if (notifica_) notifica_(codice, riproduzione_.load());
  }

  static inline std::atomic<SequencerSdl*> attivo_{nullptr};

  std::shared_ptr<Audio> audio_;  // first member: the output outlives the song
  std::string file_;
  Mix_Music* canzone_ = nullptr;
  std::atomic<std::int16_t> codice_fine_{MCI_SUCCESSFUL};
  std::atomic<std::uint32_t> riproduzione_{0};
  std::mutex mutex_notifica_;
  std::function<void(std::int16_t, std::uint32_t)> notifica_;
};

}  // namespace

std::unique_ptr<DispositivoMci> crea_onda_sdl() { return std::make_unique<OndaSdl>(); }

std::unique_ptr<DispositivoMci> crea_sequencer_sdl() { return std::make_unique<SequencerSdl>(); }

}  // namespace gavorello
