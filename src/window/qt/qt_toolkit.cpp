#include "window/qt/qt_toolkit.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <set>

#include "window/progetto_finestra.h"
#include "window/qt/elenco_disegni.h"
#include "window/qt/immagini_carte.h"
#include "window/qt/widget_finestra.h"

namespace gavorello {

namespace {

// The client area the game was designed on; text sizes are relative to it.
constexpr double CLIENT_PROGETTO_L = 1024.0;
constexpr double CLIENT_PROGETTO_A = 779.0;
constexpr double PIXEL_PER_PUNTO = 96.0 / 72.0;
// Nothing we paint is ever this large; beyond it a coordinate is nonsense.
constexpr double COORDINATA_MASSIMA = 1.0e6;

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
QColor qc(Colore c) { return {c.r, c.g, c.b}; }

bool valido(double v) { return std::isfinite(v) && std::fabs(v) < COORDINATA_MASSIMA; }

int arrotonda(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// A bold sans that exists here: the Windows faces the game asks for do not.
QString sans_disponibile() {
  static const QString famiglia = [] {
    const QStringList presenti = QFontDatabase::families();
    for (const char* f : {"Liberation Sans", "DejaVu Sans"})
      if (presenti.contains(QLatin1String(f), Qt::CaseInsensitive)) return QString::fromLatin1(f);
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  }();
  return famiglia;
}

QString famiglia_per(const std::string& nome) {
  const QString n = qs(nome).trimmed();
  static const QStringList windows{QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                                   QStringLiteral("MS Shell Dlg"), QStringLiteral("Arial")};
  if (n.isEmpty() || windows.contains(n, Qt::CaseInsensitive)) return sans_disponibile();
  if (!QFontDatabase::families().contains(n, Qt::CaseInsensitive)) return sans_disponibile();
  return n;
}

QString testo_a_righe(const std::string& s) {
  QString t = qs(s);
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QChar('\r'), QChar('\n'));
  return t;
}

}  // namespace

// While a message box is open, the main window takes no input, as under a
// modal box; unlike Qt's own modality, a request to close it still arrives.
class FiltroModale final : public QObject {
 public:
  explicit FiltroModale(QWidget* finestra) : finestra_(finestra) {}

  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Shortcut:
      case QEvent::ShortcutOverride:
      case QEvent::ContextMenu:
        break;
      default:
        return false;
    }
    auto* w = qobject_cast<QWidget*>(o);
    return w != nullptr && w->window() == finestra_;
  }

 private:
  QWidget* finestra_;
};

QtToolkit::QtToolkit()
    : immagini_(std::make_unique<ImmaginiCarte>()),
      finestra_(std::make_unique<FinestraGioco>(*this)),
      filtro_modale_(std::make_unique<FiltroModale>(finestra_.get())),
      font_(FONT_INIZIALE),
      punti_(DIMENSIONE_FONT_INIZIALE) {
  finestra_->setWindowTitle(qs(TITOLO_FINESTRA));
  finestra_->setWindowIcon(QIcon(QPixmap::fromImage(ImmaginiCarte::icona())));

  superficie_ = new SuperficieTavolo(*this, finestra_.get());
  finestra_->setCentralWidget(superficie_);
  superficie_->resize(static_cast<int>(CLIENT_PROGETTO_L), static_cast<int>(CLIENT_PROGETTO_A));
  superficie_->adatta_immagine();

  crea_menu();
  crea_controlli();

  // The client area starts at its design size; the menu bar sits above it.
  finestra_->resize(static_cast<int>(CLIENT_PROGETTO_L),
                    static_cast<int>(CLIENT_PROGETTO_A) + finestra_->menuBar()->sizeHint().height());

  nitidezza_.setSingleShot(true);
  nitidezza_.setInterval(150);
  QObject::connect(&nitidezza_, &QTimer::timeout, &ricevente_, [this] {
    if (!smontaggio_) rendi_nitido();
  });
  // Half-way through that wait, the pictures the table shows start being made
  // at the size reached: the window's edge is dragged with far shorter pauses.
  anticipo_.setSingleShot(true);
  anticipo_.setInterval(75);
  QObject::connect(&anticipo_, &QTimer::timeout, &ricevente_, [this] {
    if (!smontaggio_) prepara_mostrate();
  });

  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, &ricevente_,
                   [this] { recapita([](GestoreEventi& g) { g.Timer1_Timer(); }); });
}

QtToolkit::~QtToolkit() {
  smontaggio_ = true;
  timer_.stop();
  nitidezza_.stop();
  anticipo_.stop();
  QObject::disconnect(&timer_, nullptr, nullptr, nullptr);
  QObject::disconnect(&nitidezza_, nullptr, nullptr, nullptr);
  QObject::disconnect(&anticipo_, nullptr, nullptr, nullptr);
  if (!messaggi_.empty()) qApp->removeEventFilter(filtro_modale_.get());
  finestra_.reset();
}

// ---- window ----

void QtToolkit::mostra_finestra() {
  // Maximized; without a window manager that alone leaves the window small,
  // so it is also given the whole screen beforehand. Showing it sends the first
  // resize at once; no event is serviced here, so nothing is painted before
  // start-up has put the title picture in its place.
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect schermo = s->availableGeometry();
    if (!schermo.isEmpty()) finestra_->setGeometry(schermo);
  }
  finestra_->showMaximized();
  finestra_->raise();
  finestra_->activateWindow();
}

QMainWindow& QtToolkit::finestra() { return *finestra_; }

QSize QtToolkit::dimensione_client() const { return superficie_->size(); }

void QtToolkit::ridimensiona_client(QSize client) {
  const QSize extra = finestra_->size() - superficie_->size();
  finestra_->resize(client + extra);
  QCoreApplication::processEvents();
}

