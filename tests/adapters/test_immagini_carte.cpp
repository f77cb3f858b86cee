// The card pictures: what a picture looks like where it matters (green corners,
// white card, blue and red backs, lying = upright turned), exact sizes, the
// drawn faces when no deck is installed, the cache under threads, what it
// keeps once a size is prepared, and one pixel size for every card at a scale.
#include <gtest/gtest.h>

#include <ostream>

#include <QByteArray>
#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QSize>
#include <QSvgRenderer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/costanti.h"
#include "test_qt_registro.h"
#include "window/qt/immagini_carte.h"
#include "window/qt/immagini_disegni.h"
#include "window/qt/qt_toolkit.h"

namespace gavorello {
namespace {

namespace fs = std::filesystem;

const fs::path CARTELLA_SISTEMA = "/usr/share/carddecks";
const QSize PICCOLA(96, 153);

bool installato(const char* mazzo) { return fs::exists(CARTELLA_SISTEMA / mazzo); }

// A fresh, empty folder under the temporary directory, removed at the end.
class CartellaTemporanea {
 public:
  explicit CartellaTemporanea(const std::string& nome)
      : percorso_(fs::temp_directory_path() /
                  ("gavorello-test-" + nome + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)))) {
    fs::remove_all(percorso_);
    fs::create_directories(percorso_);
  }
  ~CartellaTemporanea() {
    std::error_code e;
    fs::remove_all(percorso_, e);
  }
  CartellaTemporanea(const CartellaTemporanea&) = delete;
  CartellaTemporanea& operator=(const CartellaTemporanea&) = delete;
  const fs::path& percorso() const { return percorso_; }

 private:
  fs::path percorso_;
};

const QRgb VERDE = qRgb(0, 112, 0);

bool bianco(QRgb c) { return qRed(c) > 235 && qGreen(c) > 235 && qBlue(c) > 235; }

struct Media {
  double r = 0, g = 0, b = 0;
  // Hue in degrees, as the eye would name the colour.
  double tinta() const { return QColor::fromRgbF(static_cast<float>(r / 255), static_cast<float>(g / 255),
                                                static_cast<float>(b / 255)).hsvHueF() * 360.0; }
};

// Mean colour of the middle half of a picture (both ways).
Media media_centro(const QImage& im) {
  Media m;
  int n = 0;
  for (int y = im.height() / 4; y < im.height() * 3 / 4; ++y) {
    for (int x = im.width() / 4; x < im.width() * 3 / 4; ++x) {
      const QRgb c = im.pixel(x, y);
      m.r += qRed(c);
      m.g += qGreen(c);
      m.b += qBlue(c);
      ++n;
    }
  }
  m.r /= n;
  m.g /= n;
  m.b /= n;
  return m;
}

QByteArray byte_di(const QImage& im) {
  return {reinterpret_cast<const char*>(im.constBits()), static_cast<qsizetype>(im.sizeInBytes())};
}

// ---------------------------------------------------------------------------
// The same checks for the installed deck and for the drawn faces.

enum class Fonte { sistema, disegnate };
void PrintTo(Fonte f, std::ostream* os) { *os << (f == Fonte::sistema ? "sistema" : "disegnate"); }

class ImmaginiPerFonte : public ::testing::TestWithParam<Fonte> {
 protected:
  static void SetUpTestSuite() {
    vuota_ = std::make_unique<CartellaTemporanea>("vuota");
    sistema_ = std::make_unique<ImmaginiCarte>(CARTELLA_SISTEMA);
    disegnate_ = std::make_unique<ImmaginiCarte>(vuota_->percorso());
  }
  static void TearDownTestSuite() {
    sistema_.reset();
    disegnate_.reset();
    vuota_.reset();
  }
  ImmaginiCarte& immagini() { return GetParam() == Fonte::sistema ? *sistema_ : *disegnate_; }

  static std::unique_ptr<CartellaTemporanea> vuota_;
  static std::unique_ptr<ImmaginiCarte> sistema_;
  static std::unique_ptr<ImmaginiCarte> disegnate_;
};

std::unique_ptr<CartellaTemporanea> ImmaginiPerFonte::vuota_;
std::unique_ptr<ImmaginiCarte> ImmaginiPerFonte::sistema_;
std::unique_ptr<ImmaginiCarte> ImmaginiPerFonte::disegnate_;

