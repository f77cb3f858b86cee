// A recording handler for the Qt adapter tests: it keeps every event it gets,
// asks to quit on a close request, and can run a test's own code on an event.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "window/toolkit.h"

namespace gavorello::prova {

struct Registro final : GestoreEventi {
  explicit Registro(Toolkit& toolkit) : tk(toolkit) {}

  void Form_Resize() override {
    eventi.push_back("Resize");
    if (su_resize) su_resize();
  }
  void Form_MouseDown(std::int16_t b, std::int16_t, float x, float y) override {
    eventi.push_back("MouseDown");
    tasto = b;
    px = x;
    py = y;
  }
  void Form_MouseMove(std::int16_t, std::int16_t, float, float) override { eventi.push_back("MouseMove"); }
  void Form_QueryUnload() override {
    eventi.push_back("QueryUnload");
    tk.richiedi_uscita();
  }
  void menu_Click(Controllo voce) override {
    eventi.push_back("menu");
    voci.push_back(voce);
    if (su_menu) su_menu(voce);
  }
  void quadro_Click() override { eventi.push_back("quadro_Click"); }
  void quadro_KeyPress(int c) override {
    eventi.push_back("quadro_KeyPress");
    tasti.push_back(c);
  }
  void pannello_Click(Nome) override { eventi.push_back("pannello_Click"); }
  void TxtPlayer_Change(int i) override {
    eventi.push_back("TxtPlayer_Change");
    caselle.push_back(i);
  }
  void Timer1_Timer() override {
    eventi.push_back("Timer");
    if (su_timer) su_timer();
  }
  void MMC1_Done(std::int16_t codice) override {
    eventi.push_back("MMC1_Done");
    fine_canzone = codice;
  }

  int conta(const std::string& e) const {
    int n = 0;
    for (const auto& x : eventi) n += x == e ? 1 : 0;
    return n;
  }

  Toolkit& tk;
  std::vector<std::string> eventi;
  std::vector<Controllo> voci;
  std::vector<int> tasti;
  std::vector<int> caselle;
  std::int16_t tasto = 0;
  float px = 0;
  float py = 0;
  std::int16_t fine_canzone = 0;
  std::function<void(Controllo)> su_menu;
  std::function<void()> su_timer;
  std::function<void()> su_resize;
};

// Handles what is already pending without waiting for more.
inline void sbriga_eventi() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Whether `vero` holds within 20 s, looking again every few milliseconds.
inline bool entro_poco(const std::function<bool()>& vero) {
  QElapsedTimer attesa;
  attesa.start();
  while (!vero()) {
    if (attesa.elapsed() > 20000) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace gavorello::prova
