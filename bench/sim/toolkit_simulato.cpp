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
  voci_.clear();
  for (const VoceMenu& v : barra_menu()) voci_[v.voce] = Voce{v.spuntata, true, true, std::string(v.didascalia)};
  visibili_.clear();
  for (const ControlloProgetto& c : controlli_progetto()) visibili_[c.controllo] = c.visibile;
  testi_.clear();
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

bool ToolkitSimulato::spunta(Controllo voce) const {
  const auto it = voci_.find(voce);
  return it != voci_.end() && it->second.spuntata;
}

void ToolkitSimulato::imposta_spunta(Controllo voce, bool spuntata) {
  if (auto it = voci_.find(voce); it != voci_.end()) it->second.spuntata = spuntata;
}

bool ToolkitSimulato::abilitata(Controllo voce) const {
  const auto it = voci_.find(voce);
  return it != voci_.end() && it->second.abilitata;
}

void ToolkitSimulato::imposta_abilitata(Controllo voce, bool abilitata) {
  if (auto it = voci_.find(voce); it != voci_.end()) it->second.abilitata = abilitata;
}

std::string ToolkitSimulato::didascalia(Controllo voce) const {
  const auto it = voci_.find(voce);
  return it != voci_.end() ? it->second.didascalia : std::string();
}

void ToolkitSimulato::imposta_didascalia(Controllo voce, const std::string& testo) {
  if (auto it = voci_.find(voce); it != voci_.end()) it->second.didascalia = testo;
}

void ToolkitSimulato::aggiungi_voce(Controllo voce) {
  if (e_voce_menu(voce.nome)) voci_.try_emplace(voce);
}

bool ToolkitSimulato::esiste(Controllo c) const { return voci_.contains(c) || visibili_.contains(c); }

bool ToolkitSimulato::visibile(Controllo c) const {
  if (const auto it = voci_.find(c); it != voci_.end()) return it->second.visibile;
  const auto it = visibili_.find(c);
  return it != visibili_.end() && it->second;
}

void ToolkitSimulato::mostra(Controllo c, bool visibile) {
  if (auto it = voci_.find(c); it != voci_.end()) {
    it->second.visibile = visibile;
    return;
  }
  visibili_[c] = visibile;
}

std::string ToolkitSimulato::testo(Controllo c) const {
  const auto it = testi_.find(c);
  return it != testi_.end() ? it->second : std::string();
}

void ToolkitSimulato::imposta_testo(Controllo c, const std::string& testo) { testi_[c] = testo; }

}  // namespace gavorello
