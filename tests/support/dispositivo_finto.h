// A sound device for tests: it records every command it gets, and can pass
// them on to a real device. It numbers its plays as a real device does; a
// test reports the end of a play with `finisci`.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "sound/dispositivi.h"

namespace gavorello {

class DispositivoFinto final : public DispositivoMci {
 public:
  DispositivoFinto() = default;
  explicit DispositivoFinto(DispositivoMci& reale) : reale_(&reale) {
    reale_->alla_fine([this](std::int16_t codice, std::uint32_t numero) { finisci(codice, numero); });
  }
  DispositivoFinto(const DispositivoFinto&) = delete;
  DispositivoFinto& operator=(const DispositivoFinto&) = delete;
  ~DispositivoFinto() override {
    if (reale_ != nullptr) reale_->alla_fine({});
  }

  // "file <path>", "Open", "Play", "Close", "da <ms>", in order.
  std::vector<std::string> comandi;
  // The file of every "Open", in order.
  std::vector<std::string> aperti;
  std::string file;

  void imposta_file(const std::string& percorso) override {
    file = percorso;
    comandi.push_back("file " + percorso);
    if (reale_ != nullptr) reale_->imposta_file(percorso);
  }

  void comando(ComandoMci c) override {
    switch (c) {
      case ComandoMci::Open:
        comandi.emplace_back("Open");
        aperti.push_back(file);
        break;
      case ComandoMci::Play:
        comandi.emplace_back("Play");
        ++riproduzione_;
        break;
      case ComandoMci::Close:
        comandi.emplace_back("Close");
        break;
    }
    if (reale_ != nullptr) reale_->comando(c);
  }

  void imposta_da(long posizione) override {
    comandi.push_back("da " + std::to_string(posizione));
    if (reale_ != nullptr) reale_->imposta_da(posizione);
  }

  std::uint32_t riproduzione() const override {
    return reale_ != nullptr ? reale_->riproduzione() : riproduzione_;
  }

  void alla_fine(std::function<void(std::int16_t, std::uint32_t)> notifica) override {
    notifica_ = std::move(notifica);
  }

  // The end of a play, as the device would report it: of the last play
  // started unless another is named.
  void finisci(std::int16_t codice) { finisci(codice, riproduzione()); }
  void finisci(std::int16_t codice, std::uint32_t numero) {
    if (notifica_) notifica_(codice, numero);
  }

  void svuota() {
    comandi.clear();
    aperti.clear();
  }

 private:
  DispositivoMci* reale_ = nullptr;
  std::uint32_t riproduzione_ = 0;
  std::function<void(std::int16_t, std::uint32_t)> notifica_;
};

}  // namespace gavorello
