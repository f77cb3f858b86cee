// The widgets behind QtToolkit. Each one only turns Qt's events into calls on
// the toolkit, which hands them to the game.
#pragma once

#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>
#include <QTextEdit>
#include <QValidator>
#include <QWidget>
#include <memory>
#include <string>

#include "window/toolkit.h"

namespace gavorello {

class QtToolkit;

// VB-style button and shift codes of a Qt mouse event.
std::int16_t codice_tasto(Qt::MouseButton b);
std::int16_t codice_tasti(Qt::MouseButtons b);
std::int16_t codice_maiuscole(Qt::KeyboardModifiers m);

class FinestraGioco final : public QMainWindow {
 public:
  explicit FinestraGioco(QtToolkit& tk);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  QtToolkit& tk_;
};

// The client area: shows the table picture, which only the game paints.
class SuperficieTavolo final : public QWidget {
 public:
  SuperficieTavolo(QtToolkit& tk, QWidget* genitore);

  // The table picture: null until something is painted on the table; until
  // then the back colour shows.
  const QImage& immagine() const { return img_; }
  QImage& immagine_da_dipingere();
  // The size in pixels the picture has, or will have.
  QSize dimensione_immagine() const;
  // The picture's pixels per widget pixel.
  double rapporto_pixel() const;
  // Keeps the picture at the widget's pixel size, painting again what it
  // showed at the new size.
  void adatta_immagine();
  // The whole drawing cleared to `colore`.
  void riempi(const QColor& colore);
  // The size has settled: the memory a larger picture used goes back.
  void lascia_memoria_in_piu();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  void pressione(QMouseEvent* e);
  // A table picture of `pixel`, in the memory of the last one when it is free.
  QImage nuova_immagine(QSize pixel);

  struct Blocco;
  QtToolkit& tk_;
  QImage img_;
  std::shared_ptr<Blocco> blocco_;
  QColor sfondo_{192, 192, 192};  // what shows while there is no picture
};

// The title picture: a click or a typed character on it.
class QuadroTitolo final : public QWidget {
 public:
  QuadroTitolo(QtToolkit& tk, QWidget* genitore);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  QtToolkit& tk_;
  QImage scalata_;  // kept as an image: the window takes it without a conversion
  bool premuto_ = false;
};

// A rules, help or About pane: a click in its text (not on its scroll bar).
class PannelloTesto final : public QTextEdit {
 public:
  PannelloTesto(QtToolkit& tk, Nome nome, QWidget* genitore);

  // Pane text with its own line breaks (CR LF or LF).
  void imposta(const QString& testo);
  QString testo() const;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  QtToolkit& tk_;
  Nome nome_;
  bool premuto_ = false;
};

// Typing in a name box follows the game's rule for names (a few characters,
// no comma or double quote); it is checked against the text last accepted, so
// that a longer name the game has put in the box can still shrink.
class RegolaNome final : public QValidator {
 public:
  explicit RegolaNome(QObject* genitore) : QValidator(genitore) {}
  void accetta(const QString& testo) { accettato_ = testo.toStdString(); }
  State validate(QString& input, int&) const override;

 private:
  std::string accettato_;
};

// A name box of the names panel: typing follows the rule above; the game may
// still put any text in it, as it is.
class CasellaNome final : public QLineEdit {
 public:
  CasellaNome(QtToolkit& tk, int indice, QWidget* genitore);
  int indice() const { return indice_; }
  void imposta(const QString& testo);

 private:
  int indice_;
  RegolaNome* regola_;
};

// The confirm shapes of the names panel. They take no input: presses fall
// through to the table. The one in front is drawn as a small button.
class FormaRettangolo final : public QWidget {
 public:
  FormaRettangolo(int indice, QWidget* genitore);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  int indice_;
};

}  // namespace gavorello
