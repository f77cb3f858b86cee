// The window's life: loading, resizing, first activation (which starts the game
// loop and never returns while the game runs) and unloading.
#pragma once

namespace gavorello {

struct Gioco;

void Form_Load(Gioco& g);
void Form_Resize(Gioco& g);
// Shows the title picture, waits for a click or key, then runs the game loop.
// Leaves only by the Uscita exception, when the player quits.
void Form_Activate(Gioco& g);
// Closes the two sound devices.
void Form_Unload(Gioco& g);

}  // namespace gavorello
