#include "window/qt/widget_finestra.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>

#include <sys/mman.h>
#include <unistd.h>

#include "window/qt/immagini_carte.h"
#include "window/nomi.h"
#include "window/qt/qt_toolkit.h"

namespace gavorello {

std::int16_t codice_tasto(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton:
      return TASTO_SINISTRO;
    case Qt::RightButton:
      return TASTO_DESTRO;
    case Qt::MiddleButton:
      return TASTO_CENTRALE;
    default:
      return 0;
  }
}

std::int16_t codice_tasti(Qt::MouseButtons b) {
  std::int16_t c = 0;
  if (b & Qt::LeftButton) c |= TASTO_SINISTRO;
  if (b & Qt::RightButton) c |= TASTO_DESTRO;
  if (b & Qt::MiddleButton) c |= TASTO_CENTRALE;
  return c;
}

std::int16_t codice_maiuscole(Qt::KeyboardModifiers m) {
  std::int16_t c = 0;
  if (m & Qt::ShiftModifier) c |= 1;
  if (m & Qt::ControlModifier) c |= 2;
  if (m & Qt::AltModifier) c |= 4;
  return c;
}

// ---- main window ----

FinestraGioco::FinestraGioco(QtToolkit& tk) : tk_(tk) {}

void FinestraGioco::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  tk_.finestra_ridimensionata();
}

void FinestraGioco::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  // Minimizing and restoring do not always come with a resize.
  if (e->type() == QEvent::WindowStateChange) tk_.finestra_ridimensionata();
}

void FinestraGioco::closeEvent(QCloseEvent* e) {
  bool accetta = false;
  tk_.richiesta_chiusura(accetta);
  e->setAccepted(accetta);
}

// ---- client area ----

SuperficieTavolo::SuperficieTavolo(QtToolkit& tk, QWidget* genitore) : QWidget(genitore), tk_(tk) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
}

double SuperficieTavolo::rapporto_pixel() const {
  const double r = devicePixelRatioF();
  return r > 0 ? r : 1.0;
}

QSize SuperficieTavolo::dimensione_immagine() const {
  const double r = rapporto_pixel();
  return {std::max(1, static_cast<int>(std::lround(width() * r))),
          std::max(1, static_cast<int>(std::lround(height() * r)))};
}

// The memory of a table picture, kept while a picture uses it: pages of its
// own, so that those a smaller picture leaves untouched can go back to the system.
struct SuperficieTavolo::Blocco {
  explicit Blocco(qsizetype n) : byte(n) {
    void* p = ::mmap(nullptr, static_cast<std::size_t>(n), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    dati = p == MAP_FAILED ? nullptr : static_cast<uchar*>(p);
  }
  ~Blocco() {
    if (dati != nullptr) ::munmap(dati, static_cast<std::size_t>(byte));
  }
  Blocco(const Blocco&) = delete;
  Blocco& operator=(const Blocco&) = delete;

  // The pages past the first `usati` bytes go back to the system; touched
  // again, they come back cleared.
  void lascia_oltre(qsizetype usati) {
    const auto pagina = static_cast<qsizetype>(::sysconf(_SC_PAGESIZE));
    const qsizetype da = (usati + pagina - 1) / pagina * pagina;
    if (pagina <= 0 || toccati <= da) return;
    ::madvise(dati + da, static_cast<std::size_t>(byte - da), MADV_DONTNEED);
    toccati = da;
  }

  qsizetype byte;
  uchar* dati = nullptr;
  qsizetype toccati = 0;  // how far pictures on it may have reached
};

QImage SuperficieTavolo::nuova_immagine(QSize pixel) {
  const qsizetype byte = qsizetype{pixel.width()} * pixel.height() * 4;
  // The memory of the last picture serves again once nothing holds it: while
  // the window's edge is dragged, every size would otherwise take fresh
  // memory, and memory first touched costs far more than painting it. A block
  // has room for the whole screen and half as much again as asked, so that a
  // growing window seldom needs a new one; what is never painted is never
  // touched, and takes no room.
  if (!blocco_ || blocco_.use_count() > 1 || blocco_->byte < byte) {
    qsizetype capienza = byte + byte / 2;
    if (const QScreen* s = screen()) {
      const QSize schermo = s->size() * s->devicePixelRatio();
      capienza = std::max(capienza, qsizetype{schermo.width()} * schermo.height() * 4);
    }
    blocco_ = std::make_shared<Blocco>(capienza);
    if (blocco_->dati == nullptr) {
      blocco_.reset();
      return {pixel, QImage::Format_RGB32};
    }
  }
  // Each picture on the block holds it; the last one to go lets it be used again.
  blocco_->toccati = std::max(blocco_->toccati, byte);
  auto* tiene = new std::shared_ptr<Blocco>(blocco_);
  QImage im(blocco_->dati, pixel.width(), pixel.height(), qsizetype{pixel.width()} * 4, QImage::Format_RGB32,
            [](void* p) { delete static_cast<std::shared_ptr<Blocco>*>(p); }, tiene);
  if (im.isNull()) {
    delete tiene;
    return {pixel, QImage::Format_RGB32};
  }
  return im;
}

QImage& SuperficieTavolo::immagine_da_dipingere() {
  if (img_.isNull()) {
    img_ = nuova_immagine(dimensione_immagine());
    img_.fill(sfondo_);
  }
  return img_;
}

void SuperficieTavolo::riempi(const QColor& colore) {
  sfondo_ = colore;
  if (!img_.isNull()) img_.fill(colore);
  update();
}

void SuperficieTavolo::lascia_memoria_in_piu() {
  if (blocco_ && !img_.isNull() && img_.constBits() == blocco_->dati) blocco_->lascia_oltre(img_.sizeInBytes());
}

void SuperficieTavolo::adatta_immagine() {
  const QSize voluta = dimensione_immagine();
  if (img_.isNull() || img_.size() == voluta) return;
  // Painted again at the new size from what was painted since the last
  // clearing, in the old picture's memory; only when that list has been given
  // up is the old picture stretched.
  if (tk_.elenco_disegni().completo()) {
    img_ = QImage();
    img_ = nuova_immagine(voluta);
    tk_.ridipingi(img_);
    // A size painted sharp at once is no passing one: what a larger one used goes.
    if (!tk_.tavolo_provvisorio()) lascia_memoria_in_piu();
  } else {
    QImage nuova(voluta, QImage::Format_RGB32);
    nuova.fill(sfondo_);
    {
      QPainter p(&nuova);
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      p.drawImage(QRectF(nuova.rect()), img_, QRectF(img_.rect()));
    }
    img_ = std::move(nuova);
  }
  update();
}

void SuperficieTavolo::paintEvent(QPaintEvent* e) {
  adatta_immagine();
  QPainter p(this);
  if (img_.isNull()) {
    p.fillRect(e->rect(), sfondo_);
    return;
  }
  const double r = rapporto_pixel();
  const QRectF dest(e->rect());
  const QRectF sorgente(dest.x() * r, dest.y() * r, dest.width() * r, dest.height() * r);
  p.drawImage(dest, img_, sorgente);
}

void SuperficieTavolo::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  adatta_immagine();
  tk_.client_ridimensionato();
}

