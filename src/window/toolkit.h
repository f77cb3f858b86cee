// The window services the game needs, as one small interface. The game calls
// only this; the Qt adapter (window/qt) implements it for the real window and a
// recording fake implements it for tests and the simulation.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/costanti.h"

namespace gavorello {

enum class Puntatore : std::int16_t { predefinito = 0, freccia_su = 10, clessidra = 11 };

// Picture stores: faces upright and lying (index = face 1..52), backs upright
// and lying (index 0 blue, 1 red).
enum class Archivio { carta, cartao, dorsov, dorsoo };

enum class Pulsanti { ok, si_no };
enum class Risposta { ok, si, no };

// Every named control and menu item of the window.
enum class Nome {
  // picture stores (never shown)
  carta,
  cartao,
  dorsov,
  dorsoo,
  // shown controls and the timer
  quadro,
  TxtItaliano,
  TxtHelp,
  Text4,
  TxtPlayer,
  Shape1,
  Timer1,
  // menu items
  menu_game,
  menu_replay,
  menu_continue,
  personalize_players,
  istruzioni,
  opzioni,
  game_rate,
  velocità,
  menu_sounds,
  fruscio,
  menu_card_rustle,
  menu_music,
  nomusic,
  all,
  canzoni,
  menu_about,
  menu_help,
  esci,
};

bool e_voce_menu(Nome n);

// A control or menu item: its name and, for indexed arrays, its index.
struct Controllo {
  Nome nome;
  int indice = 0;
  friend constexpr bool operator==(Controllo, Controllo) = default;
  friend constexpr auto operator<=>(Controllo, Controllo) = default;
};

enum class Proprieta { left, top, width, height };

// Mouse buttons as the press events report them.
inline constexpr std::int16_t TASTO_SINISTRO = 1;
inline constexpr std::int16_t TASTO_DESTRO = 2;
inline constexpr std::int16_t TASTO_CENTRALE = 4;

// The game's side of the window events. The toolkit calls these only while the
// game services events (inside servi_eventi or an open message box).
class GestoreEventi {
 public:
  virtual ~GestoreEventi() = default;
  virtual void Form_Resize() = 0;
  virtual void Form_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y) = 0;
  virtual void Form_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y) = 0;
  virtual void Form_QueryUnload() = 0;
  virtual void menu_Click(Controllo voce) = 0;
  virtual void quadro_Click() = 0;
  virtual void quadro_KeyPress(int carattere) = 0;
  virtual void pannello_Click(Nome pannello) = 0;  // TxtItaliano, TxtHelp or Text4
  virtual void TxtPlayer_Change(int Index) = 0;
  virtual void Timer1_Timer() = 0;
  virtual void MMC1_Done(std::int16_t NotifyCode) = 0;
};

// Thrown out of event servicing once quitting has been asked, so that the game
// loop unwinds back to main; never thrown inside an event handler.
struct Uscita {};

class Toolkit {
 public:
  virtual ~Toolkit() = default;

  void collega(GestoreEventi* gestore) { gestore_ = gestore; }

  // Runs the handlers of the pending window events, waiting for one if none is
  // pending. Throws Uscita when quitting has been asked.
  void servi_eventi();

  // Modal message; events are serviced while it is open.
  Risposta messaggio(const std::string& testo, Pulsanti pulsanti = Pulsanti::ok);

  // Asks the program to end: the next return to game code unwinds to main.
  void richiedi_uscita() { uscita_ = true; }
  bool uscita_richiesta() const { return uscita_; }

  // Queues a call to the game's handlers from any thread (the sound devices
  // report here); it runs at the next servicing of events.
  virtual void accoda_evento(std::function<void(GestoreEventi&)> evento) = 0;

  // Drawing space: user scale, origin top left.
  virtual void imposta_scala(float larghezza, float altezza) = 0;
  virtual float larghezza_scala() const = 0;
  virtual float altezza_scala() const = 0;

  // Back colour: setting it fills the whole drawing. Clearing fills it with the
  // back colour and puts the current position at (0, 0).
  virtual void imposta_colore_sfondo(Colore c) = 0;
  virtual Colore colore_sfondo() const = 0;
  virtual void cancella() = 0;

