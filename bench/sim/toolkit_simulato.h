// The window services for the headless simulation: nothing is painted or
// recorded, time is virtual, and whenever the game waits for the player the
// toolkit asks its driver for the next window event.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "finestra/toolkit_registrato.h"
#include "window/toolkit.h"

namespace gavorello {

class ToolkitSimulato final : public ToolkitRegistrato {
 public:
  ToolkitSimulato();

  // Called when the game services events and no pause is running: it must
  // deliver one event through `consegna_evento` (or ask to quit).
  std::function<void()> giocatore;
  void consegna_evento(const std::function<void(GestoreEventi&)>& evento) { consegna(evento); }

  std::int64_t ora_ms() const { return ora_ms_; }
  std::uint64_t messaggi_mostrati = 0;

  void accoda_evento(std::function<void(GestoreEventi&)> evento) override { accodati_.push_back(std::move(evento)); }

  void imposta_scala(float larghezza, float altezza) override {
    scala_w_ = larghezza;
    scala_h_ = altezza;
  }
  float larghezza_scala() const override { return scala_w_; }
  float altezza_scala() const override { return scala_h_; }

  void imposta_colore_sfondo(Colore c) override { sfondo_ = c; }
  Colore colore_sfondo() const override { return sfondo_; }
  void cancella() override {
    pos_x_ = 0;
    pos_y_ = 0;
  }

  void dipingi(Archivio, int, float, float, float, float) override {}
  void riquadro_pieno(float, float, float, float, Colore) override {}
  void cornice(float, float, float, float, Colore) override {}
  void linea(float, float, float, float, Colore) override {}

  void imposta_posizione(float x, float y) override {
    pos_x_ = x;
    pos_y_ = y;
  }
  float posizione_x() const override { return pos_x_; }
  float posizione_y() const override { return pos_y_; }
  void imposta_font(const std::string& nome) override { font_ = nome; }
  std::string font() const override { return font_; }
  void imposta_dimensione_font(float punti) override { punti_ = punti; }
  float dimensione_font() const override { return punti_; }
  void imposta_colore_testo(Colore) override {}
  void stampa(const std::string& testo, bool a_capo) override;
  float larghezza_testo(const std::string& testo) const override;
  float altezza_riga() const override;

  Puntatore puntatore() const override { return puntatore_; }
  void imposta_puntatore(Puntatore p) override { puntatore_ = p; }

  void imposta_timer(int intervallo_ms, bool attivo) override;
  int intervallo_timer() const override { return intervallo_; }
  bool timer_attivo() const override { return timer_attivo_; }

  void beep() override {}


  void sposta(Controllo, float, float) override {}
  void in_primo_piano(Controllo) override {}
  void imposta_testo(Controllo c, const std::string& testo) override;

  // Nothing is painted, so controls keep no place or size here: the game
  // then lays out with its designed card size.
  std::optional<float> proprieta(Controllo, Proprieta) const override { return std::nullopt; }
  void imposta_proprieta(Controllo, Proprieta, float) override {}

  float larghezza_esterna() const override { return 0; }
  float altezza_esterna() const override { return 0; }
  bool minimizzata() const override { return false; }

  // Back to the state of a window just created, for the next game.
  void azzera();

 protected:
  void servi_eventi_impl() override;
  Risposta messaggio_impl(const std::string& testo, Pulsanti pulsanti) override;

 private:
  std::int64_t ora_ms_ = 0;
  int intervallo_ = 1000;
  bool timer_attivo_ = false;
  bool pausa_ = false;  // a pause armed the timer and waits for its tick
  std::int64_t prossimo_tick_ = 0;
  std::vector<std::function<void(GestoreEventi&)>> accodati_;

  float scala_w_ = LARGHEZZA_LOGICA;
  float scala_h_ = ALTEZZA_LOGICA;
  Colore sfondo_ = ARGENTO;
  float pos_x_ = 0, pos_y_ = 0;
  std::string font_;
  float punti_ = 7.8F;
  Puntatore puntatore_ = Puntatore::predefinito;
};

}  // namespace gavorello