void SuperficieTavolo::pressione(QMouseEvent* e) {
  const std::int16_t tasto = codice_tasto(e->button());
  if (tasto == 0) return;
  tk_.immagini_->rileggi();  // a press on the table ends the title too
  const std::int16_t maiuscole = codice_maiuscole(e->modifiers());
  const float x = static_cast<float>(e->position().x() * tk_.ux_);
  const float y = static_cast<float>(e->position().y() * tk_.uy_);
  tk_.recapita([=](GestoreEventi& g) { g.Form_MouseDown(tasto, maiuscole, x, y); });
}

void SuperficieTavolo::mousePressEvent(QMouseEvent* e) { pressione(e); }

// The second press of a quick double click is a press like any other: the
// player clicking the deck card after card must not lose every other click.
void SuperficieTavolo::mouseDoubleClickEvent(QMouseEvent* e) { pressione(e); }

void SuperficieTavolo::mouseMoveEvent(QMouseEvent* e) {
  const std::int16_t tasti = codice_tasti(e->buttons());
  const std::int16_t maiuscole = codice_maiuscole(e->modifiers());
  const float x = static_cast<float>(e->position().x() * tk_.ux_);
  const float y = static_cast<float>(e->position().y() * tk_.uy_);
  tk_.recapita([=](GestoreEventi& g) { g.Form_MouseMove(tasti, maiuscole, x, y); });
}

// ---- title picture ----

QuadroTitolo::QuadroTitolo(QtToolkit& tk, QWidget* genitore)
    : QWidget(genitore), tk_(tk) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void QuadroTitolo::paintEvent(QPaintEvent*) {
  const double r = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
  const QSize voluta(std::max(1, static_cast<int>(std::lround(width() * r))),
                     std::max(1, static_cast<int>(std::lround(height() * r))));
  // Drawn anew at the size shown, so it is crisp and keeps its shape.
  if (scalata_.size() != voluta) {
    scalata_ = tk_.immagini_->quadro(voluta);
    scalata_.setDevicePixelRatio(r);
    // Nothing else needs the deck until the title is dismissed; it is let go
    // once the title is on screen.
    QTimer::singleShot(0, this, [this] { tk_.immagini_->libera_lettura(); });
  }
  QPainter p(this);
  if (scalata_.isNull()) {
    p.fillRect(rect(), Qt::black);
    return;
  }
  p.drawImage(QPointF(0, 0), scalata_);
}