TEST_P(ImmaginiPerFonte, OgniFacciaHaAngoliVerdiECartaBianca) {
  const int w = PICCOLA.width(), h = PICCOLA.height();
  for (int f = 1; f <= 52; ++f) {
    SCOPED_TRACE(f);
    const QImage im = immagini().immagine(Archivio::carta, f, PICCOLA);
    ASSERT_EQ(im.size(), PICCOLA);
    EXPECT_EQ(im.pixel(0, 0), VERDE);
    EXPECT_EQ(im.pixel(w - 1, 0), VERDE);
    EXPECT_EQ(im.pixel(0, h - 1), VERDE);
    EXPECT_EQ(im.pixel(w - 1, h - 1), VERDE);
    if ((f - 1) % 13 < 10) {
      EXPECT_TRUE(bianco(im.pixel(w / 16, h / 2)));  // court figures reach the edge
    }
    EXPECT_NE(im.pixel(w / 2, h / 2), VERDE);
  }
}

TEST_P(ImmaginiPerFonte, LaCartaDistesaELaCartaInPiediGirataVersoSinistra) {
  // Turned a quarter counter-clockwise: the upright pixel (x, y) lands at
  // (y, w - 1 - x), so the card's top points left.
  struct Caso {
    Archivio in_piedi, distesa;
    int indice;
    QSize pixel;
  };
  const std::vector<Caso> casi{{Archivio::carta, Archivio::cartao, 1, PICCOLA},
                               {Archivio::carta, Archivio::cartao, 51, QSize(144, 165)},
                               {Archivio::dorsov, Archivio::dorsoo, 0, QSize(96, 154)},
                               {Archivio::dorsov, Archivio::dorsoo, 1, QSize(96, 155)}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.indice);
    const QImage su = immagini().immagine(c.in_piedi, c.indice, c.pixel);
    const QImage giu = immagini().immagine(c.distesa, c.indice, c.pixel.transposed());
    ASSERT_EQ(giu.size(), c.pixel.transposed());
    const int w = su.width();
    int diversi = 0;
    for (int y = 0; y < su.height(); ++y) {
      for (int x = 0; x < w; ++x) diversi += su.pixel(x, y) != giu.pixel(y, w - 1 - x) ? 1 : 0;
    }
    EXPECT_EQ(diversi, 0);
  }
}

TEST_P(ImmaginiPerFonte, IlDorsoZeroEBluEIlDorsoUnoERosso) {
  for (const QSize s : {PICCOLA, QSize(24, 38), QSize(288, 459)}) {
    for (const auto& [archivio, pixel] : {std::pair{Archivio::dorsov, s}, std::pair{Archivio::dorsoo, s.transposed()}}) {
      const Media blu = media_centro(immagini().immagine(archivio, 0, pixel));
      const Media rosso = media_centro(immagini().immagine(archivio, 1, pixel));
      SCOPED_TRACE(testing::Message() << pixel.width() << "x" << pixel.height());
      EXPECT_GT(blu.b, 1.25 * std::max(blu.r, blu.g));
      EXPECT_GT(rosso.r, 1.25 * std::max(rosso.g, rosso.b));
      EXPECT_NEAR(blu.tinta(), 230, 30);
      EXPECT_TRUE(rosso.tinta() < 20 || rosso.tinta() > 340) << rosso.tinta();
    }
  }
}

TEST_P(ImmaginiPerFonte, CinquantaDueFacceTutteDiverseEDiverseDaiDorsi) {
  std::set<QByteArray> viste;
  for (int f = 1; f <= 52; ++f) viste.insert(byte_di(immagini().immagine(Archivio::carta, f, PICCOLA)));
  for (int i = 0; i <= 1; ++i) viste.insert(byte_di(immagini().immagine(Archivio::dorsov, i, PICCOLA)));
  EXPECT_EQ(viste.size(), 54U);
}

