/*
 * Records painting operations. Past `MASSIMO` it clears the list and ignores everything until the
 * next `svuota`.
 */
#include "window/qt/elenco_disegni.h"

#include <algorithm>
#include <utility>

namespace gavorello {

void ElencoDisegni::svuota(Colore sfondo) {
  operazioni_.clear();
  sfondo_ = sfondo;
  completo_ = true;
}

void ElencoDisegni::aggiungi(OperazioneTavolo op) {
  if (!completo_) return;
  // An opaque operation with an empty area removes nothing.
  if (op.opaca && !op.area.isEmpty()) {
    const QRectF copre = op.area;
    std::erase_if(operazioni_, [&copre](const OperazioneTavolo& o) { return copre.contains(o.area); });
  }
  // Checked after the covered operations are removed, so an opaque operation can make room.
  if (operazioni_.size() >= MASSIMO) {
    operazioni_.clear();
    completo_ = false;
    return;
  }
  operazioni_.push_back(std::move(op));
}

std::optional<std::size_t> ElencoDisegni::stampa_uguale(const OperazioneTavolo& s) const {
  // Walks from the newest operation back, so the latest matching print is returned.
  for (std::size_t i = operazioni_.size(); i-- > 0;) {
    const OperazioneTavolo& o = operazioni_[i];
    if (o.tipo == OperazioneTavolo::Tipo::testo && o.x1 == s.x1 && o.y1 == s.y1 && o.campo_l == s.campo_l &&
        o.campo_a == s.campo_a && o.punti == s.punti && o.testo == s.testo && o.font == s.font)
      return i;
  }
  return std::nullopt;
}

void ElencoDisegni::togli(std::size_t i) {
  if (i < operazioni_.size()) operazioni_.erase(operazioni_.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace gavorello
