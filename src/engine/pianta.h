// The plan of the table: where every picture of a hand in play lies in the
// 800 × 600 drawing space, from the layout values fixed at start-up (the
// centre, a card's size, the fan's divisor). Painting, presses and the rules'
// hit tests all read it, so a press meets what is painted under it.
#pragma once

#include "engine/costanti.h"

namespace gavorello {

struct StatoTavolo;

// A box of the drawing space, corners in drawing units.
struct Area {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool vuota() const { return !(x1 < x2 && y1 < y2); }
  bool incontra(const Area& a) const {
    return !vuota() && !a.vuota() && x1 < a.x2 && a.x1 < x2 && y1 < a.y2 && a.y1 < y2;
  }
  // Bounds are strict: a press exactly on an edge lies outside.
  bool tra_x(float x) const { return x1 < x && x < x2; }
  bool contiene(float x, float y) const { return tra_x(x) && y1 < y && y < y2; }
};

// A picture as it is painted: its corner and its size. A picture turned by
// 180 degrees has both sizes negative and reaches up and left of its corner.
struct Luogo {
  float x = 0, y = 0, w = 0, h = 0;
  // The box it covers, each far edge the corner plus the size, as the toolkit
  // places it.
  Area area() const {
    return {w < 0 ? x + w : x, h < 0 ? y + h : y, w < 0 ? x : x + w, h < 0 ? y : y + h};
  }
};

// The box from one picture to another, both included (a row, a fan).
inline Area da_a(const Luogo& primo, const Luogo& ultimo) {
  const Area a = primo.area();
  const Area b = ultimo.area();
  return {a.x1, a.y1, b.x2, b.y2};
}

struct Punto {
  float x = 0, y = 0;
};

class Pianta {
 public:
  explicit Pianta(const StatoTavolo& st);

  float cx, cy;  // the table's centre
  float W, H;    // a card upright
  float passo;   // the fan step of a hand

  // --- Hands: the user's fan at the bottom, seat 3's backs above the same fan,
  // and the backs of seats 2 and 4 lying along the sides (position i from 1).
  Luogo carta_mano(int i, bool alzata) const { return {x_mano(i), y_mano(alzata), W, H}; }
  Luogo dorso_compagno(int i) const { return {x_mano(i), ALTO_DORSI_COMPAGNO, W, H}; }
  Luogo dorso_fianco(int trn, int i) const { return {x_dorsi(trn), y_fianco(i), H, W}; }
  // A side seat's card face up where its back lay, once the hand is over; seat
  // 2's is turned to read from its side.
  Luogo faccia_fianco(int trn, int i) const;

  // --- Meld rows: the turned columns of seats 2 and 4, the strips of seats 1
  // and 3. Position c of a row lies a fifth of a card after position c - 1.
  Luogo carta_colonna(int trn, int c) const { return {x_colonna(trn), alto_fianchi_ + passo_riga(c), -H, -W}; }
  Luogo carta_striscia(int trn, int c) const { return {x_striscia(c), y_striscia(trn), W, H}; }
  float x_striscia(int c) const { return cx - 110.0F + passo_riga(c); }
  float y_striscia(int trn) const { return trn == 1 ? 2.0F * cy - 53.0F - 2.0F * H : H + 53.0F; }
  // A strip as far as a full row would be painted: a press lays in that row
  // anywhere along it, not only over the cards it shows.
  Area area_calate(int trn) const;
  // The position (from 1 to `posizioni`) of the card of strip `trn` painted
  // uppermost over X, each card over the one before; 0 for none.
  int carta_striscia_sotto(const StatoTavolo& st, int trn, int posizioni, float X) const;

  // --- The piles, side by side at the centre, and the deck of the dealer choice.
  Luogo pozzo() const { return {cx - W, cy - H / 2, W, H}; }
  Luogo tallone() const { return {cx, cy - H / 2, W, H}; }
  Luogo mazzo_scelta() const { return {cx - W / 2.0F, cy - H / 2.0F, W, H}; }
  // The back shown beside the piles while the pile is reshuffled.
  Luogo dorso_rimescolo() const { return {cx + 2.0F * W, cy - H / 2, W, H}; }

  // --- Texts: the names (a side seat's letters go down from here), the hint
  // to draw, the reshuffle message.
  Punto nome(int posto) const;
  // The user's name as printed with the hand, room for seven letters.
  Area area_nome_utente() const;
  Punto suggerimento_pesca() const { return {40, 2 * cy - 100}; }
  Punto messaggio_rimescolo() const { return {cx - 50.0F, cy + 90.0F}; }

  // --- The boxes cleared before a layer is painted again: each holds every
  // place the layer can take, so nothing it no longer shows stays visible.
  Area scatola_mano() const;
  Area scatola_dorsi(int trn) const;
  Area scatola_colonna(int trn) const;

 private:
  static constexpr float ALTO_DORSI_COMPAGNO = 20.0F;
  float x_mano(int i) const { return sinistra_ + static_cast<float>(i - 1) * passo; }
  // A raised (selected) card stands 25 units higher.
  float y_mano(bool alzata) const { return 2.0F * cy - H - (alzata ? 45.0F : 20.0F); }
  float x_dorsi(int trn) const { return trn == 2 ? 20.0F : 2.0F * cx - H - 20.0F; }
  // The anchor of a turned meld column: its cards reach up and left of it.
  float x_colonna(int trn) const { return trn == 2 ? 2.0F * H + 50.0F : 2.0F * cx - H - 50.0F; }
  float y_fianco(int i) const { return alto_fianchi_ + static_cast<float>(i - 1) * passo; }
  float passo_riga(int c) const { return static_cast<float>(c - 1) * W / 5.0F; }

  float sinistra_;      // left edge of the user's fan and of seat 3's backs
  float alto_fianchi_;  // top of the side seats' backs, and their columns' first anchor
};

}  // namespace gavorello