TEST_P(ImmaginiPerFonte, LaMisuraChiestaERispettataAlPixel) {
  const std::vector<QSize> misure{PICCOLA, QSize(153, 96), QSize(144, 165), QSize(1, 1),
                                  QSize(7, 3),  QSize(57, 88), QSize(288, 459), QSize(601, 937)};
  for (const QSize s : misure) {
    for (const Archivio a : {Archivio::carta, Archivio::cartao, Archivio::dorsov, Archivio::dorsoo}) {
      const QImage im = immagini().immagine(a, a == Archivio::carta || a == Archivio::cartao ? 40 : 1, s);
      EXPECT_EQ(im.size(), s) << s.width() << "x" << s.height() << " store " << static_cast<int>(a);
    }
  }
}

// Asked for again after many others, a picture comes back from where the
// cache keeps it packed: pixel for pixel as it was first rendered, upright and
// lying, faces and backs.
TEST_P(ImmaginiPerFonte, OgniImmagineTornaIdenticaDopoMoltAltre) {
  const QSize in_piedi(97, 151), distesa(149, 99);  // sizes no other test asks for
  std::vector<std::tuple<Archivio, int, QSize>> richieste;
  for (int f = 1; f <= 52; ++f) richieste.emplace_back(Archivio::carta, f, in_piedi);
  for (int f = 1; f <= 52; ++f) richieste.emplace_back(Archivio::cartao, f, distesa);
  for (int i = 0; i <= 1; ++i) {
    richieste.emplace_back(Archivio::dorsov, i, in_piedi);
    richieste.emplace_back(Archivio::dorsoo, i, distesa);
  }
  std::vector<QImage> prime;
  for (const auto& [archivio, indice, pixel] : richieste) prime.push_back(immagini().immagine(archivio, indice, pixel).copy());
  for (std::size_t i = 0; i < richieste.size(); ++i) {
    const auto& [archivio, indice, pixel] = richieste[i];
    EXPECT_EQ(immagini().immagine(archivio, indice, pixel), prime[i]) << static_cast<int>(archivio) << " " << indice;
  }
}

std::string nome_fonte(const ::testing::TestParamInfo<Fonte>& i) {
  return i.param == Fonte::sistema ? "sistema" : "disegnate";
}

INSTANTIATE_TEST_SUITE_P(Fonti, ImmaginiPerFonte, ::testing::Values(Fonte::sistema, Fonte::disegnate), nome_fonte);

// ---------------------------------------------------------------------------
// Which deck is used, with the folder prepared each way.

struct CasoMazzo {
  const char* nome;
  bool paris;      // the Paris deck, linked in
  bool paris_rotto;  // a Paris file that is not an SVG
  bool tigullio;   // the Tigullio deck, linked in
  const char* atteso;
  friend void PrintTo(const CasoMazzo& c, std::ostream* os) { *os << c.nome; }
};

class SceltaDelMazzo : public ::testing::TestWithParam<CasoMazzo> {};

TEST_P(SceltaDelMazzo, UsaIlPrimoMazzoLeggibileAltrimentiLeCarteDisegnate) {
  const CasoMazzo& c = GetParam();
  if ((c.paris && !installato("svg-gm-paris")) || (c.tigullio && !installato("svg-tigullio-international"))) {
    GTEST_SKIP() << "deck not installed";
  }
  CartellaTemporanea cartella(c.nome);
  if (c.paris) fs::create_directory_symlink(CARTELLA_SISTEMA / "svg-gm-paris", cartella.percorso() / "svg-gm-paris");
  if (c.paris_rotto) {
    fs::create_directories(cartella.percorso() / "svg-gm-paris");
    std::ofstream(cartella.percorso() / "svg-gm-paris" / "paris.svgz") << "not a deck at all";
  }
  if (c.tigullio) {
    fs::create_directory_symlink(CARTELLA_SISTEMA / "svg-tigullio-international",
                                 cartella.percorso() / "svg-tigullio-international");
  }
  ImmaginiCarte immagini(cartella.percorso());
  EXPECT_EQ(immagini.mazzo_usato().toStdString(), c.atteso);
  std::set<QByteArray> viste;
  for (int f = 1; f <= 52; ++f) {
    const QImage im = immagini.immagine(Archivio::carta, f, QSize(60, 94));
    ASSERT_EQ(im.size(), QSize(60, 94)) << f;
    viste.insert(byte_di(im));
  }
  EXPECT_EQ(viste.size(), 52U);
}

std::string nome_caso(const ::testing::TestParamInfo<CasoMazzo>& i) { return i.param.nome; }

