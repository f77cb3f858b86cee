// Times the card pictures: reading the deck, rendering a whole deck on one
// thread at a small and a large size, the first picture, and painting a whole
// deck right after prepara(). With `--png FOLDER` it also writes sample pictures
// there for a look.
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "window/qt/immagini_carte.h"

using gavorello::Archivio;
using gavorello::ImmaginiCarte;

namespace {

double ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// 52 faces and a back on one thread, nothing cached beforehand.
void mazzo_intero(QSize pixel) {
  ImmaginiCarte immagini;
  QElapsedTimer t;
  t.start();
  for (int f = 1; f <= 52; ++f) immagini.immagine(Archivio::carta, f, pixel);
  immagini.immagine(Archivio::dorsov, 0, pixel);
  std::printf("  53 pictures at %dx%d on one thread: %.1f ms\n", pixel.width(), pixel.height(), ms(t));
}

void prima_immagine(QSize pixel, int faccia) {
  ImmaginiCarte immagini;
  QElapsedTimer t;
  t.start();
  immagini.immagine(Archivio::carta, faccia, pixel);
  std::printf("  first picture (face %d) at %dx%d: %.1f ms\n", faccia, pixel.width(), pixel.height(), ms(t));
}

// What a painting right after a resize costs: prepara(), then every upright
// picture asked for at once, then the lying ones once the workers are done.
// `attesa` is the time between start-up and the first prepara (the title
// picture is shown meanwhile).
void dopo_prepara(QSize pixel, int attesa) {
  ImmaginiCarte immagini;
  std::this_thread::sleep_for(std::chrono::milliseconds(attesa));
  QElapsedTimer t;
  t.start();
  immagini.prepara(pixel);
  double peggiore = 0;
  for (int f = 1; f <= 52; ++f) {
    QElapsedTimer u;
    u.start();
    immagini.immagine(Archivio::carta, f, pixel);
    peggiore = std::max(peggiore, ms(u));
  }
  std::printf("  %d ms after start-up, prepara + 52 faces at %dx%d at once: %.1f ms (slowest call %.1f ms)\n",
              attesa, pixel.width(), pixel.height(), ms(t), peggiore);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  t.restart();
  for (int f = 1; f <= 52; ++f) immagini.immagine(Archivio::cartao, f, pixel.transposed());
  for (int i = 0; i <= 1; ++i) immagini.immagine(Archivio::dorsoo, i, pixel.transposed());
  std::printf("  the 54 lying pictures once prepared: %.2f ms\n", ms(t));
}

void scrivi(const QString& cartella) {
  QDir().mkpath(cartella);
  ImmaginiCarte mazzo;
  ImmaginiCarte disegnate(std::filesystem::temp_directory_path() / "gavorello-nessun-mazzo");
  const std::pair<ImmaginiCarte*, QString> fonti[] = {{&mazzo, QStringLiteral("mazzo")},
                                                      {&disegnate, QStringLiteral("disegnate")}};
  for (const auto& [immagini, nome] : fonti) {
    for (QSize s : {QSize(96, 153), QSize(288, 459)}) {
      const QString suffisso = QStringLiteral("_%1_%2x%3.png").arg(nome).arg(s.width()).arg(s.height());
      // Every face in four rows, the two backs after the first two rows.
      QImage foglio(s.width() * 14 + 13 * 4, s.height() * 4 + 3 * 4, QImage::Format_RGB32);
      foglio.fill(Qt::darkGray);
      QPainter p(&foglio);
      for (int f = 1; f <= 52; ++f) {
        const int colonna = (f - 1) % 13, riga = (f - 1) / 13;
        p.drawImage(colonna * (s.width() + 4), riga * (s.height() + 4), immagini->immagine(Archivio::carta, f, s));
      }
      for (int i = 0; i <= 1; ++i) {
        p.drawImage(13 * (s.width() + 4), i * (s.height() + 4), immagini->immagine(Archivio::dorsov, i, s));
      }
      p.end();
      foglio.save(cartella + QStringLiteral("/foglio") + suffisso);
      immagini->immagine(Archivio::cartao, 12, s.transposed()).save(cartella + QStringLiteral("/distesa") + suffisso);
      immagini->immagine(Archivio::dorsoo, 1, s.transposed()).save(cartella + QStringLiteral("/dorsoo1") + suffisso);
      immagini->immagine(Archivio::carta, 13, s).save(cartella + QStringLiteral("/re") + suffisso);
    }
  }
  ImmaginiCarte().quadro().save(cartella + QStringLiteral("/quadro.png"));
  const QImage icona = ImmaginiCarte::icona();
  icona.save(cartella + QStringLiteral("/icona.png"));
  QImage grande(icona.size() * 8, QImage::Format_RGB32);
  grande.fill(QColor(200, 200, 200));
  QPainter p(&grande);
  p.drawImage(grande.rect(), icona);
  p.drawImage(0, 0, icona);
  p.end();
  grande.save(cartella + QStringLiteral("/icona_x8.png"));
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  {
    QElapsedTimer t;
    t.start();
    ImmaginiCarte immagini;
    const QString mazzo = immagini.mazzo_usato();  // waits for the reading
    std::printf("card pictures (%s)\n  reading the deck: %.1f ms\n", qPrintable(mazzo), ms(t));
  }
  {
    QElapsedTimer t;
    t.start();
    ImmaginiCarte immagini;
    immagini.mazzo_usato();
    std::printf("  reading the deck again: %.1f ms\n", ms(t));
    for (const QSize s : {QSize(640, 480), QSize(512, 384), QSize(960, 530)}) {
      t.restart();
      const QImage quadro = immagini.quadro(s);
      std::printf("  title picture %dx%d: %.1f ms\n", quadro.width(), quadro.height(), ms(t));
    }
  }
  mazzo_intero(QSize(96, 153));
  mazzo_intero(QSize(288, 459));
  prima_immagine(QSize(96, 153), 5);
  prima_immagine(QSize(288, 459), 12);
  for (const int attesa : {0, 500}) {
    dopo_prepara(QSize(96, 153), attesa);
    dopo_prepara(QSize(288, 459), attesa);
  }
  if (argc == 3 && QString::fromUtf8(argv[1]) == QStringLiteral("--png")) scrivi(QString::fromUtf8(argv[2]));
  return 0;
}
