#include "sim/toolkit_simulato.h"

#include <algorithm>

#include "window/progetto_finestra.h"

namespace gavorello {

namespace {

// Text metrics of a plain sans font at the design client area (1024 x 779
// pixels for 800 x 600 units), enough for the boxes the game sizes by them.
constexpr float PIXEL_PER_PUNTO = 96.0F / 72.0F;

std::size_t caratteri(const std::string& s) {
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; }));
}

}  // namespace

ToolkitSimulato::ToolkitSimulato() { azzera(); }

void ToolkitSimulato::azzera() {
  controlli_.azzera();
  accodati_.clear();
  timer_attivo_ = false;
  pausa_ = false;
  intervallo_ = 1000;
  font_ = std::string(FONT_INIZIALE);
  punti_ = DIMENSIONE_FONT_INIZIALE;
  puntatore_ = Puntatore::predefinito;
  sfondo_ = ARGENTO;
}

void ToolkitSimulato::stampa(const std::string& testo, bool a_capo) {
  if (a_capo) {
    pos_x_ = 0;
    pos_y_ += altezza_riga();
  } else {
    pos_x_ += larghezza_testo(testo);
  }
}

float ToolkitSimulato::larghezza_testo(const std::string& testo) const {
  return static_cast<float>(caratteri(testo)) * 0.6F * punti_ * PIXEL_PER_PUNTO * LARGHEZZA_LOGICA / 1024.0F;
}

float ToolkitSimulato::altezza_riga() const { return 1.15F * punti_ * PIXEL_PER_PUNTO * ALTEZZA_LOGICA / 779.0F; }

void ToolkitSimulato::imposta_timer(int intervallo_ms, bool attivo) {
  intervallo_ = intervallo_ms;
  timer_attivo_ = attivo;
  prossimo_tick_ = ora_ms_ + std::max(intervallo_ms, 1);
  pausa_ = attivo;
}

void ToolkitSimulato::servi_eventi_impl() {
  if (!accodati_.empty()) {
    std::vector<std::function<void(GestoreEventi&)>> accodati;
    accodati.swap(accodati_);
    for (const auto& e : accodati) consegna(e);
    return;
  }
  if (pausa_) {
    // Nothing else happens during a pause: time runs straight to its tick.
    ora_ms_ = std::max(ora_ms_, prossimo_tick_);
    prossimo_tick_ = ora_ms_ + std::max(intervallo_, 1);
    pausa_ = false;
    consegna([](GestoreEventi& h) { h.Timer1_Timer(); });
    return;
  }
  if (giocatore) {
    giocatore();
  } else {
    richiedi_uscita();
  }
}

Risposta ToolkitSimulato::messaggio_impl(const std::string&, Pulsanti pulsanti) {
  ++messaggi_mostrati;
  return pulsanti == Pulsanti::ok ? Risposta::ok : Risposta::no;
}

void ToolkitSimulato::imposta_testo(Controllo c, const std::string& testo) {
  // A name box tells the game of every change, as the real one does.
  if (controlli_.imposta_testo(c, testo) && c.nome == Nome::TxtPlayer) {
    consegna([i = c.indice](GestoreEventi& h) { h.TxtPlayer_Change(i); });
  }
}

}  // namespace gavorello