float QtToolkit::larghezza_esterna() const {
  return static_cast<float>(finestra_->frameGeometry().width()) * TWIPS_PER_PIXEL;
}

float QtToolkit::altezza_esterna() const {
  return static_cast<float>(finestra_->frameGeometry().height()) * TWIPS_PER_PIXEL;
}

bool QtToolkit::minimizzata() const { return finestra_->isMinimized(); }

void QtToolkit::finestra_ridimensionata() { recapita([](GestoreEventi& g) { g.Form_Resize(); }); }

void QtToolkit::client_ridimensionato() {
  for (const ControlloQt& c : controlli_) applica_font(c);
}

void QtToolkit::richiesta_chiusura(bool& accetta) {
  recapita([](GestoreEventi& g) { g.Form_QueryUnload(); });
  accetta = uscita_richiesta();
}

// ---- events ----

void QtToolkit::recapita(const std::function<void(GestoreEventi&)>& evento) {
  if (smontaggio_) return;
  try {
    consegna(evento);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gavorello: event handler failed: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "gavorello: event handler failed\n");
  }
  if (uscita_richiesta()) chiudi_messaggi();
}

void QtToolkit::servi_eventi_impl() {
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // What exec() would do between events: we never run exec().
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void QtToolkit::accoda_evento(std::function<void(GestoreEventi&)> evento) {
  QMetaObject::invokeMethod(
      &ricevente_, [this, f = std::move(evento)] { recapita(f); }, Qt::QueuedConnection);
}

// ---- message boxes ----

Risposta QtToolkit::messaggio_impl(const std::string& testo, Pulsanti pulsanti) {
  const Risposta annullata = pulsanti == Pulsanti::si_no ? Risposta::no : Risposta::ok;
  if (smontaggio_ || uscita_richiesta()) return annullata;

  QMessageBox box(finestra_.get());
  box.setWindowTitle(qs(NOME_APPLICAZIONE));
  box.setIcon(QMessageBox::NoIcon);
  box.setTextFormat(Qt::PlainText);
  box.setText(testo_a_righe(testo));
  QPushButton* ok = nullptr;
  QPushButton* si = nullptr;
  QPushButton* no = nullptr;
  if (pulsanti == Pulsanti::si_no) {
    si = box.addButton(QStringLiteral("Sì"), QMessageBox::YesRole);
    no = box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
    box.setDefaultButton(si);
    box.setEscapeButton(no);
  } else {
    ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
  }
  box.setWindowModality(Qt::NonModal);

  QEventLoop ciclo;
  QObject::connect(&box, &QMessageBox::finished, &ciclo, &QEventLoop::quit);
  if (messaggi_.empty()) qApp->installEventFilter(filtro_modale_.get());
  messaggi_.push_back(&box);
  box.show();
  box.raise();
  box.activateWindow();
  if (box.isVisible()) ciclo.exec();
  messaggi_.erase(std::find(messaggi_.begin(), messaggi_.end(), &box));
  if (messaggi_.empty()) {
    qApp->removeEventFilter(filtro_modale_.get());
    finestra_->activateWindow();
  }

  if (uscita_richiesta()) return annullata;
  const QAbstractButton* premuto = box.clickedButton();
  if (premuto != nullptr && premuto == si) return Risposta::si;
  if (premuto != nullptr && premuto == no) return Risposta::no;
  if (premuto != nullptr && premuto == ok) return Risposta::ok;
  return annullata;
}

void QtToolkit::chiudi_messaggi() {
  const std::vector<QMessageBox*> aperti = messaggi_;
  for (auto it = aperti.rbegin(); it != aperti.rend(); ++it) (*it)->close();
}

QMessageBox* QtToolkit::messaggio_aperto() const { return messaggi_.empty() ? nullptr : messaggi_.back(); }

void QtToolkit::beep() { QApplication::beep(); }

// ---- drawing space ----

void QtToolkit::imposta_scala(float larghezza, float altezza) {
  if (!valido(larghezza) || !valido(altezza) || larghezza <= 0 || altezza <= 0) return;
  const QSize c = dimensione_client();
  if (c.isEmpty()) return;
  ux_ = static_cast<double>(larghezza) / c.width();
  uy_ = static_cast<double>(altezza) / c.height();
  scala_impostata_ = {larghezza, altezza};
  client_della_scala_ = c;
}

// Until the client changes size, the scale reads back exactly as it was set.
float QtToolkit::larghezza_scala() const {
  const QSize c = dimensione_client();
  return c == client_della_scala_ ? scala_impostata_.first : static_cast<float>(ux_ * c.width());
}

float QtToolkit::altezza_scala() const {
  const QSize c = dimensione_client();
  return c == client_della_scala_ ? scala_impostata_.second : static_cast<float>(uy_ * c.height());
}

// Pixels of the table picture per drawing unit: the picture's whole width
// spans the drawing space's width. Painting and replaying use the same sums,
// so a replay at the same size gives the very same pixels.
double QtToolkit::scala_x() const {
  return superficie_->dimensione_immagine().width() / static_cast<double>(larghezza_scala());
}

double QtToolkit::scala_y() const {
  return superficie_->dimensione_immagine().height() / static_cast<double>(altezza_scala());
}

double QtToolkit::rapporto_testo() const {
  const QSize c = dimensione_client();
  if (c.isEmpty()) return 1.0;
  return std::min(c.width() / CLIENT_PROGETTO_L, c.height() / CLIENT_PROGETTO_A);
}

QImage& QtToolkit::tavolo() {
  superficie_->adatta_immagine();  // the screen's pixel ratio may have changed
  return superficie_->immagine_da_dipingere();
}

QImage QtToolkit::immagine_tavolo() const {
  const QImage& img = superficie_->immagine();
  if (!img.isNull() && img.size() == superficie_->dimensione_immagine()) return img;
  QImage vista(superficie_->dimensione_immagine(), QImage::Format_RGB32);
  vista.fill(qc(elenco_.sfondo()));
  if (!img.isNull()) {
    QPainter p(&vista);
    p.drawImage(QRectF(vista.rect()), img, QRectF(img.rect()));
  }
  return vista;
}

namespace {

// Edges are rounded one by one, so boxes and pictures that share an edge in
// drawing units share it in pixels too: no gaps, no overlaps.
QRect rettangolo_per(double x1, double y1, double x2, double y2, double sx, double sy) {
  const int l = arrotonda(std::min(x1, x2) * sx);
  const int r = arrotonda(std::max(x1, x2) * sx);
  const int t = arrotonda(std::min(y1, y2) * sy);
  const int b = arrotonda(std::max(y1, y2) * sy);
  return {QPoint(l, t), QPoint(std::max(r, l + 1) - 1, std::max(b, t + 1) - 1)};
}

double scala_di(int pixel, float campo) { return pixel / static_cast<double>(campo); }

}  // namespace

QRect QtToolkit::rettangolo(double x1, double y1, double x2, double y2) const {
  return rettangolo_per(x1, y1, x2, y2, scala_x(), scala_y());
}

QRect QtToolkit::rettangolo_pixel(float x1, float y1, float x2, float y2) const { return rettangolo(x1, y1, x2, y2); }

QPoint QtToolkit::punto_pixel(float x, float y) const {
  return {arrotonda(x * scala_x()), arrotonda(y * scala_y())};
}

void QtToolkit::aggiorna(const QRect& pixel) {
  const double r = superficie_->rapporto_pixel();
  const QRectF w(pixel.x() / r, pixel.y() / r, pixel.width() / r, pixel.height() / r);
  superficie_->update(w.toAlignedRect().adjusted(-1, -1, 1, 1));
}

void QtToolkit::imposta_colore_sfondo(Colore c) {
  sfondo_ = c;
  elenco_.svuota(c);
  provvisorio_ = false;
  sorgenti_.clear();
  superficie_->riempi(qc(c));
}

void QtToolkit::cancella() {
  elenco_.svuota(sfondo_);
  provvisorio_ = false;
  sorgenti_.clear();
  superficie_->riempi(qc(sfondo_));
  pos_x_ = 0;
  pos_y_ = 0;
}

// ---- painting ----

// An operation's area as fractions of the whole drawing.
QRectF QtToolkit::frazione(const QRectF& unita) const {
  const double l = larghezza_scala();
  const double a = altezza_scala();
  return {unita.x() / l, unita.y() / a, unita.width() / l, unita.height() / a};
}

// The pixels an area may touch in a picture of size `img`, with a pixel to
// spare for the rounding of the edges.
QRect QtToolkit::pixel_di(const QRectF& frazione, QSize img) {
  const QRectF px(frazione.x() * img.width(), frazione.y() * img.height(), frazione.width() * img.width(),
                  frazione.height() * img.height());
  return px.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(QRect(QPoint(0, 0), img));
}

void QtToolkit::registra(OperazioneTavolo op) {
  op.campo_l = larghezza_scala();
  op.campo_a = altezza_scala();
  QImage& img = tavolo();
  const bool era_provvisorio = provvisorio_;
  {
    QPainter p(&img);
    esegui(p, op, img.size(), puo_stirare(op, img.size()));
  }
  dopo_pittura(era_provvisorio);
  aggiorna(pixel_di(op.area, img.size()));
  elenco_.aggiungi(std::move(op));
}

// While the table waits to be painted sharp at a new size, what is painted
// meanwhile waits with it; and once it has settled, a picture of its size not
// made yet (only those shown were) is stretched for a moment rather than
// waited for, while the rest of the deck is made.
bool QtToolkit::puo_stirare(const OperazioneTavolo& op, QSize img) const {
  return provvisorio_ || (resto_rinviato_ && Scala{img, op.campo_l, op.campo_a} == scala_preparata_);
}

void QtToolkit::dopo_pittura(bool era_provvisorio) {
  stirate_.clear();
  if (!provvisorio_ || era_provvisorio) return;
  // A picture of the size settled on was missing: the rest of that size is
  // made now, and the table painted sharp once it is there.
  if (resto_rinviato_) {
    immagini_->prepara_resto();
    resto_rinviato_ = false;
  }
  immagini_->tieni_lettura();
  if (!nitidezza_.isActive()) nitidezza_.start();
}

void QtToolkit::esegui(QPainter& p, const OperazioneTavolo& op, QSize img, bool veloce) {
  const double sx = scala_di(img.width(), op.campo_l);
  const double sy = scala_di(img.height(), op.campo_a);
  const QColor col = qc(op.colore);
  const int spessore = std::max(1, arrotonda(superficie_->rapporto_pixel()));
  switch (op.tipo) {
    case OperazioneTavolo::Tipo::riquadro:
      p.fillRect(rettangolo_per(op.x1, op.y1, op.x2, op.y2, sx, sy), col);
      break;
    case OperazioneTavolo::Tipo::cornice: {
      const QRect r = rettangolo_per(op.x1, op.y1, op.x2, op.y2, sx, sy);
      p.fillRect(QRect(r.left(), r.top(), r.width(), spessore), col);
      p.fillRect(QRect(r.left(), r.bottom() - spessore + 1, r.width(), spessore), col);
      p.fillRect(QRect(r.left(), r.top(), spessore, r.height()), col);
      p.fillRect(QRect(r.right() - spessore + 1, r.top(), spessore, r.height()), col);
      break;
    }
    case OperazioneTavolo::Tipo::linea:
      p.setPen(QPen(col, spessore, Qt::SolidLine, Qt::SquareCap));
      p.drawLine(QPoint(arrotonda(op.x1 * sx), arrotonda(op.y1 * sy)),
                 QPoint(arrotonda(op.x2 * sx), arrotonda(op.y2 * sy)));
      break;
    case OperazioneTavolo::Tipo::immagine: {
      const double x = op.x1, y = op.y1, w = op.x2, h = op.y2;
      // Every card of one size at one scale gets the same pixel size, wherever
      // it lies (its corner rounded to the nearest pixel): one picture serves
      // them all, and the pictures kept are those of the sizes shown.
      const int l = arrotonda(std::min(x, x + w) * sx);
      const int t = arrotonda(std::min(y, y + h) * sy);
      const QSize pixel(arrotonda(std::fabs(w) * sx), arrotonda(std::fabs(h) * sy));
      if (pixel.width() <= 0 || pixel.height() <= 0 || pixel.width() > 16384 || pixel.height() > 16384) break;
      QImage pic;
      if (veloce) {
        pic = provvisoria(op.archivio, op.indice, pixel);
      } else if (Scala{img, op.campo_l, op.campo_a} != scala_preparata_) {
        // The first card at a new scale: the first hand at it must not stall.
        prepara_scala(op, img, true);
      }
      if (pic.isNull()) pic = immagini_->immagine(op.archivio, op.indice, pixel);
      if (pic.isNull()) break;
      if (pic.size() != pixel) pic = pic.scaled(pixel, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      if (w < 0 || h < 0) pic = pic.mirrored(w < 0, h < 0);
      // The picture covers exactly the pixels of its box, each edge rounded on
      // its own as a box's are, so that clearing the box leaves nothing of it:
      // a pixel too many is cut off, a pixel too few is filled from its edge.
      const QRect scatola(QPoint(l, t), QPoint(arrotonda(std::max(x, x + w) * sx) - 1,
                                               arrotonda(std::max(y, y + h) * sy) - 1));
      if (scatola.isEmpty()) break;
      p.save();
      p.setClipRect(scatola);
      p.drawImage(QPoint(l, t), pic);
      if (pic.width() < scatola.width()) {
        p.drawImage(QRect(l + pic.width(), t, scatola.width() - pic.width(), pic.height()), pic,
                    QRect(pic.width() - 1, 0, 1, pic.height()));
      }
      if (pic.height() < scatola.height()) {
        p.drawImage(QRect(l, t + pic.height(), scatola.width(), scatola.height() - pic.height()), pic,
                    QRect(0, pic.height() - 1, pic.width(), 1));
      }
      p.restore();
      break;
    }
    case OperazioneTavolo::Tipo::testo: {
      const QFont f = font_per(op.font, op.punti);
      const QFontMetricsF fm(f, &misura_);
      p.setFont(f);
      p.setPen(col);
      p.drawText(QPointF(op.x1 * sx, op.y1 * sy + fm.ascent()), qs(op.testo));
      break;
    }
  }
}

QImage QtToolkit::provvisoria(Archivio archivio, int indice, QSize pixel) {
  const auto chiave = std::tuple{static_cast<int>(archivio), indice, pixel.width(), pixel.height()};
  if (const auto i = stirate_.find(chiave); i != stirate_.end()) return i->second;
  // A picture stretched once is stretched from the same one at every size
  // that follows, until the table is sharp again.
  const auto sorgente = std::pair{static_cast<int>(archivio), indice};
  bool esatta = false;
  QImage pic;
  if (const auto s = sorgenti_.find(sorgente); s != sorgenti_.end()) {
    pic = s->second;
  } else {
    pic = immagini_->immagine_pronta(archivio, indice, pixel, esatta);
    if (!esatta && !pic.isNull()) sorgenti_.emplace(sorgente, pic);
  }
  if (!esatta && !pic.isNull()) {
    provvisorio_ = true;
    if (pic.size() != pixel) pic = pic.scaled(pixel, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  stirate_.emplace(chiave, pic);
  return pic;
}

// The deck is rendered at the new scale, upright and lying (a lying card is as
// wide as an upright one is high, but the two scales differ, so it is not
// simply turned; `op` tells one of the two sizes), the pictures the table
// shows first, in the order they are painted.
void QtToolkit::prepara_scala(const OperazioneTavolo& op, QSize img, bool resto_subito) {
  const double sx = scala_di(img.width(), op.campo_l);
  const double sy = scala_di(img.height(), op.campo_a);
  const double w = std::fabs(op.x2), h = std::fabs(op.y2);
  const QSize pixel(arrotonda(w * sx), arrotonda(h * sy));
  const QSize girata(arrotonda(h * sx), arrotonda(w * sy));
  const bool coricata = op.archivio == Archivio::cartao || op.archivio == Archivio::dorsoo;
  std::vector<std::pair<Archivio, int>> mostrate;
  std::set<std::pair<Archivio, int>> viste;
  for (const OperazioneTavolo& o : elenco_.operazioni()) {
    if (o.tipo == OperazioneTavolo::Tipo::immagine && viste.insert({o.archivio, o.indice}).second)
      mostrate.emplace_back(o.archivio, o.indice);
  }
  immagini_->prepara(coricata ? girata : pixel, coricata ? pixel : girata, mostrate, resto_subito);
  scala_preparata_ = Scala{img, op.campo_l, op.campo_a};
  resto_rinviato_ = !resto_subito;
}

bool QtToolkit::ridipingi(QImage& img) {
  if (!elenco_.completo()) return false;
  img.fill(qc(elenco_.sfondo()));
  provvisorio_ = false;
  {
    QPainter p(&img);
    for (const OperazioneTavolo& op : elenco_.operazioni()) esegui(p, op, img.size(), true);
  }
  stirate_.clear();
  // While the size changes, nothing is made: the pictures already made serve,
  // stretched. Once no new size has come for a moment, the pictures shown are
  // made and the table painted again with every picture at its own size; the
  // deck is read meanwhile, so that only the pictures wait. The first size
  // after a pause may be the only one (a window maximized): its pictures are
  // asked for at once, and let go if another size follows (when the deck is
  // still to be read, as it is after a pause, before any is begun).
  if (provvisorio_) {
    const bool prima_misura = !nitidezza_.isActive();
    nitidezza_.start();
    anticipo_.start();
    immagini_->tieni_lettura();
    if (prima_misura) {
      prepara_mostrate();
    } else {
      // What was asked for an earlier size is let go; the size settled on
      // is prepared afresh, whichever it is.
      immagini_->lascia_preparazione();
      scala_preparata_ = Scala{};
    }
  } else {
    sorgenti_.clear();
  }
  return true;
}

// The size has settled: the pictures shown are made, and only they; the rest
// of the deck waits for the game to need one.
void QtToolkit::prepara_mostrate() {
  if (!provvisorio_ || !elenco_.completo()) return;
  const QSize img = superficie_->dimensione_immagine();
  const auto& ops = elenco_.operazioni();
  const auto prima = std::find_if(ops.begin(), ops.end(),
                                  [](const OperazioneTavolo& op) { return op.tipo == OperazioneTavolo::Tipo::immagine; });
  if (prima != ops.end() && Scala{img, prima->campo_l, prima->campo_a} != scala_preparata_)
    prepara_scala(*prima, img, false);
}

void QtToolkit::rendi_nitido() {
  QImage& img = superficie_->immagine_da_dipingere();
  if (!provvisorio_ || img.isNull()) return;
  prepara_mostrate();
  provvisorio_ = false;
  sorgenti_.clear();
  if (!elenco_.completo()) return;
  img.fill(qc(elenco_.sfondo()));
  {
    QPainter p(&img);
    for (const OperazioneTavolo& op : elenco_.operazioni()) esegui(p, op, img.size(), false);
  }
  superficie_->lascia_memoria_in_piu();
  superficie_->update();
}

// Puts back what the list shows in `pixel`: the back colour, then every
// operation that touches it, in order, kept inside it.
void QtToolkit::ridipingi_area(const QRect& pixel) {
  QImage& img = tavolo();
  const QRect area = pixel.intersected(img.rect());
  if (area.isEmpty()) return;
  const bool era_provvisorio = provvisorio_;
  QPainter p(&img);
  p.setClipRect(area);
  p.fillRect(area, qc(elenco_.sfondo()));
  for (const OperazioneTavolo& op : elenco_.operazioni()) {
    if (pixel_di(op.area, img.size()).intersects(area)) esegui(p, op, img.size(), puo_stirare(op, img.size()));
  }
  p.end();
  dopo_pittura(era_provvisorio);
  aggiorna(area);
}

void QtToolkit::dipingi(Archivio archivio, int indice, float x, float y, float w, float h) {
  if (!valido(x) || !valido(y) || !valido(w) || !valido(h)) return;
  // A picture with no room, or absurdly large, is not painted at all.
  const QRect pixel = rettangolo(x, y, x + w, y + h);
  const double pw = std::fabs(w) * scala_x(), ph = std::fabs(h) * scala_y();
  if (pw < 0.5 || ph < 0.5 || pixel.width() > 16384 || pixel.height() > 16384) return;
  OperazioneTavolo op;
  op.tipo = OperazioneTavolo::Tipo::immagine;
  op.archivio = archivio;
  op.indice = indice;
  op.x1 = x;
  op.y1 = y;
  op.x2 = w;
  op.y2 = h;
  op.area = frazione(QRectF(QPointF(std::min(x, x + w), std::min(y, y + h)),
                            QPointF(std::max(x, x + w), std::max(y, y + h))));
  // Card pictures fill their whole box; anything else might not.
  op.opaca = immagini_->immagine_valida(archivio, indice);
  registra(std::move(op));
}

void QtToolkit::riquadro_pieno(float x1, float y1, float x2, float y2, Colore c) {
  if (!valido(x1) || !valido(y1) || !valido(x2) || !valido(y2)) return;
  OperazioneTavolo op;
  op.tipo = OperazioneTavolo::Tipo::riquadro;
  op.x1 = x1;
  op.y1 = y1;
  op.x2 = x2;
  op.y2 = y2;
  op.colore = c;
  op.area = frazione(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
  op.opaca = true;
  registra(std::move(op));
}

void QtToolkit::cornice(float x1, float y1, float x2, float y2, Colore c) {
  if (!valido(x1) || !valido(y1) || !valido(x2) || !valido(y2)) return;
  OperazioneTavolo op;
  op.tipo = OperazioneTavolo::Tipo::cornice;
  op.x1 = x1;
  op.y1 = y1;
  op.x2 = x2;
  op.y2 = y2;
  op.colore = c;
  op.area = frazione(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
  registra(std::move(op));
}

void QtToolkit::linea(float x1, float y1, float x2, float y2, Colore c) {
  if (!valido(x1) || !valido(y1) || !valido(x2) || !valido(y2)) return;
  OperazioneTavolo op;
  op.tipo = OperazioneTavolo::Tipo::linea;
  op.x1 = x1;
  op.y1 = y1;
  op.x2 = x2;
  op.y2 = y2;
  op.colore = c;
  // The pen's width beyond the two ends, at any scale.
  const double s = 2 * std::max(1.0, superficie_->rapporto_pixel());
  const double mx = s / scala_x(), my = s / scala_y();
  op.area = frazione(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized().adjusted(-mx, -my, mx, my));
  registra(std::move(op));
}

// ---- text ----

void QtToolkit::imposta_posizione(float x, float y) {
  if (!valido(x) || !valido(y)) return;
  pos_x_ = x;
  pos_y_ = y;
}

void QtToolkit::imposta_font(const std::string& nome) { font_ = nome; }

void QtToolkit::imposta_dimensione_font(float punti) {
  if (std::isfinite(punti) && punti > 0 && punti < 1000) punti_ = punti;
}

QFont QtToolkit::font_per(const std::string& nome, float punti) const {
  QFont f(famiglia_per(nome));
  f.setBold(true);
  // Sizes in points are taken on the design client area and grow with the
  // table, by the smaller of the two ratios so that text always fits its place.
  const double pixel = std::max(1.0, punti * PIXEL_PER_PUNTO * rapporto_testo() * superficie_->rapporto_pixel());
  f.setPointSizeF(pixel * 72.0 / std::max(1, misura_.logicalDpiY()));
  return f;
}

QFont QtToolkit::font_tavolo() const { return font_per(font_, punti_); }

float QtToolkit::larghezza_testo(const std::string& testo) const {
  const QFontMetricsF fm(font_tavolo(), &misura_);
  return static_cast<float>(fm.horizontalAdvance(qs(testo)) / scala_x());
}

float QtToolkit::altezza_riga() const {
  const QFontMetricsF fm(font_tavolo(), &misura_);
  return static_cast<float>(fm.height() / scala_y());
}

void QtToolkit::stampa(const std::string& testo, bool a_capo) {
  const QFontMetricsF fm(font_tavolo(), &misura_);
  const QString t = qs(testo);
  const double sx = scala_x();
  const double sy = scala_y();
  const double avanzamento = fm.horizontalAdvance(t);

  if (!t.isEmpty()) {
    OperazioneTavolo op;
    op.tipo = OperazioneTavolo::Tipo::testo;
    op.x1 = pos_x_;
    op.y1 = pos_y_;
    op.testo = testo;
    op.font = font_;
    op.punti = punti_;
    op.colore = colore_testo_;
    // The letters' ink and the text's line box, with room for the smoothing.
    QRectF px = fm.boundingRect(t).translated(0, fm.ascent()).united(QRectF(0, 0, avanzamento, fm.height()));
    const double margine = 2 * superficie_->rapporto_pixel();
    px.adjust(-margine, -margine, margine, margine);
    op.area = frazione(QRectF(pos_x_ + px.x() / sx, pos_y_ + px.y() / sy, px.width() / sx, px.height() / sy));
    // The same text in the same place and font (the names, reprinted before
    // every turn in another colour): the old print is taken away first, so the
    // new colour is all that shows, with no fringe of the old one and no letters
    // thickened by smoothing twice.
    op.campo_l = larghezza_scala();
    op.campo_a = altezza_scala();
    if (const auto uguale = elenco_.stampa_uguale(op)) {
      const QSize img = superficie_->dimensione_immagine();
      const QRect dove = pixel_di(elenco_.operazioni()[*uguale].area, img) | pixel_di(op.area, img);
      elenco_.togli(*uguale);
      ridipingi_area(dove);
    }
    registra(std::move(op));
  }
  if (a_capo) {
    pos_x_ = 0;
    pos_y_ += static_cast<float>(fm.height() / sy);
  } else {
    pos_x_ += static_cast<float>(avanzamento / sx);
  }
}

void QtToolkit::imposta_puntatore(Puntatore p) {
  if (p == puntatore_) return;
  puntatore_ = p;
  switch (p) {
    case Puntatore::freccia_su:
      superficie_->setCursor(Qt::UpArrowCursor);
      break;
    case Puntatore::clessidra:
      superficie_->setCursor(Qt::WaitCursor);
      break;
    default:
      superficie_->unsetCursor();
      break;
  }
}

// ---- timer ----

void QtToolkit::imposta_timer(int intervallo_ms, bool attivo) {
  intervallo_ = intervallo_ms;
  timer_acceso_ = attivo;
  // An interval below 1 ms would never be served as the game expects: the
  // timer ticks after at least 1 ms, so every pause ends.
  if (attivo)
    timer_.start(std::max(intervallo_ms, 1));  // starts the count afresh
  else
    timer_.stop();
}

// ---- menu bar ----

void QtToolkit::crea_menu() {
  QMenuBar* barra = finestra_->menuBar();
  std::set<Controllo> con_sottomenu;
  for (const VoceMenu& v : barra_menu())
    if (v.sotto) con_sottomenu.insert(*v.sotto);

  for (const VoceMenu& v : barra_menu()) {
    VoceQt r;
    r.id = v.voce;
    r.spunta = v.spuntata;
    if (v.sotto) {
      const VoceQt* sopra = trova_voce(*v.sotto);
      if (sopra == nullptr || sopra->sottomenu == nullptr) continue;
      r.contenitore = sopra->sottomenu;
    }
    const QString didascalia = qs(v.didascalia);
    if (con_sottomenu.count(v.voce) != 0) {
      r.sottomenu = r.contenitore != nullptr ? r.contenitore->addMenu(didascalia) : barra->addMenu(didascalia);
      r.azione = r.sottomenu->menuAction();
    } else {
      r.azione = r.contenitore != nullptr ? r.contenitore->addAction(didascalia) : barra->addAction(didascalia);
      mostra_spunta(r);
      const Controllo id = v.voce;
      QObject::connect(r.azione, &QAction::triggered, &ricevente_, [this, id] { voce_scelta(id); });
    }
    indice_voci_[r.id] = voci_.size();
    voci_.push_back(r);
  }
  voci_progetto_ = voci_.size();
}

// Only an item that carries the mark is checkable, so the others show no empty
// box beside them.
void QtToolkit::mostra_spunta(const VoceQt& v) {
  if (v.contenitore == nullptr) return;  // the bar shows no check marks
  v.azione->setCheckable(v.spunta);
  v.azione->setChecked(v.spunta);
}

void QtToolkit::voce_scelta(Controllo id) {
  VoceQt* v = trova_voce(id);
  if (v == nullptr) return;
  // Check marks are the game's to set: undo the toggle Qt makes on a trigger.
  mostra_spunta(*v);
  recapita([id](GestoreEventi& g) { g.menu_Click(id); });
}

QtToolkit::VoceQt* QtToolkit::trova_voce(Controllo c) {
  const auto it = indice_voci_.find(c);
  return it == indice_voci_.end() ? nullptr : &voci_[it->second];
}

const QtToolkit::VoceQt* QtToolkit::trova_voce(Controllo c) const {
  const auto it = indice_voci_.find(c);
  return it == indice_voci_.end() ? nullptr : &voci_[it->second];
}

bool QtToolkit::spunta(Controllo voce) const {
  const VoceQt* v = trova_voce(voce);
  return v != nullptr && v->spunta;
}

void QtToolkit::imposta_spunta(Controllo voce, bool spuntata) {
  VoceQt* v = trova_voce(voce);
  if (v == nullptr) return;
  v->spunta = spuntata;
  mostra_spunta(*v);
}

bool QtToolkit::abilitata(Controllo voce) const {
  const VoceQt* v = trova_voce(voce);
  return v != nullptr && v->azione->isEnabled();
}

void QtToolkit::imposta_abilitata(Controllo voce, bool abilitata) {
  if (VoceQt* v = trova_voce(voce)) v->azione->setEnabled(abilitata);
}

std::string QtToolkit::didascalia(Controllo voce) const {
  const VoceQt* v = trova_voce(voce);
  return v == nullptr ? std::string() : v->azione->text().toStdString();
}

void QtToolkit::imposta_didascalia(Controllo voce, const std::string& testo) {
  if (VoceQt* v = trova_voce(voce)) v->azione->setText(qs(testo));
}

void QtToolkit::aggiungi_voce(Controllo voce) {
  if (!e_voce_menu(voce.nome) || esiste(voce)) return;
  const VoceQt* ultima = nullptr;
  for (const VoceQt& v : voci_)
    if (v.id.nome == voce.nome) ultima = &v;
  if (ultima == nullptr || ultima->sottomenu != nullptr) return;

  VoceQt r;
  r.id = voce;
  r.contenitore = ultima->contenitore;
  QWidget* dove = r.contenitore != nullptr ? static_cast<QWidget*>(r.contenitore) : finestra_->menuBar();
  r.azione = new QAction(QString(), dove);
  const QList<QAction*> azioni = dove->actions();
  const qsizetype pos = azioni.indexOf(ultima->azione);
  QAction* dopo = pos >= 0 && pos + 1 < azioni.size() ? azioni[pos + 1] : nullptr;
  dove->insertAction(dopo, r.azione);
  QObject::connect(r.azione, &QAction::triggered, &ricevente_, [this, voce] { voce_scelta(voce); });

  indice_voci_[voce] = voci_.size();
  voci_.push_back(r);
  aggiunti_.push_back(voce);
}

QAction* QtToolkit::azione_menu(Controllo voce) const {
  const VoceQt* v = trova_voce(voce);
  return v == nullptr ? nullptr : v->azione;
}

bool QtToolkit::esiste(Controllo c) const { return trova(c) != nullptr || trova_voce(c) != nullptr; }

// ---- controls ----

void QtToolkit::crea_controlli() {
  for (const ControlloProgetto& p : controlli_progetto()) {
    ControlloQt c;
    c.id = p.controllo;
    c.left = p.left;
    c.top = p.top;
    c.width = p.width;
    c.height = p.height;
    switch (p.controllo.nome) {
      case Nome::quadro:
        c.widget = new QuadroTitolo(*this, superficie_);
        break;
      case Nome::TxtItaliano:
      case Nome::TxtHelp:
        c.widget = new PannelloTesto(*this, p.controllo.nome, superficie_);
        c.punti_font = 12.0F;
        break;
      case Nome::Text4:
        c.widget = new PannelloTesto(*this, p.controllo.nome, superficie_);
        c.punti_font = DIMENSIONE_FONT_INIZIALE;
        break;
      case Nome::TxtPlayer:
        c.widget = new CasellaNome(*this, p.controllo.indice, superficie_);
        c.punti_font = DIMENSIONE_FONT_INIZIALE;
        break;
      case Nome::Shape1:
        c.widget = new FormaRettangolo(p.controllo.indice, superficie_);
        break;
      default:
        break;
    }
    if (c.widget != nullptr) c.widget->setVisible(p.visibile);
    applica_geometria(c);
    applica_font(c);
    indice_controlli_[c.id] = controlli_.size();
    controlli_.push_back(c);
  }
  controlli_progetto_ = controlli_.size();
}

// Controls sit at their place in twips from the client's top left corner, at
// 15 twips a pixel.
void QtToolkit::applica_geometria(const ControlloQt& c) {
  if (c.widget == nullptr) return;
  const double tp = TWIPS_PER_PIXEL;
  const int l = arrotonda(c.left / tp);
  const int t = arrotonda(c.top / tp);
  const int r = arrotonda((c.left + c.width.value_or(0)) / tp);
  const int b = arrotonda((c.top + c.height.value_or(0)) / tp);
  c.widget->setGeometry(l, t, std::max(0, r - l), std::max(0, b - t));
}

void QtToolkit::applica_font(const ControlloQt& c) {
  if (c.widget == nullptr || c.punti_font <= 0) return;
  QFont f(sans_disponibile());
  f.setPixelSize(std::max(1, arrotonda(c.punti_font * PIXEL_PER_PUNTO * rapporto_testo())));
  c.widget->setFont(f);
}

QtToolkit::ControlloQt* QtToolkit::trova(Controllo c) {
  const auto it = indice_controlli_.find(c);
  return it == indice_controlli_.end() ? nullptr : &controlli_[it->second];
}

const QtToolkit::ControlloQt* QtToolkit::trova(Controllo c) const {
  const auto it = indice_controlli_.find(c);
  return it == indice_controlli_.end() ? nullptr : &controlli_[it->second];
}

QWidget* QtToolkit::widget(Controllo c) const {
  const ControlloQt* k = trova(c);
  return k == nullptr ? nullptr : k->widget;
}

bool QtToolkit::visibile(Controllo c) const {
  if (const VoceQt* v = trova_voce(c)) return v->azione->isVisible();
  const QWidget* w = widget(c);
  return w != nullptr && !w->isHidden();
}

void QtToolkit::mostra(Controllo c, bool vis) {
  // A hidden menu item takes no room in its menu and cannot be chosen.
  if (VoceQt* v = trova_voce(c)) v->azione->setVisible(vis);
  QWidget* w = widget(c);
  if (w == nullptr) return;
  // The title goes: the cards come next, and they need the deck read again.
  if (!vis && c.nome == Nome::quadro) immagini_->rileggi();
  w->setVisible(vis);
  if (vis && c.nome == Nome::quadro) w->setFocus(Qt::OtherFocusReason);
}

void QtToolkit::sposta(Controllo c, float left, float top) {
  ControlloQt* k = trova(c);
  if (k == nullptr || !valido(left) || !valido(top)) return;
  k->left = static_cast<float>(left / unita_per_twip_x());
  k->top = static_cast<float>(top / unita_per_twip_y());
  applica_geometria(*k);
}

void QtToolkit::in_primo_piano(Controllo c) {
  if (QWidget* w = widget(c)) w->raise();
}

std::string QtToolkit::testo(Controllo c) const {
  QWidget* w = widget(c);
  if (auto* p = dynamic_cast<PannelloTesto*>(w)) return p->testo().toStdString();
  if (auto* n = dynamic_cast<CasellaNome*>(w)) return n->text().toStdString();
  return {};
}

void QtToolkit::imposta_testo(Controllo c, const std::string& t) {
  QWidget* w = widget(c);
  if (auto* p = dynamic_cast<PannelloTesto*>(w)) p->imposta(qs(t));
  if (auto* n = dynamic_cast<CasellaNome*>(w)) n->imposta(qs(t));
}

void QtToolkit::aggiungi_controllo(Controllo c) {
  if (e_voce_menu(c.nome) || esiste(c)) return;
  const ControlloQt* primo = nullptr;
  for (const ControlloQt& k : controlli_)
    if (k.id.nome == c.nome) {
      primo = &k;
      break;
    }
  if (primo == nullptr) return;

  ControlloQt copia = *primo;
  copia.id = c;
  if (dynamic_cast<const CasellaNome*>(primo->widget) != nullptr)
    copia.widget = new CasellaNome(*this, c.indice, superficie_);
  else if (dynamic_cast<const FormaRettangolo*>(primo->widget) != nullptr)
    copia.widget = new FormaRettangolo(c.indice, superficie_);
  else
    return;  // only name boxes and shapes come in arrays
  copia.widget->setVisible(false);
  applica_geometria(copia);
  applica_font(copia);
  indice_controlli_[c] = controlli_.size();
  controlli_.push_back(copia);
  aggiunti_.push_back(c);
}

std::vector<Controllo> QtToolkit::elenco_controlli() const {
  std::vector<Controllo> v;
  v.reserve(controlli_progetto_ + voci_progetto_ + aggiunti_.size());
  for (std::size_t i = 0; i < controlli_progetto_; ++i) v.push_back(controlli_[i].id);
  for (std::size_t i = 0; i < voci_progetto_; ++i) v.push_back(voci_[i].id);
  v.insert(v.end(), aggiunti_.begin(), aggiunti_.end());
  return v;
}

// Geometry is kept in twips and read in drawing units through the scale set
// last; a resize reads and writes through the same scale, so it cancels out.
std::optional<float> QtToolkit::proprieta(Controllo c, Proprieta p) const {
  const ControlloQt* k = trova(c);
  if (k == nullptr) return std::nullopt;
  switch (p) {
    case Proprieta::left:
      return static_cast<float>(k->left * unita_per_twip_x());
    case Proprieta::top:
      return static_cast<float>(k->top * unita_per_twip_y());
    case Proprieta::width:
      if (!k->width) return std::nullopt;
      return static_cast<float>(*k->width * unita_per_twip_x());
    case Proprieta::height:
      if (!k->height) return std::nullopt;
      return static_cast<float>(*k->height * unita_per_twip_y());
  }
  return std::nullopt;
}

void QtToolkit::imposta_proprieta(Controllo c, Proprieta p, float valore) {
  ControlloQt* k = trova(c);
  if (k == nullptr || !valido(valore)) return;
  switch (p) {
    case Proprieta::left:
      k->left = static_cast<float>(valore / unita_per_twip_x());
      break;
    case Proprieta::top:
      k->top = static_cast<float>(valore / unita_per_twip_y());
      break;
    case Proprieta::width:
      if (k->width) k->width = static_cast<float>(std::max(0.0, valore / unita_per_twip_x()));
      break;
    case Proprieta::height:
      if (k->height) k->height = static_cast<float>(std::max(0.0, valore / unita_per_twip_y()));
      break;
  }
  applica_geometria(*k);
}

}  // namespace gavorello