INSTANTIATE_TEST_SUITE_P(
    Cartelle, SceltaDelMazzo,
    ::testing::Values(CasoMazzo{"vuota", false, false, false, "disegnate"},
                      CasoMazzo{"paris", true, false, true, "svg-gm-paris"},
                      CasoMazzo{"tigullio", false, false, true, "svg-tigullio-international"},
                      CasoMazzo{"paris_rotto", false, true, true, "svg-tigullio-international"},
                      CasoMazzo{"solo_rotto", false, true, false, "disegnate"}),
    nome_caso);

// ---------------------------------------------------------------------------

TEST(ImmaginiCarte, RichiesteNonValideDannoUnImmagineNulla) {
  CartellaTemporanea vuota("nulle");
  ImmaginiCarte immagini(vuota.percorso());
  const std::vector<std::tuple<Archivio, int, QSize>> casi{
      {Archivio::carta, 0, PICCOLA},   {Archivio::carta, 53, PICCOLA},  {Archivio::cartao, -1, PICCOLA},
      {Archivio::cartao, 53, PICCOLA}, {Archivio::dorsov, 2, PICCOLA},  {Archivio::dorsoo, -1, PICCOLA},
      {Archivio::carta, 1, QSize(0, 153)}, {Archivio::carta, 1, QSize(96, 0)}, {Archivio::dorsov, 0, QSize(-5, 10)},
      {Archivio::dorsoo, 0, QSize()},  {static_cast<Archivio>(7), 1, PICCOLA}};
  for (const auto& [archivio, indice, misura] : casi) {
    EXPECT_TRUE(immagini.immagine(archivio, indice, misura).isNull())
        << static_cast<int>(archivio) << " " << indice << " " << misura.width() << "x" << misura.height();
  }
  immagini.prepara(QSize(0, 0));  // nothing to prepare, and no harm done
}

// Pictures asked for while the workers prepare them, from several threads,
// while the size keeps changing (so old sizes are dropped from the cache), are
// exactly those rendered one by one by an instance that never prepares.
class InParallelo : public ::testing::TestWithParam<Fonte> {};

