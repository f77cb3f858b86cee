// A sound device that does nothing: the game's answer when no audio is available.
#pragma once

#include "sound/dispositivi.h"

namespace gavorello {

class DispositivoMuto final : public DispositivoMci {
 public:
  void imposta_file(const std::string&) override {}
  void comando(ComandoMci) override {}
  void imposta_da(long) override {}
  std::uint32_t riproduzione() const override { return 0; }
  void alla_fine(std::function<void(std::int16_t, std::uint32_t)>) override {}
};

}  // namespace gavorello
