/*
 * Implements the fake toolkit: a script of events run on a virtual clock, a record of painting
 * calls, and conversion of control places between twips and drawing units. Each servicing of
 * events hands over everything queued by accoda_evento, then at most one ready scripted event and
 * one timer tick; when none was due it moves the clock to the next due time or asks to quit.
 * Painting calls only append Disegno records, while the text position advances by estimated font
 * metrics.
 */
#include "support/toolkit_finto.h"

#include <algorithm>
#include <utility>

#include "window/nomi.h"
#include "window/progetto_finestra.h"

namespace gavorello {

namespace {

// Text metrics of a plain sans font, in pixels per point at 96 dpi, taken
// into logical units at the design client area (1024 x 779 pixels).
constexpr float PIXEL_PER_PUNTO = 96.0F / 72.0F;
// Logical units per pixel: the logical width spread over the 1024 pixels of the design client
// area.
constexpr float UNITA_X_PER_PIXEL = LARGHEZZA_LOGICA / 1024.0F;
constexpr float UNITA_Y_PER_PIXEL = ALTEZZA_LOGICA / 779.0F;

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), that is code points: an
// accented letter of two bytes counts once.
std::size_t caratteri_utf8(const std::string& s) {
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; }));
}

}  // namespace

ToolkitFinto::ToolkitFinto() {
  // Outer size is the design client area plus the frame, and the scale starts equal to the client
  // twips, so one drawing unit is one twip until imposta_scala.
  imposta_dimensioni_esterne(CLIENT_TWIPS_LARGHEZZA + CORNICE_LARGHEZZA, CLIENT_TWIPS_ALTEZZA + CORNICE_ALTEZZA);
  scala_w_ = larghezza_client();
  scala_h_ = altezza_client();
  font_ = std::string(FONT_INIZIALE);
  dimensione_ = DIMENSIONE_FONT_INIZIALE;
}

// --- Script -------------------------------------------------------------------

void ToolkitFinto::aggiungi(Quando q, std::function<void(GestoreEventi&)> azione) {
  // Only the front of the script is ever tested, so a later event that is ready still waits behind
  // a front that is not.
  copione_.push_back(Programmato{std::move(q), std::move(azione)});
}

void ToolkitFinto::premi(std::int16_t tasto, float x, float y, Quando q) {
  aggiungi(std::move(q), [tasto, x, y](GestoreEventi& h) { h.Form_MouseDown(tasto, 0, x, y); });
}

void ToolkitFinto::muovi(float x, float y, Quando q) {
  aggiungi(std::move(q), [x, y](GestoreEventi& h) { h.Form_MouseMove(0, 0, x, y); });
}

void ToolkitFinto::scegli(Controllo voce, Quando q) {
  aggiungi(std::move(q), [this, voce](GestoreEventi& h) {
    // Checked at delivery time; an item missing, disabled or hidden then is dropped without any
    // call.
    if (esiste(voce) && abilitata(voce) && visibile(voce)) h.menu_Click(voce);
  });
}

void ToolkitFinto::clic_quadro(Quando q) {
  aggiungi(std::move(q), [](GestoreEventi& h) { h.quadro_Click(); });
}

void ToolkitFinto::tasto_quadro(int carattere, Quando q) {
  aggiungi(std::move(q), [carattere](GestoreEventi& h) { h.quadro_KeyPress(carattere); });
}

void ToolkitFinto::clic_pannello(Nome pannello, Quando q) {
  aggiungi(std::move(q), [pannello](GestoreEventi& h) { h.pannello_Click(pannello); });
}

void ToolkitFinto::digita(int indice, const std::string& testo, Quando q) {
  aggiungi(std::move(q), [this, indice, testo](GestoreEventi&) {
    const Controllo box{Nome::TxtPlayer, indice};
    for (std::size_t i = 0; i < testo.size();) {
      // One character (all the bytes of an accented letter) per keystroke.
      std::size_t n = 1;
      while (i + n < testo.size() && (static_cast<unsigned char>(testo[i + n]) & 0xC0U) == 0x80U) ++n;
      const std::string prima = this->testo(box);
      const std::string dopo = prima + testo.substr(i, n);
      i += n;
      // A refused character is skipped and the following ones are still tried.
      if (!digitazione_ammessa(prima, dopo)) continue;  // refused, as the real box refuses it
      // The toolkit's own imposta_testo, so every accepted keystroke that changes the text raises
      // TxtPlayer_Change.
      imposta_testo(box, dopo);
    }
  });
}

void ToolkitFinto::svuota_casella(int indice, Quando q) {
  aggiungi(std::move(q), [this, indice](GestoreEventi&) {
    const Controllo box{Nome::TxtPlayer, indice};
    // Each pass removes one code point (continuation bytes, then the lead byte) and sets the text,
    // one change event per backspace; an empty box gets no call.
    for (std::string t = this->testo(box); !t.empty(); imposta_testo(box, t)) {
      while (!t.empty() && (static_cast<unsigned char>(t.back()) & 0xC0U) == 0x80U) t.pop_back();
      if (!t.empty()) t.pop_back();
    }
  });
}