TEST_P(InParallelo, PreparareEChiedereDaPiuThreadDaLeStesseImmagini) {
  CartellaTemporanea vuota("parallelo");
  const fs::path cartella = GetParam() == Fonte::sistema ? CARTELLA_SISTEMA : vuota.percorso();
  ImmaginiCarte diretta(cartella);
  ImmaginiCarte preparata(cartella);

  struct Richiesta {
    Archivio archivio;
    int indice;
    QSize pixel;
  };
  const std::vector<QSize> misure{PICCOLA, QSize(144, 165), QSize(75, 118)};
  std::vector<Richiesta> richieste;
  for (const QSize s : misure) {
    for (int f = 1; f <= 52; f += 3) {
      richieste.push_back({Archivio::carta, f, s});
      richieste.push_back({Archivio::cartao, f, s.transposed()});
    }
    for (int i = 0; i <= 1; ++i) {
      richieste.push_back({Archivio::dorsov, i, s});
      richieste.push_back({Archivio::dorsoo, i, s.transposed()});
    }
  }
  std::vector<QImage> attese;
  for (const Richiesta& r : richieste) attese.push_back(diretta.immagine(r.archivio, r.indice, r.pixel));

  preparata.prepara(PICCOLA);
  std::atomic<int> sbagliate{0};
  std::vector<std::thread> fili;
  for (unsigned seme = 1; seme <= 4; ++seme) {
    fili.emplace_back([&, seme] {
      std::vector<std::size_t> ordine(richieste.size());
      for (std::size_t i = 0; i < ordine.size(); ++i) ordine[i] = i;
      std::shuffle(ordine.begin(), ordine.end(), std::mt19937(seme));
      for (const std::size_t i : ordine) {
        const Richiesta& r = richieste[i];
        if (preparata.immagine(r.archivio, r.indice, r.pixel) != attese[i]) ++sbagliate;
      }
    });
  }
  // Meanwhile the window is resized over and over, through more sizes than
  // the cache keeps.
  for (int giro = 0; giro < 3; ++giro) {
    for (int k = 0; k < 12; ++k) preparata.prepara(QSize(60 + 7 * k, 94 + 11 * k));
    for (const QSize s : misure) preparata.prepara(s);
  }
  for (std::thread& t : fili) t.join();
  EXPECT_EQ(sbagliate.load(), 0);

  // And once the dust settles, still the same pictures.
  for (std::size_t i = 0; i < richieste.size(); ++i) {
    const Richiesta& r = richieste[i];
    EXPECT_EQ(preparata.immagine(r.archivio, r.indice, r.pixel), attese[i]) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Fonti, InParallelo, ::testing::Values(Fonte::sistema, Fonte::disegnate), nome_fonte);

// A cached picture comes back as the very same image (same cache key); after
// many window sizes the oldest one has been let go, so memory stays bounded.
TEST(ImmaginiCarte, LaCacheRendeLaStessaImmagineETieneSoloLeMisureRecenti) {
  CartellaTemporanea vuota("cache");
  ImmaginiCarte immagini(vuota.percorso());
  const qint64 prima = immagini.immagine(Archivio::carta, 5, PICCOLA).cacheKey();
  EXPECT_EQ(immagini.immagine(Archivio::carta, 5, PICCOLA).cacheKey(), prima);
  const qint64 distesa = immagini.immagine(Archivio::cartao, 5, PICCOLA.transposed()).cacheKey();
  EXPECT_EQ(immagini.immagine(Archivio::cartao, 5, PICCOLA.transposed()).cacheKey(), distesa);

  // A hundred resizes, one picture each.
  qint64 penultima = 0;
  for (int k = 1; k <= 100; ++k) {
    const qint64 chiave = immagini.immagine(Archivio::carta, 5, QSize(40 + k, 60 + k)).cacheKey();
    if (k == 99) penultima = chiave;
  }
  EXPECT_EQ(immagini.immagine(Archivio::carta, 5, QSize(139, 159)).cacheKey(), penultima);
  EXPECT_NE(immagini.immagine(Archivio::carta, 5, PICCOLA).cacheKey(), prima);
}

// Once the pictures of the sizes shown are all ready, those of other sizes,
// asked for one by one or prepared before the three sizes shown last, are let
// go; those of the sizes shown just before stay, to go back to.
TEST(ImmaginiCarte, FinitaLaPreparazioneRestanoSoloLeMisureMostrate) {
  CartellaTemporanea vuota("mostrate");
  ImmaginiCarte immagini(vuota.percorso());
  const QSize prima(60, 94), sola(33, 51), seconda(70, 110), terza(74, 116), dopo(80, 125), distesa(120, 82);
  const auto pronta = [&immagini](Archivio a, int indice, QSize pixel) {
    bool esatta = false;
    immagini.immagine_pronta(a, indice, pixel, esatta);
    return esatta;
  };
  const auto tutte_pronte = [&pronta](QSize su, QSize giu) {
    for (int f = 1; f <= 52; ++f) {
      if (!pronta(Archivio::carta, f, su) || !pronta(Archivio::cartao, f, giu)) return false;
    }
    for (int i = 0; i <= 1; ++i) {
      if (!pronta(Archivio::dorsov, i, su) || !pronta(Archivio::dorsoo, i, giu)) return false;
    }
    return true;
  };
  immagini.immagine(Archivio::carta, 7, sola);
  immagini.prepara(prima);
  ASSERT_TRUE(prova::entro_poco([&] { return tutte_pronte(prima, prima.transposed()); }));
  EXPECT_FALSE(pronta(Archivio::carta, 7, sola));

  for (const QSize s : {seconda, terza, prima}) {  // the first again: it comes back to the front
    immagini.prepara(s);
    ASSERT_TRUE(prova::entro_poco([&] { return tutte_pronte(s, s.transposed()); }));
  }
  immagini.prepara(dopo, distesa);
  EXPECT_TRUE(prova::entro_poco([&] { return tutte_pronte(dopo, distesa) && !pronta(Archivio::carta, 7, seconda); }));
  EXPECT_TRUE(tutte_pronte(terza, terza.transposed()));
  EXPECT_TRUE(tutte_pronte(prima, prima.transposed()));
  bool esatta = true;
  EXPECT_EQ(immagini.immagine_pronta(Archivio::carta, 7, seconda, esatta).size(), terza);  // the nearest kept
  EXPECT_FALSE(esatta);
}

// At one scale every card of one size takes the same pixels wherever it lies
// (its corner rounded to the nearest pixel), so one picture serves them all;
// a lying card has its own size, its width scaled as the table's width.
TEST(ImmaginiCarte, OgniCartaAUnaScalaHaLaStessaMisuraInPixel) {
  constexpr Colore MAGENTA{255, 0, 255};
  QtToolkit tk;
  tk.finestra().show();
  prova::sbriga_eventi();
  tk.ridimensiona_client(QSize(1280, 983));
  tk.imposta_scala(LARGHEZZA_LOGICA, ALTEZZA_LOGICA);
  tk.imposta_colore_sfondo(MAGENTA);
  const float W = 60, H = 94.2505F;
  struct Caso {
    Archivio archivio;
    float w, h;
    QSize pixel;  // (w * 1280 / 800, h * 983 / 600), rounded
  };
  for (const Caso& c : {Caso{Archivio::carta, W, H, QSize(96, 154)}, Caso{Archivio::cartao, H, W, QSize(151, 98)}}) {
    std::set<QByteArray> viste;
    for (const float x : {100.0F, 100.2F, 100.45F, 100.7F, 333.33F}) {
      for (const float y : {50.0F, 50.3F, 50.55F, 250.8F}) {
        tk.cancella();
        tk.dipingi(c.archivio, 7, x, y, c.w, c.h);
        const QImage img = tk.immagine_tavolo();
        QRect dipinta;
        for (int py = 0; py < img.height(); ++py) {
          const auto* riga = reinterpret_cast<const QRgb*>(img.constScanLine(py));
          for (int px = 0; px < img.width(); ++px) {
            if ((riga[px] & 0xFFFFFFU) != 0xFF00FFU) dipinta |= QRect(px, py, 1, 1);
          }
        }
        // The card covers exactly its box's pixels, edges rounded as a box's
        // are (so clearing the box leaves nothing), a pixel either way from
        // the one picture of its size, which is the same wherever it lies.
        EXPECT_EQ(dipinta, tk.rettangolo_pixel(x, y, x + c.w, y + c.h)) << x << ", " << y;
        EXPECT_LE(std::abs(dipinta.width() - c.pixel.width()), 1);
        EXPECT_LE(std::abs(dipinta.height() - c.pixel.height()), 1);
        viste.insert(byte_di(img.copy(QRect(dipinta.topLeft(), c.pixel - QSize(1, 1)))));
      }
    }
    EXPECT_EQ(viste.size(), 1U);
  }
}

TEST(ImmaginiCarte, QuadroDelTitoloEIcona) {
  const QImage quadro = ImmaginiCarte().quadro();
  ASSERT_EQ(quadro.size(), QSize(640, 480));
  std::set<QRgb> colori;
  for (int y = 0; y < quadro.height(); y += 3) {
    for (int x = 0; x < quadro.width(); x += 3) colori.insert(quadro.pixel(x, y));
  }
  EXPECT_GT(colori.size(), 500U);
  // Green felt around the picture.
  const QRgb angolo = quadro.pixel(4, 240);
  EXPECT_GT(qGreen(angolo), qRed(angolo) + 40);
  EXPECT_GT(qGreen(angolo), qBlue(angolo) + 40);

  const QImage icona = ImmaginiCarte::icona();
  ASSERT_EQ(icona.size(), QSize(32, 32));
  EXPECT_EQ(qAlpha(icona.pixel(0, 0)), 0);
  int rossi = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const QRgb c = icona.pixel(x, y);
      rossi += qAlpha(c) == 255 && qRed(c) > 150 && qGreen(c) < 80 && qBlue(c) < 80 ? 1 : 0;
    }
  }
  EXPECT_GT(rossi, 20);
}

