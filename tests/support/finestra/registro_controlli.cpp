/*
 * Keeps the fake window's controls and menu items in two maps keyed by Controllo, with ordine_
 * recording the order in which each key was added. azzera fills both maps from the project's
 * control list and the menu bar. Getters answer false, an empty string or nullopt for an unknown
 * key, and setters ignore one. A menu item holds its caption, check mark, enabled state and
 * visibility. A control holds its twip geometry, visibility and text. A new control starts as a
 * copy of the one at index 1 of its array.
 */
#include "finestra/registro_controlli.h"

#include "window/progetto_finestra.h"

namespace gavorello {

// Clearing first drops anything added since the last reset. Project controls then enter ordine_
// ahead of menu items.
void RegistroControlli::azzera() {
  voci_.clear();
  elementi_.clear();
  ordine_.clear();
  for (const ControlloProgetto& c : controlli_progetto()) {
    elementi_[c.controllo] = Elemento{c.left, c.top, c.width, c.height, c.visibile, {}};
    ordine_.push_back(c.controllo);
  }
  for (const VoceMenu& v : barra_menu()) {
    // Only the caption and check mark come from the menu bar; the other fields take the Voce
    // defaults.
    voci_[v.voce] = Voce{std::string(v.didascalia), v.spuntata};
    ordine_.push_back(v.voce);
  }
}

const RegistroControlli::Voce* RegistroControlli::voce(Controllo c) const {
  const auto it = voci_.find(c);
  return it != voci_.end() ? &it->second : nullptr;
}

RegistroControlli::Voce* RegistroControlli::voce(Controllo c) {
  const auto it = voci_.find(c);
  return it != voci_.end() ? &it->second : nullptr;
}

const RegistroControlli::Elemento* RegistroControlli::elemento(Controllo c) const {
  const auto it = elementi_.find(c);
  return it != elementi_.end() ? &it->second : nullptr;
}

RegistroControlli::Elemento* RegistroControlli::elemento(Controllo c) {
  const auto it = elementi_.find(c);
  return it != elementi_.end() ? &it->second : nullptr;
}

bool RegistroControlli::spunta(Controllo c) const {
  const Voce* v = voce(c);
  return v != nullptr && v->spuntata;
}

void RegistroControlli::imposta_spunta(Controllo c, bool spuntata) {
  if (Voce* v = voce(c)) v->spuntata = spuntata;
}

bool RegistroControlli::abilitata(Controllo c) const {
  const Voce* v = voce(c);
  return v != nullptr && v->abilitata;
}

void RegistroControlli::imposta_abilitata(Controllo c, bool abilitata) {
  if (Voce* v = voce(c)) v->abilitata = abilitata;
}

std::string RegistroControlli::didascalia(Controllo c) const {
  const Voce* v = voce(c);
  return v != nullptr ? v->didascalia : std::string();
}

void RegistroControlli::imposta_didascalia(Controllo c, const std::string& testo) {
  if (Voce* v = voce(c)) v->didascalia = testo;
}

void RegistroControlli::aggiungi_voce(Controllo c) {
  // Only names that e_voce_menu accepts are added. A duplicate is ignored, so ordine_ lists each
  // key once.
  if (!e_voce_menu(c.nome) || voci_.contains(c)) return;
  voci_[c] = Voce{};
  ordine_.push_back(c);
}

bool RegistroControlli::visibile(Controllo c) const {
  // If a key is in both maps, the menu item's visibility wins.
  if (const Voce* v = voce(c)) return v->visibile;
  const Elemento* e = elemento(c);
  return e != nullptr && e->visibile;
}

void RegistroControlli::mostra(Controllo c, bool visibile) {
  if (Voce* v = voce(c)) v->visibile = visibile;
  if (Elemento* e = elemento(c)) e->visibile = visibile;
}

std::string RegistroControlli::testo(Controllo c) const {
  const Elemento* e = elemento(c);
  return e != nullptr ? e->testo : std::string();
}

bool RegistroControlli::imposta_testo(Controllo c, const std::string& testo) {
  Elemento* e = elemento(c);
  // Returns true only when the text actually changes; writing the same text again returns false.
  if (e == nullptr || e->testo == testo) return false;
  e->testo = testo;
  return true;
}

void RegistroControlli::aggiungi_controllo(Controllo c) {
  // Without an element at index 1 of the same name nothing is added. The copy keeps that element's
  // geometry but starts hidden and with empty text.
  const Elemento* primo = elemento(Controllo{c.nome, 1});
  if (primo == nullptr || elementi_.contains(c)) return;
  Elemento copia = *primo;
  copia.visibile = false;
  copia.testo.clear();
  elementi_[c] = copia;
  ordine_.push_back(c);
}

std::optional<float> RegistroControlli::twip(Controllo c, Proprieta p) const {
  const Elemento* e = elemento(c);
  if (e == nullptr) return std::nullopt;
  switch (p) {
    case Proprieta::left: return e->left;
    case Proprieta::top: return e->top;
    case Proprieta::width: return e->width;
    case Proprieta::height: return e->height;
  }
  // Reached only for a value outside the four enumerators.
  return std::nullopt;
}

void RegistroControlli::imposta_twip(Controllo c, Proprieta p, float valore) {
  Elemento* e = elemento(c);
  if (e == nullptr) return;
  std::optional<float>& v = p == Proprieta::left    ? e->left
                            : p == Proprieta::top   ? e->top
                            : p == Proprieta::width ? e->width
                                                    : e->height;
  // Only a property that already holds a value is overwritten. One the project left empty stays
  // empty, so twip keeps returning nullopt for it.
  if (v) v = valore;
}

}  // namespace gavorello