void ToolkitFinto::chiudi(Quando q) {
  aggiungi(std::move(q), [](GestoreEventi& h) { h.Form_QueryUnload(); });
}

void ToolkitFinto::ridimensiona(float larghezza, float altezza, Quando q) {
  aggiungi(std::move(q), [this, larghezza, altezza](GestoreEventi& h) {
    // The size is set first so the resize handler reads the new one.
    imposta_dimensioni_esterne(larghezza, altezza);
    h.Form_Resize();
  });
}

void ToolkitFinto::minimizza(bool minimizzata, Quando q) {
  aggiungi(std::move(q), [this, minimizzata](GestoreEventi& h) {
    minimizzata_ = minimizzata;
    h.Form_Resize();
  });
}

void ToolkitFinto::evento(std::function<void(GestoreEventi&)> azione, Quando q) {
  aggiungi(std::move(q), std::move(azione));
}

bool ToolkitFinto::pronto(const Programmato& p) const {
  // With both a time and a condition, both must hold; with neither, the event is ready at once.
  if (p.quando.ora_ms && *p.quando.ora_ms > ora_ms_) return false;
  return !p.quando.se || p.quando.se();
}

void ToolkitFinto::accoda_evento(std::function<void(GestoreEventi&)> evento) {
  // Only this queue is locked, so it is the one entry other threads may use; the script is not
  // guarded.
  std::lock_guard<std::mutex> lock(mutex_accodati_);
  accodati_.push_back(std::move(evento));
}

void ToolkitFinto::servi_eventi_impl() {
  ++servizi;
  if (prima_di_servire) prima_di_servire();
  for (;;) {
    std::deque<std::function<void(GestoreEventi&)>> accodati;
    {
      std::lock_guard<std::mutex> lock(mutex_accodati_);
      // Swapped out under the lock and delivered outside it; anything queued during delivery waits
      // for the next servicing.
      accodati.swap(accodati_);
    }
    bool consegnato = !accodati.empty();
    for (auto& e : accodati) consegna(e);

    if (!copione_.empty() && pronto(copione_.front())) {
      Programmato p = std::move(copione_.front());
      copione_.pop_front();
      // Time of the last scripted event, from which the inactivity limit is measured; timer ticks
      // do not move it.
      ultimo_evento_ms_ = ora_ms_;
      consegna(p.azione);
      consegnato = true;
    }
    if (timer_attivo_ && prossimo_tick_ <= ora_ms_) {
      // The next tick counts from the scheduled one, not from now, so after a clock jump the
      // missed ticks come one per servicing; an interval below 1 counts as 1.
      prossimo_tick_ += std::max(intervallo_, 1);
      consegna([](GestoreEventi& h) { h.Timer1_Timer(); });
      consegnato = true;
    }
    if (consegnato) return;

    // Nothing pending: let virtual time run to the next thing that can happen.
    std::optional<std::int64_t> prossimo;
    if (timer_attivo_) prossimo = prossimo_tick_;
    // A front that waits only on a condition adds no due time, so with the timer off such a script
    // ends the run.
    if (!copione_.empty() && copione_.front().quando.ora_ms) {
      const std::int64_t t = *copione_.front().quando.ora_ms;
      prossimo = prossimo ? std::min(*prossimo, t) : t;
    }
    // Example: last scripted event at 1000 ms, limit 600000, next tick at 601001: the gap exceeds
    // the limit and the run ends.
    if (!prossimo || *prossimo - ultimo_evento_ms_ > limite_inattivita_ms) {
      // Nothing will ever come: end the run as a player closing the window would.
      richiedi_uscita();
      return;
    }
    // The clock never moves backward.
    ora_ms_ = std::max(ora_ms_, *prossimo);
  }
}

Risposta ToolkitFinto::messaggio_impl(const std::string& testo, Pulsanti pulsanti) {
  messaggi.push_back(testo);
  // Answers are used in order; once they run out, OK-only boxes get ok and all others si.
  if (!risposte.empty()) {
    const Risposta r = risposte.front();
    risposte.pop_front();
    return r;
  }
  return pulsanti == Pulsanti::ok ? Risposta::ok : Risposta::si;
}

// --- Drawing -------------------------------------------------------------------

void ToolkitFinto::imposta_dimensioni_esterne(float larghezza, float altezza) {
  esterna_w_ = larghezza;
  esterna_h_ = altezza;
}

// At least 1 twip, so the scale divisions never divide by zero or go negative when the window is
// smaller than its frame.
float ToolkitFinto::larghezza_client() const { return std::max(esterna_w_ - CORNICE_LARGHEZZA, 1.0F); }
float ToolkitFinto::altezza_client() const { return std::max(esterna_h_ - CORNICE_ALTEZZA, 1.0F); }

void ToolkitFinto::imposta_scala(float larghezza, float altezza) {
  // Non-positive sizes are ignored; the units per twip are taken against the current client area
  // and a later resize does not change them.
  if (larghezza <= 0 || altezza <= 0) return;
  scala_w_ = larghezza;
  scala_h_ = altezza;
  unita_x_ = larghezza / larghezza_client();
  unita_y_ = altezza / altezza_client();
}