// The title reads only its own cards of the deck: what it shows is exactly
// what the whole deck's reading shows, for every deck the game can use.
struct CasoTitoloDelMazzo {
  const char* nome;
  const char* cartella;
  const char* file;
  bool paris_rotto;  // a damaged Paris deck lies beside it, first in line
  friend void PrintTo(const CasoTitoloDelMazzo& c, std::ostream* os) { *os << c.nome; }
};

class TitoloDelMazzo : public ::testing::TestWithParam<CasoTitoloDelMazzo> {};

TEST_P(TitoloDelMazzo, LeCarteDelTitoloSonoQuelleDelMazzoIntero) {
  const CasoTitoloDelMazzo& c = GetParam();
  if (!installato(c.cartella)) GTEST_SKIP() << c.cartella << " is not installed";
  CartellaTemporanea cartella(std::string("titolo-") + c.nome);
  fs::create_directory_symlink(CARTELLA_SISTEMA / c.cartella, cartella.percorso() / c.cartella);
  if (c.paris_rotto) {
    fs::create_directories(cartella.percorso() / "svg-gm-paris");
    std::ofstream(cartella.percorso() / "svg-gm-paris" / "paris.svgz") << "not a deck at all";
  }

  QSvgRenderer intero(QString::fromStdString((CARTELLA_SISTEMA / c.cartella / c.file).string()));
  ASSERT_TRUE(intero.isValid());
  const auto id = [](int f) {
    static const char* const semi[] = {"heart", "diamond", "club", "spade"};
    static const char* const figure[] = {"jack", "queen", "king"};
    const int valore = (f - 1) % 13 + 1;
    const std::string v = valore <= 10 ? std::to_string(valore) : figure[valore - 11];
    return QString::fromStdString(v + "_" + semi[(f - 1) / 13]);
  };
  for (const QSize misura : {QSize(640, 480), QSize(1000, 700)}) {
    ImmaginiCarte immagini(cartella.percorso());
    const QImage atteso = disegni::quadro(
        [&](QPainter& p, const QRectF& r, int f) { intero.render(&p, id(f), r); }, misura);
    EXPECT_EQ(immagini.quadro(misura), atteso) << misura.width();
    EXPECT_EQ(immagini.mazzo_usato().toStdString(), c.cartella);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Mazzi, TitoloDelMazzo,
    ::testing::Values(CasoTitoloDelMazzo{"paris", "svg-gm-paris", "paris.svgz", false},
                      CasoTitoloDelMazzo{"tigullio", "svg-tigullio-international", "tigullio-international.svgz", false},
                      CasoTitoloDelMazzo{"tigullio_dopo_paris_rotto", "svg-tigullio-international",
                                         "tigullio-international.svgz", true}),
    [](const auto& i) { return std::string(i.param.nome); });

// The title lets go of its reading of the deck and has it read again when it
// is dismissed: pictures asked for in any order around that come out exactly
// as from an instance that never let go.
struct CasoRilettura {
  const char* nome;
  std::vector<std::string> passi;  // "libera", "rileggi", "immagine"
  friend void PrintTo(const CasoRilettura& c, std::ostream* os) { *os << c.nome; }
};

class Rilettura : public ::testing::TestWithParam<CasoRilettura> {};

TEST_P(Rilettura, LeImmaginiNonCambianoDopoAverLasciatoIlMazzo) {
  ImmaginiCarte sempre(CARTELLA_SISTEMA);
  ImmaginiCarte riletta(CARTELLA_SISTEMA);
  riletta.quadro(QSize(320, 240));
  int faccia = 0;
  for (const std::string& passo : GetParam().passi) {
    if (passo == "libera") riletta.libera_lettura();
    if (passo == "rileggi") riletta.rileggi();
    if (passo == "immagine") {
      faccia = faccia % 52 + 11;
      EXPECT_EQ(riletta.immagine(Archivio::carta, faccia, PICCOLA), sempre.immagine(Archivio::carta, faccia, PICCOLA))
          << faccia;
    }
  }
  EXPECT_EQ(riletta.quadro(QSize(320, 240)), sempre.quadro(QSize(320, 240)));
}

INSTANTIATE_TEST_SUITE_P(
    Passi, Rilettura,
    ::testing::Values(CasoRilettura{"lasciato_poi_chiesto", {"libera", "immagine", "immagine"}},
                      CasoRilettura{"riletto_poi_chiesto", {"libera", "rileggi", "immagine"}},
                      CasoRilettura{"chiesto_mentre_rilegge", {"libera", "rileggi", "rileggi", "immagine", "libera"}},
                      CasoRilettura{"riletto_due_volte", {"libera", "rileggi", "immagine", "libera", "rileggi"}}),
    [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace gavorello
