// A window toolkit for tests and the simulation: a virtual clock, a script of
// window events (presses, menu choices, keys) delivered when the game services
// events, and a record of everything painted.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "finestra/toolkit_registrato.h"
#include "window/toolkit.h"

namespace gavorello {

// One painting operation, in logical units.
struct Disegno {
  enum class Tipo { immagine, riquadro_pieno, cornice, linea, testo, sfondo, cancella };
  Tipo tipo = Tipo::immagine;
  Archivio archivio = Archivio::carta;
  int indice = 0;
  float x = 0, y = 0;  // picture or text position; first corner of a box or line
  float w = 0, h = 0;  // picture size; for boxes and lines the second corner
  Colore colore{};
  std::string testo = {};
  std::string font = {};
  float dimensione = 0;
};

// When a scripted event is delivered: at a virtual time, once a condition
// holds, or (neither given) at the next servicing of events.
struct Quando {
  std::optional<std::int64_t> ora_ms = {};
  std::function<bool()> se = {};
};

class ToolkitFinto final : public ToolkitRegistrato {
 public:
  ToolkitFinto();

  // --- Script ---------------------------------------------------------------
  void premi(std::int16_t tasto, float x, float y, Quando q = {});
  void muovi(float x, float y, Quando q = {});
  // A menu choice; a disabled item is not delivered (it cannot be chosen).
  void scegli(Controllo voce, Quando q = {});
  void clic_quadro(Quando q = {});
  void tasto_quadro(int carattere, Quando q = {});
  void clic_pannello(Nome pannello, Quando q = {});
  // Types into a name box, one character at a time; a character the box
  // refuses (an eighth one, a comma) is left out, as the real box does.
  void digita(int indice, const std::string& testo, Quando q = {});
  // Empties a name box with backspace, one character at a time.
  void svuota_casella(int indice, Quando q = {});
  void chiudi(Quando q = {});
  // The window changes its outer size (twips), then the resize event comes.
  void ridimensiona(float larghezza, float altezza, Quando q = {});
  void minimizza(bool minimizzata, Quando q = {});
  // Any call on the handlers.
  void evento(std::function<void(GestoreEventi&)> azione, Quando q = {});
  bool copione_vuoto() const { return copione_.empty(); }
  // Called at every servicing of events, before anything is delivered: a
  // driver may script the events of this servicing here.
  std::function<void()> prima_di_servire;

  // With nothing left to deliver, the virtual clock runs on only this long
  // before the fake asks to quit (the game would otherwise wait for ever).
  std::int64_t limite_inattivita_ms = 600'000;
  // Answers of the next message boxes (default: OK, or Yes for a question).
  std::deque<Risposta> risposte;

  // --- What happened -------------------------------------------------------------
  std::int64_t ora_ms() const { return ora_ms_; }
  std::vector<Disegno> disegni;
  // Off for long runs: nothing painted is kept.
  bool registra_disegni = true;
  std::vector<std::string> messaggi;
  std::vector<int> intervalli_timer;  // every interval the timer was armed with
  int beep_suonati = 0;
  int servizi = 0;  // calls of servi_eventi
  void svuota_disegni() { disegni.clear(); }
  std::vector<Disegno> disegni_di(Disegno::Tipo tipo) const;

  // Outer size of the window, in twips, and the client area it leaves.
  void imposta_dimensioni_esterne(float larghezza, float altezza);
  float larghezza_client() const;
  float altezza_client() const;
  static constexpr float CORNICE_LARGHEZZA = 120.0F;
  static constexpr float CORNICE_ALTEZZA = 690.0F;

  // --- Toolkit ---------------------------------------------------------------
  void accoda_evento(std::function<void(GestoreEventi&)> evento) override;

  void imposta_scala(float larghezza, float altezza) override;
  float larghezza_scala() const override { return scala_w_; }
  float altezza_scala() const override { return scala_h_; }

  void imposta_colore_sfondo(Colore c) override;
  Colore colore_sfondo() const override { return sfondo_; }
  void cancella() override;

  void dipingi(Archivio archivio, int indice, float x, float y, float w, float h) override;
  void riquadro_pieno(float x1, float y1, float x2, float y2, Colore c) override;
  void cornice(float x1, float y1, float x2, float y2, Colore c) override;
  void linea(float x1, float y1, float x2, float y2, Colore c) override;

  void imposta_posizione(float x, float y) override;
  float posizione_x() const override { return pos_x_; }
  float posizione_y() const override { return pos_y_; }
  void imposta_font(const std::string& nome) override { font_ = nome; }
  std::string font() const override { return font_; }
  void imposta_dimensione_font(float punti) override { dimensione_ = punti; }
  float dimensione_font() const override { return dimensione_; }
  void imposta_colore_testo(Colore c) override { colore_testo_ = c; }
  Colore colore_testo() const { return colore_testo_; }
  void stampa(const std::string& testo, bool a_capo) override;
  // Width and height of text in logical units, in the current font size.
  float larghezza_testo(const std::string& testo) const override;
  float altezza_riga() const override;

  Puntatore puntatore() const override { return puntatore_; }
  void imposta_puntatore(Puntatore p) override { puntatore_ = p; }

  void imposta_timer(int intervallo_ms, bool attivo) override;
  int intervallo_timer() const override { return intervallo_; }
  bool timer_attivo() const override { return timer_attivo_; }

  void beep() override { ++beep_suonati; }


  void sposta(Controllo c, float left, float top) override;
  void in_primo_piano(Controllo c) override;
  void imposta_testo(Controllo c, const std::string& testo) override;
  // Controls brought to the front, in order.
  std::vector<Controllo> portati_davanti;

  std::optional<float> proprieta(Controllo c, Proprieta p) const override;
  void imposta_proprieta(Controllo c, Proprieta p, float valore) override;

  float larghezza_esterna() const override { return esterna_w_; }
  float altezza_esterna() const override { return esterna_h_; }
  bool minimizzata() const override { return minimizzata_; }

 protected:
  void servi_eventi_impl() override;
  Risposta messaggio_impl(const std::string& testo, Pulsanti pulsanti) override;

 private:
  void registra(const Disegno& d) {
    if (registra_disegni) disegni.push_back(d);
  }

  struct Programmato {
    Quando quando;
    std::function<void(GestoreEventi&)> azione;
  };

  void aggiungi(Quando q, std::function<void(GestoreEventi&)> azione);
  bool pronto(const Programmato& p) const;
  float unita_per_twip(Proprieta p) const;

  std::int64_t ora_ms_ = 0;
  std::int64_t ultimo_evento_ms_ = 0;
  std::deque<Programmato> copione_;
  std::mutex mutex_accodati_;
  std::deque<std::function<void(GestoreEventi&)>> accodati_;

  float scala_w_ = 0, scala_h_ = 0;
  float unita_x_ = 1, unita_y_ = 1;  // drawing units per twip
  Colore sfondo_ = ARGENTO;
  float pos_x_ = 0, pos_y_ = 0;
  std::string font_;
  float dimensione_ = 0;
  Colore colore_testo_ = NERO;
  Puntatore puntatore_ = Puntatore::predefinito;

  int intervallo_ = 1000;
  bool timer_attivo_ = false;
  std::int64_t prossimo_tick_ = 0;


  float esterna_w_ = 0, esterna_h_ = 0;
  bool minimizzata_ = false;
};

}  // namespace gavorello
