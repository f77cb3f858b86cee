// The game's own start-up on the real window: the title picture is never
// painted anywhere but centred on the table, from the very first frame.
#include <gtest/gtest.h>

#include <QEvent>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/casuale.h"
#include "engine/gioco.h"
#include "engine/stato.h"
#include "sound/dispositivo_muto.h"
#include "window/avvio.h"
#include "window/form1.h"
#include "window/qt/qt_toolkit.h"

namespace gavorello {
namespace {

// Keeps where the title picture was each time it was painted; once it has
// been painted it asks the program to end, which unwinds the title wait.
class OsservaTitolo final : public QObject {
 public:
  explicit OsservaTitolo(QtToolkit& tk) : tk_(tk) {}

  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      const auto* w = static_cast<QWidget*>(o);
      dipinto.push_back({w->geometry(), w->parentWidget()->size()});
      tk_.richiedi_uscita();
    }
    return false;
  }

  struct Dove {
    QRect quadro;
    QSize tavolo;
  };
  std::vector<Dove> dipinto;

 private:
  QtToolkit& tk_;
};

struct CasoTitolo {
  const char* nome;
  QSize schermo;  // the client size the window is shown at, before it is maximized
  friend void PrintTo(const CasoTitolo& c, std::ostream* os) { *os << c.nome; }
};

class TitoloQt : public ::testing::TestWithParam<CasoTitolo> {};

TEST_P(TitoloQt, IlTitoloSiDipingeSoloAlCentro) {
  StatoTavolo st;
  QtToolkit tk;
  CasualeStandard rng;
  DispositivoMuto onda, sequencer;
  const std::filesystem::path cartella =
      std::filesystem::temp_directory_path() / ("gavorello-titolo-" + std::string(GetParam().nome));
  std::filesystem::create_directories(cartella);
  Gioco g(st, tk, rng, onda, sequencer, cartella);
  g.passi = passi_del_gioco(g);
  Form1 form(g);
  tk.collega(&form);
  tk.ridimensiona_client(GetParam().schermo);

  OsservaTitolo osserva(tk);
  tk.widget(Controllo{Nome::quadro})->installEventFilter(&osserva);
  // Should the title never be painted, the wait still ends.
  QTimer::singleShot(20000, [&tk] { tk.richiedi_uscita(); });
  Form_Load(g);
  tk.mostra_finestra();
  EXPECT_THROW(Form_Activate(g), Uscita);
  tk.collega(nullptr);
  std::filesystem::remove_all(cartella);

  ASSERT_FALSE(osserva.dipinto.empty());
  for (const OsservaTitolo::Dove& d : osserva.dipinto) {
    SCOPED_TRACE("quadro " + std::to_string(d.quadro.x()) + "," + std::to_string(d.quadro.y()));
    EXPECT_LE(std::abs(d.quadro.center().x() - d.tavolo.width() / 2), 2);
    EXPECT_LE(std::abs(d.quadro.center().y() - d.tavolo.height() / 2), 2);
    EXPECT_GT(d.quadro.width(), d.tavolo.width() / 3);
  }
}

INSTANTIATE_TEST_SUITE_P(Schermi, TitoloQt,
                         ::testing::Values(CasoTitolo{"progetto", QSize(1024, 779)},
                                           CasoTitolo{"piccolo", QSize(640, 480)}),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace gavorello
