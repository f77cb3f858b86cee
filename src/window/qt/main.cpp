// The program: the game in its window, from the executable's own folder.
#include <QApplication>
#include <QFile>
#include <filesystem>

#include "window/qt/programma.h"
#include "window/qt/segnali.h"

int main(int argc, char** argv) {
  using namespace gavorello;
  QApplication app(argc, argv);
  FineSuSegnale segnali;
  const std::filesystem::path cartella(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
  return esegui_gioco(cartella, segnali);
}