void ToolkitFinto::imposta_colore_sfondo(Colore c) {
  sfondo_ = c;
  Disegno d{Disegno::Tipo::sfondo};
  d.colore = c;
  registra(d);
}

void ToolkitFinto::cancella() {
  // Clearing also sends the print position back to the origin.
  pos_x_ = 0;
  pos_y_ = 0;
  Disegno d{Disegno::Tipo::cancella};
  d.colore = sfondo_;
  registra(d);
}

void ToolkitFinto::dipingi(Archivio archivio, int indice, float x, float y, float w, float h) {
  Disegno d{Disegno::Tipo::immagine, archivio, indice, x, y, w, h};
  registra(d);
}

void ToolkitFinto::riquadro_pieno(float x1, float y1, float x2, float y2, Colore c) {
  // The second corner travels in w and h.
  registra(Disegno{Disegno::Tipo::riquadro_pieno, Archivio::carta, 0, x1, y1, x2, y2, c});
}

void ToolkitFinto::cornice(float x1, float y1, float x2, float y2, Colore c) {
  registra(Disegno{Disegno::Tipo::cornice, Archivio::carta, 0, x1, y1, x2, y2, c});
}

void ToolkitFinto::linea(float x1, float y1, float x2, float y2, Colore c) {
  registra(Disegno{Disegno::Tipo::linea, Archivio::carta, 0, x1, y1, x2, y2, c});
}

void ToolkitFinto::imposta_posizione(float x, float y) {
  pos_x_ = x;
  pos_y_ = y;
}

float ToolkitFinto::larghezza_testo(const std::string& testo) const {
  // Estimate: code points times 0.6 em times points times 96/72 pixels times units per pixel; 10
  // characters at 12 points make 96 pixels.
  return static_cast<float>(caratteri_utf8(testo)) * 0.6F * dimensione_ * PIXEL_PER_PUNTO * UNITA_X_PER_PIXEL;
}

float ToolkitFinto::altezza_riga() const { return 1.15F * dimensione_ * PIXEL_PER_PUNTO * UNITA_Y_PER_PIXEL; }

void ToolkitFinto::stampa(const std::string& testo, bool a_capo) {
  Disegno d{Disegno::Tipo::testo};
  d.x = pos_x_;
  d.y = pos_y_;
  d.colore = colore_testo_;
  d.testo = testo;
  d.font = font_;
  d.dimensione = dimensione_;
  registra(d);
  // A new line sends X to 0 and Y down one line; otherwise X moves past the printed text. The
  // position moves even when nothing is recorded.
  if (a_capo) {
    pos_x_ = 0;
    pos_y_ += altezza_riga();
  } else {
    pos_x_ += larghezza_testo(testo);
  }
}

std::vector<Disegno> ToolkitFinto::disegni_di(Disegno::Tipo tipo) const {
  std::vector<Disegno> v;
  std::copy_if(disegni.begin(), disegni.end(), std::back_inserter(v), [tipo](const Disegno& d) { return d.tipo == tipo; });
  return v;
}

void ToolkitFinto::imposta_timer(int intervallo_ms, bool attivo) {
  intervallo_ = intervallo_ms;
  timer_attivo_ = attivo;
  // Arming or disarming restarts the schedule one interval from now; only arming is added to
  // intervalli_timer.
  prossimo_tick_ = ora_ms_ + std::max(intervallo_ms, 1);
  if (attivo) intervalli_timer.push_back(intervallo_ms);
}

// --- Menus and controls -------------------------------------------------------

void ToolkitFinto::sposta(Controllo c, float left, float top) {
  imposta_proprieta(c, Proprieta::left, left);
  imposta_proprieta(c, Proprieta::top, top);
}

void ToolkitFinto::in_primo_piano(Controllo c) {
  // Only controls are recorded, not menu items.
  if (controlli_.e_controllo(c)) portati_davanti.push_back(c);
}

void ToolkitFinto::imposta_testo(Controllo c, const std::string& testo) {
  // A name box tells the game of every change, typed or set.
  if (controlli_.imposta_testo(c, testo) && c.nome == Nome::TxtPlayer) {
    consegna([i = c.indice](GestoreEventi& h) { h.TxtPlayer_Change(i); });
  }
}

float ToolkitFinto::unita_per_twip(Proprieta p) const {
  // Left and width use horizontal units, top and height vertical ones.
  return (p == Proprieta::left || p == Proprieta::width) ? unita_x_ : unita_y_;
}

std::optional<float> ToolkitFinto::proprieta(Controllo c, Proprieta p) const {
  const std::optional<float> v = controlli_.twip(c, p);
  if (!v) return std::nullopt;
  return *v * unita_per_twip(p);
}

void ToolkitFinto::imposta_proprieta(Controllo c, Proprieta p, float valore) {
  // A property the control lacks stays absent, as the registry does not add it.
  controlli_.imposta_twip(c, p, valore / unita_per_twip(p));
}

}  // namespace gavorello
