// The backs: which colour the deck's own back reads as, and our two backs,
// blue (0) and red (1), made from it when it reads clearly as one of them,
// drawn by our code otherwise.
#pragma once

#include <QImage>
#include <QSize>

class QSvgRenderer;

namespace gavorello::immagini {

// How the deck's own back serves our two: for the colour it reads as, and with
// its hue turned for the other. Not at all when it reads neither blue nor red:
// then our drawn backs serve.
enum class UsoDorso { disegnato, blu, rosso };

// Which colour the deck's back reads as (the deck read by `r`).
UsoDorso classifica_dorso(QSvgRenderer& r);

// The deck's back made to read clearly as blue or red even when small, its hue
// turned by `giro_gradi`.
void ravviva(QImage& im, int giro_gradi);

// Back `indice` at `pixel`, on the table's green: from the deck's reading `r`
// as `uso` says, or drawn by our code.
QImage dorso(int indice, QSize pixel, QSvgRenderer* r, UsoDorso uso);

}  // namespace gavorello::immagini
