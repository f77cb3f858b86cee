// The program: the game in its window, from the executable's own folder.
#include <QApplication>
#include <QFile>
#include <filesystem>
#include <memory>

#include "window/qt/programma.h"
#include "window/qt/segnali.h"

int main(int argc, char** argv) {
  using namespace gavorello;
  const std::unique_ptr<QApplication> app = crea_applicazione(argc, argv);  // without a display: one line, exit 1
  FineSuSegnale segnali;
  const std::filesystem::path cartella(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
  return esegui_gioco(cartella, segnali);
}
