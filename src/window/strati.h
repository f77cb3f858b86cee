// The table of a hand in play as layers, bottom to top: the computer seats'
// backs (or faces, once the hand is over), the meld columns of seats 2 and 4,
// the meld strips of seats 1 and 3, the two piles, and the names with the
// user's hand. A place that is cleared is painted again from the table state
// by every layer that lies there, in that order, so what the table shows is
// always what a fresh painting of the same state would show.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>

#include "engine/pianta.h"
#include "window/toolkit.h"

namespace gavorello {

struct Gioco;
struct StatoTavolo;

enum class Strato { dorsi2, dorsi3, dorsi4, colonna2, colonna4, striscia1, striscia3, pile, mano };

// A few boxes, kept off the heap: the places of one layer.
struct Aree {
  std::array<Area, 2> aree{};
  std::size_t n = 0;
  Aree() = default;
  Aree(std::initializer_list<Area> l) {
    for (const Area& a : l) aggiungi(a);
  }
  void aggiungi(const Area& a) {
    if (n < aree.size()) aree[n++] = a;
  }
  const Area* begin() const { return aree.data(); }
  const Area* end() const { return aree.data() + n; }
  bool empty() const { return n == 0; }
};

// Paints a picture where the plan of the table lays it.
void dipingi(Gioco& g, Archivio archivio, int indice, const Luogo& l);

// Covers a box of the table with bare felt.
void riempi(Gioco& g, const Area& a);

// The places a layer's pictures cover now.
Aree estensione(const Gioco& g, Strato s);

// Paints a layer from the table state, over what the table shows.
void dipingi_strato(Gioco& g, Strato s);

// After `pulita` was cleared: paints, bottom to top, every layer that lies
// there, and every layer above one so painted that it covers; `proprio` (the
// layer whose box was cleared, if any) is painted in its place whatever it
// covers. No layer is cleared again.
void ricomponi(Gioco& g, Area pulita, const Strato* proprio = nullptr);

// Clears a layer's own box (the user's hand, a seat's backs, a meld column)
// and paints the table there again, that layer in its place.
void ridipingi_strato(Gioco& g, Strato s);

// Paints a meld strip (seat 1 or 3) over what the table shows. One that got
// shorter (two runs joined) has what its old last card leaves beyond the new
// end cleared, and the table there painted again.
void ridipingi_striscia(Gioco& g, int trn);

// Clears a box of the table (a message, a hint) and paints there again what
// the table holds.
void ripulisci(Gioco& g, Area a);

// Every layer, bottom to top.
void dipingi_tavolo(Gioco& g);

// What a press meets at a point of the table: the thing painted uppermost
// there, among those that answer presses (the user's cards, the piles, the
// meld strips). The backs and the meld columns of the other seats lie below
// the strips and answer nothing; over them, and over the felt, a strip reaches
// as far as a full row would be painted, for a row lays anywhere along it.
struct Sotto {
  enum class Cosa { niente, mano, pozzo, tallone, striscia };
  Cosa cosa = Cosa::niente;
  int posto = 0;      // a strip's seat, 1 or 3
  int posizione = 0;  // the hand or row position of the card there; 0 on a strip's empty rest
};
Sotto cosa_sotto(const StatoTavolo& st, float X, float Y);

}  // namespace gavorello
