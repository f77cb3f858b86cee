// Everything a game operation works with: the table state, the window services,
// the random generator, the two sound devices and the program's folder. One
// object lives for the whole run; operations take it as their first argument.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "engine/stato.h"

namespace gavorello {

class Toolkit;
class Casuale;
class DispositivoMci;

// The steps the game loop calls. They start as the game's own operations;
// tests put their own steps in to drive the loop.
struct PassiGioco {
  std::function<void()> Scelta_Cartaro;
  std::function<void()> Gioco_Imposta;
  std::function<void()> daicarte;
  std::function<void()> Posiziona_Players;
  std::function<void()> Gioco1;
  std::function<void(std::uint8_t)> Gioco2;
  std::function<void()> scopro_carte;
  std::function<void()> risultato;
  // Whether nobody can close the hand any more (asked after every turn).
  std::function<bool()> mano_morta;
};

struct Gioco {
  Gioco(StatoTavolo& stato, Toolkit& toolkit, Casuale& casuale, DispositivoMci& onda, DispositivoMci& sequencer,
        std::filesystem::path cartella_programma);

  StatoTavolo& st;
  Toolkit& tk;
  Casuale& rng;
  DispositivoMci& MMCw;  // wave device: card sound and tie signal
  DispositivoMci& MMC1;  // sequencer: the songs
  // The program's folder: options, names, sounds, music. Empty for a run that
  // keeps no files (the headless simulation).
  std::filesystem::path cartella;
  PassiGioco passi;

  // The window's memory of its outer size, in twips (read only by resizing).
  float larghezza_prec = 0;
  float altezza_prec = 0;
  float larghezza_nuova = 0;
  std::int32_t altezza_nuova = 0;

  // Number of song items in the music menu (0 when the folder has none).
  int numero_canzoni = 0;
  // Songs of sequential play that failed one after the other.
  int canzoni_fallite = 0;
};

// The game's own steps, as the loop calls them in play.
PassiGioco passi_del_gioco(Gioco& g);

}  // namespace gavorello
