// The window's event handlers: each event is routed to the operation that owns it.
#pragma once

#include "window/toolkit.h"

namespace gavorello {

struct Gioco;

class Form1 final : public GestoreEventi {
 public:
  explicit Form1(Gioco& g) : g_(g) {}

  void Form_Resize() override;
  void Form_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y) override;
  void Form_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y) override;
  void Form_QueryUnload() override;
  void menu_Click(Controllo voce) override;
  void quadro_Click() override;
  void quadro_KeyPress(int carattere) override;
  void pannello_Click(Nome pannello) override;
  void TxtPlayer_Change(int Index) override;
  void Timer1_Timer() override;
  void MMC1_Done(std::int16_t NotifyCode) override;

 private:
  Gioco& g_;
};

}  // namespace gavorello
