// Temporary start-up so that the program runs before the game's own start-up,
// event router and context land on this branch: it shows the title picture,
// waits for a click or a key, paints a sample table and then only services
// events until the player quits. Delete this file when window/avvio.cpp,
// window/form1.cpp and the context's definitions are merged.
#include <string>
#include <utility>

#include "engine/gioco.h"
#include "window/avvio.h"
#include "window/form1.h"
#include "window/toolkit.h"

namespace gavorello {

// Binds references to the table state, the toolkit, the random source and the two sound devices,
// and moves the folder path in; MMCw is the wave device and MMC1 the sequencer.
Gioco::Gioco(StatoTavolo& stato, Toolkit& toolkit, Casuale& casuale, DispositivoMci& onda, DispositivoMci& sequencer,
             std::filesystem::path cartella_programma)
    : st(stato), tk(toolkit), rng(casuale), MMCw(onda), MMC1(sequencer), cartella(std::move(cartella_programma)) {}

// Returns a default-constructed PassiGioco.
PassiGioco passi_del_gioco(Gioco&) { return {}; }

void Form1::Form_Resize() { gavorello::Form_Resize(g_); }
// Any press only ends the title wait; nothing on the table answers.
void Form1::Form_MouseDown(std::int16_t, std::int16_t, float, float) { g_.st.cliccato = VERO; }
void Form1::Form_MouseMove(std::int16_t, std::int16_t, float, float) {}
void Form1::Form_QueryUnload() { g_.tk.richiedi_uscita(); }
// Esci asks for confirmation before quitting; any other item name only goes on to the pane loop
// below.
void Form1::menu_Click(Controllo voce) {
  if (voce.nome == Nome::esci && g_.tk.messaggio("Uscire da Gavorello?", Pulsanti::si_no) == Risposta::si)
    g_.tk.richiedi_uscita();
  // Each pane command flips its pane's visibility and raises it either way; the other panes are
  // not hidden, so several can show at once.
  for (const auto& [voce_pannello, pannello] : {std::pair{Nome::istruzioni, Nome::TxtItaliano},
                                               std::pair{Nome::menu_help, Nome::TxtHelp},
                                               std::pair{Nome::menu_about, Nome::Text4}})
    if (voce.nome == voce_pannello) {
      g_.tk.mostra({pannello}, !g_.tk.visibile({pannello}));
      g_.tk.in_primo_piano({pannello});
    }
}
void Form1::quadro_Click() { g_.st.cliccato = VERO; }
void Form1::quadro_KeyPress(int) { g_.st.cliccato = VERO; }
// A click inside a pane hides that pane.
void Form1::pannello_Click(Nome pannello) { g_.tk.mostra({pannello}, false); }
void Form1::TxtPlayer_Change(int) {}
void Form1::Timer1_Timer() {}
void Form1::MMC1_Done(std::int16_t) {}

// Loading does nothing; Form_Activate fills the pane texts itself.
void Form_Load(Gioco&) {}

// Only the drawing scale is reset; controls keep their size and place.
void Form_Resize(Gioco& g) {
  if (!g.tk.minimizzata()) g.tk.imposta_scala(LARGHEZZA_LOGICA, ALTEZZA_LOGICA);
}

void Form_Activate(Gioco& g) {
  Toolkit& tk = g.tk;
  tk.imposta_colore_sfondo(ARGENTO);
  tk.imposta_testo({Nome::TxtItaliano}, "Regole del gioco.\r\nSi gioca con due mazzi di carte francesi.");
  tk.imposta_testo({Nome::TxtHelp}, "-Tasto sinistro del Mouse:\r\n    PESCA dal Pozzo o dal Tallone");
  tk.imposta_testo({Nome::Text4}, "Gavorello\r\nUn gioco di carte\r\nper Linux");
  // If the title picture reports no size, 400 x 300 is assumed; it is then centred on the point
  // (400, 300).
  const float w = tk.proprieta({Nome::quadro}, Proprieta::width).value_or(400);
  const float h = tk.proprieta({Nome::quadro}, Proprieta::height).value_or(300);
  tk.sposta({Nome::quadro}, 400 - w / 2, 300 - h / 2);
  tk.in_primo_piano({Nome::quadro});
  tk.mostra({Nome::quadro}, true);
  // The loop ends only once a press, a title click or a key sets cliccato.
  g.st.cliccato = FALSO;
  while (g.st.cliccato != VERO) tk.servi_eventi();
  tk.mostra({Nome::quadro}, false);
  tk.imposta_colore_sfondo(VERDE_TAVOLO);

  // A sample row of 13 faces, from stores 3, 6, ... 39, each 60 x 94.25 units and stepped 20 units
  // apart from x = 250.
  for (int i = 1; i <= 13; ++i) tk.dipingi(Archivio::carta, i * 3, 250 + 20.0F * (i - 1), 485.75F, 60, 94.25F);
  // i % 2 alternates between back stores 1 and 0.
  for (int i = 1; i <= 13; ++i) tk.dipingi(Archivio::dorsov, i % 2, 250 + 20.0F * (i - 1), 20, 60, 94.25F);
  // Lying backs go down the left side, with width and height swapped.
  for (int i = 1; i <= 13; ++i) tk.dipingi(Archivio::dorsoo, 0, 20, 150 + 20.0F * (i - 1), 94.25F, 60);
  tk.dipingi(Archivio::cartao, 7, 238.5F, 210, -94.25F, -60);
  tk.dipingi(Archivio::carta, 20, 340, 252.875F, 60, 94.25F);
  tk.dipingi(Archivio::dorsov, 1, 400, 252.875F, 60, 94.25F);
  tk.imposta_dimensione_font(8);
  tk.imposta_colore_testo(BIANCO);
  tk.imposta_posizione(370, 464.9F);
  tk.stampa("GIOCATORE", true);
  tk.imposta_colore_testo(VERDE_NOMI);
  const std::string nome = "NORD";
  // NORD is printed one letter per line, 18 units apart, starting at y = 268; substr splits by
  // bytes, which suits this ASCII name.
  for (std::size_t k = 0; k < nome.size(); ++k) {
    tk.imposta_posizione(124.25F, 250 + 18.0F * static_cast<float>(k + 1));
    tk.stampa(nome.substr(k, 1), true);
  }
  // After this last text the function services events in a loop with no exit condition.
  tk.imposta_posizione(40, 500);
  tk.stampa("Velocità: più è alta, più è veloce", true);
  while (true) tk.servi_eventi();
}

// Nothing is closed on unload here.
void Form_Unload(Gioco&) {}

}  // namespace gavorello