  // A picture of a store at (x, y) scaled to w x h; negative w and h turn it
  // by 180 degrees, reaching from x - |w| to x and y - |h| to y.
  virtual void dipingi(Archivio archivio, int indice, float x, float y, float w, float h) = 0;

  virtual void riquadro_pieno(float x1, float y1, float x2, float y2, Colore c) = 0;
  virtual void cornice(float x1, float y1, float x2, float y2, Colore c) = 0;
  virtual void linea(float x1, float y1, float x2, float y2, Colore c) = 0;

  // Text at the current position in the current font, size and colour. A print
  // that ends the line leaves the position at x = 0, one line lower; one that
  // does not leaves it just after the text.
  virtual void imposta_posizione(float x, float y) = 0;
  virtual float posizione_x() const = 0;
  virtual float posizione_y() const = 0;
  virtual void imposta_font(const std::string& nome) = 0;
  virtual std::string font() const = 0;
  virtual void imposta_dimensione_font(float punti) = 0;
  virtual float dimensione_font() const = 0;  // the nearest size the toolkit can show
  virtual void imposta_colore_testo(Colore c) = 0;
  virtual void stampa(const std::string& testo, bool a_capo) = 0;
  // How far a print of `testo` would reach, and the height of one text line,
  // in drawing units at the current font, size and scale.
  virtual float larghezza_testo(const std::string& testo) const = 0;
  virtual float altezza_riga() const = 0;

  virtual Puntatore puntatore() const = 0;
  virtual void imposta_puntatore(Puntatore p) = 0;

  // Timer1: while on, it ticks after every interval. Setting the interval or
  // switching it on starts counting the interval afresh.
  virtual void imposta_timer(int intervallo_ms, bool attivo) = 0;
  virtual int intervallo_timer() const = 0;
  virtual bool timer_attivo() const = 0;

  virtual void beep() = 0;

  // Menu items.
  virtual bool spunta(Controllo voce) const = 0;
  virtual void imposta_spunta(Controllo voce, bool spuntata) = 0;
  virtual bool abilitata(Controllo voce) const = 0;
  virtual void imposta_abilitata(Controllo voce, bool abilitata) = 0;
  virtual std::string didascalia(Controllo voce) const = 0;
  virtual void imposta_didascalia(Controllo voce, const std::string& testo) = 0;
  // Adds item `voce` (its index one above the array's last) after the last one.
  virtual void aggiungi_voce(Controllo voce) = 0;
  virtual bool esiste(Controllo c) const = 0;

  // Text boxes, shapes, the title picture: visibility, place, stacking, text.
  // Visibility applies to menu items too (all start shown): a hidden item
  // takes no room in its menu and cannot be chosen.
  virtual bool visibile(Controllo c) const = 0;
  virtual void mostra(Controllo c, bool visibile) = 0;
  virtual void sposta(Controllo c, float left, float top) = 0;
  virtual void in_primo_piano(Controllo c) = 0;
  virtual std::string testo(Controllo c) const = 0;
  virtual void imposta_testo(Controllo c, const std::string& testo) = 0;
  // Adds a hidden copy of the array's first text box as item `c`.
  virtual void aggiungi_controllo(Controllo c) = 0;

  // Every control in design order, then those added at run time; geometry in
  // drawing units, absent where a control lacks the property.
  virtual std::vector<Controllo> elenco_controlli() const = 0;
  virtual std::optional<float> proprieta(Controllo c, Proprieta p) const = 0;
  virtual void imposta_proprieta(Controllo c, Proprieta p, float valore) = 0;

  // The window's outer size in twips, and whether it is minimized.
  virtual float larghezza_esterna() const = 0;
  virtual float altezza_esterna() const = 0;
  virtual bool minimizzata() const = 0;

 protected:
  virtual void servi_eventi_impl() = 0;
  virtual Risposta messaggio_impl(const std::string& testo, Pulsanti pulsanti) = 0;

  // Adapters deliver every event through here: it keeps count of handlers
  // running, so that quitting never throws through a handler.
  void consegna(const std::function<void(GestoreEventi&)>& evento);

 private:
  void controlla_uscita() const;

  GestoreEventi* gestore_ = nullptr;
  int gestori_in_corso_ = 0;
  bool uscita_ = false;
};

}  // namespace gavorello