void QuadroTitolo::mousePressEvent(QMouseEvent* e) {
  e->accept();  // a press here belongs to the picture, not to the table
  // The click ends the title on release: the deck is read meanwhile.
  tk_.immagini_->rileggi();
  if (e->button() == Qt::LeftButton) premuto_ = true;
}

void QuadroTitolo::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void QuadroTitolo::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  if (e->button() != Qt::LeftButton || !premuto_) return;
  premuto_ = false;
  if (rect().contains(e->position().toPoint())) tk_.recapita([](GestoreEventi& g) { g.quadro_Click(); });
}

void QuadroTitolo::keyPressEvent(QKeyEvent* e) {
  const QString t = e->text();
  if (t.isEmpty() || !t.at(0).unicode()) {
    QWidget::keyPressEvent(e);
    return;
  }
  e->accept();
  tk_.immagini_->rileggi();
  const int codice = t.at(0).unicode();
  tk_.recapita([codice](GestoreEventi& g) { g.quadro_KeyPress(codice); });
}

void QuadroTitolo::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  setFocus(Qt::OtherFocusReason);
}

// Dismissed, the title keeps nothing (a window-sized picture): it is drawn
// again should it come back. A minimized window keeps it.
void QuadroTitolo::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  if (!e->spontaneous()) scalata_ = QImage();
}

// ---- panes ----

PannelloTesto::PannelloTesto(QtToolkit& tk, Nome nome, QWidget* genitore)
    : QTextEdit(genitore), tk_(tk), nome_(nome) {
  setAcceptRichText(false);
  setReadOnly(true);
  setLineWrapMode(QTextEdit::WidgetWidth);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  if (nome == Nome::Text4) {
    QPalette pal = palette();
    pal.setColor(QPalette::Base, QColor(255, 255, 192));
    pal.setColor(QPalette::Text, QColor(0, 0, 0));
    setPalette(pal);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::ClickFocus);  // left out of the Tab order
  } else {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  }
}

void PannelloTesto::imposta(const QString& testo) {
  QString t = testo;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QChar('\r'), QChar('\n'));
  setPlainText(t);
  if (nome_ == Nome::Text4) {
    QTextCursor c(document());
    c.select(QTextCursor::Document);
    QTextBlockFormat f;
    f.setAlignment(Qt::AlignHCenter);
    c.mergeBlockFormat(f);
  }
}

QString PannelloTesto::testo() const {
  QString t = toPlainText();
  t.replace(QChar('\n'), QStringLiteral("\r\n"));
  return t;
}

// Presses are handled here so they never fall through to the table; the
// scroll bar is a widget of its own and never gets here.
void PannelloTesto::mousePressEvent(QMouseEvent* e) {
  QTextEdit::mousePressEvent(e);
  e->accept();
  if (e->button() == Qt::LeftButton) premuto_ = true;
}

void PannelloTesto::mouseDoubleClickEvent(QMouseEvent* e) {
  QTextEdit::mouseDoubleClickEvent(e);
  e->accept();
}

void PannelloTesto::mouseReleaseEvent(QMouseEvent* e) {
  QTextEdit::mouseReleaseEvent(e);
  e->accept();
  if (e->button() != Qt::LeftButton || !premuto_) return;
  premuto_ = false;
  const Nome n = nome_;
  tk_.recapita([n](GestoreEventi& g) { g.pannello_Click(n); });
}

// ---- name boxes ----

QValidator::State RegolaNome::validate(QString& input, int&) const {
  return digitazione_ammessa(accettato_, input.toStdString()) ? Acceptable : Invalid;
}

CasellaNome::CasellaNome(QtToolkit& tk, int indice, QWidget* genitore)
    : QLineEdit(genitore), indice_(indice), regola_(new RegolaNome(this)) {
  setValidator(regola_);
  connect(this, &QLineEdit::textChanged, this, [this, &tk](const QString& t) {
    regola_->accetta(t);
    const int i = indice_;
    tk.recapita([i](GestoreEventi& g) { g.TxtPlayer_Change(i); });
  });
}

void CasellaNome::imposta(const QString& testo) {
  // Whatever the game puts in counts as accepted, so later typing is checked against it.
  regola_->accetta(testo);
  setText(testo);
  regola_->accetta(text());
}

// ---- shapes ----

FormaRettangolo::FormaRettangolo(int indice, QWidget* genitore) : QWidget(genitore), indice_(indice) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FormaRettangolo::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect().adjusted(0, 0, -1, -1);
  if (indice_ != 0) {
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(r);
    return;
  }
  // The confirm button: light yellow like the panel's title bar, with its caption.
  p.fillRect(rect(), QColor(255, 255, 192));
  p.setPen(QPen(Qt::black, 1));
  p.drawRect(r);
  QFont f = font();
  f.setBold(true);
  f.setPixelSize(std::max(6, static_cast<int>(std::lround(height() * 0.8))));
  p.setFont(f);
  p.drawText(rect(), Qt::AlignCenter, QStringLiteral("OK"));
}

}  // namespace gavorello
