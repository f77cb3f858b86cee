// The player-names panel: its painting and boxes, typing in the boxes, the
// Players file, and the panel at work during the title wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/opzioni.h"
#include "engine/serie.h"
#include "support/banco.h"
#include "support/file_opzioni.h"
#include "window/avvio.h"
#include "window/nomi.h"
#include "window/progetto_finestra.h"

namespace gavorello {
namespace {

namespace fs = std::filesystem;

// Boxes are indexed by player 1 to 4, and shapes by 0 and 1.
Controllo casella(int k) { return Controllo{Nome::TxtPlayer, k}; }
Controllo forma(int k) { return Controllo{Nome::Shape1, k}; }

// The confirmation as the table input carries it out on a press in the
// confirm area.
void conferma_nomi(Gioco& g) {
  // Registra_Players runs before the boxes are hidden. The cancella at the end produces the
  // clearing drawing that the title-wait test expects right before the table colour.
  Registra_Players(g);
  g.st.azione = NOMI_CONFERMATI;
  for (int k = 1; k <= POSTI; ++k) g.tk.mostra(casella(k), false);
  for (int k = 0; k <= 1; ++k) g.tk.mostra(forma(k), false);
  g.tk.cancella();
}

// The window at the title, names TU, OVEST, NORD, EST read from the options
// file. The scripted events run during the title wait; a click then ends it
// and the game starts, and ends the run as soon as the dealer is to be chosen.
struct PannelloNomi : ::testing::Test {
  // The fixture writes an options file and loads and sizes the window. It replaces Scelta_Cartaro
  // so that reaching the dealer choice marks the game as started and requests exit, which avvia
  // expects as an Uscita thrown from Form_Activate.
  PannelloNomi() {
    scrivi_opzioni(b.cartella.percorso(), 1, 0);
    Form_Load(b.g);
    Form_Resize(b.g);
    b.g.passi.Scelta_Cartaro = [this] {
      partita_iniziata = true;
      b.tk.richiedi_uscita();
    };
    // The out-of-range counter is reset so tests that check it count only their own run.
    accessi_fuori_limite() = 0;
  }

  // apri, conferma and durante only queue events; nothing runs until the title wait inside
  // Form_Activate services them in queue order.
  void apri() { b.tk.scegli(Controllo{Nome::personalize_players}); }
  void conferma() {
    b.tk.evento([this](GestoreEventi&) { conferma_nomi(b.g); });
  }
  // Lets a test sample state at an exact point between the queued steps.
  void durante(std::function<void()> f) {
    b.tk.evento([f = std::move(f)](GestoreEventi&) { f(); });
  }
  void avvia() {
    // The click on the picture is queued last, so it ends the title wait only after every earlier
    // event.
    b.tk.clic_quadro();
    EXPECT_THROW(Form_Activate(b.g), Uscita);
  }

  fs::path file_giocatori() const { return b.cartella.percorso() / FILE_GIOCATORI; }
  // Returns an empty string when the file cannot be opened. It reads in binary so the "\r\n" line
  // ends come back unchanged.
  std::string contenuto(const fs::path& p) const {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    if (f) s << f.rdbuf();
    return s.str();
  }

  // A missing property reads as -1, so it can never match a real position.
  float prop(Controllo c, Proprieta p) const { return b.tk.proprieta(c, p).value_or(-1); }

  Banco b;
  bool partita_iniziata = false;
};

TEST_F(PannelloNomi, SiDipingeInAltoASinistraConLeCaselleGiaPiene) {
  std::size_t primo_disegno = 0;
  // Queued before apri, so the index taken marks where the panel's own drawings begin.
  durante([&] { primo_disegno = b.tk.disegni.size(); });
  apri();
  avvia();
  ASSERT_TRUE(partita_iniziata);

  const std::vector<Disegno> d(b.tk.disegni.begin() + static_cast<std::ptrdiff_t>(primo_disegno),
                               b.tk.disegni.end());
  // Seven drawings are needed: filled box, title, frame and four labels.
  ASSERT_GE(d.size(), 7U);
  EXPECT_EQ(d[0].tipo, Disegno::Tipo::riquadro_pieno);
  // Filled box 158 by 30 at the origin; the frame below runs from y 30 with height 130.
  EXPECT_EQ((std::vector<float>{d[0].x, d[0].y, d[0].w, d[0].h}), (std::vector<float>{0, 0, 158, 30}));
  EXPECT_EQ(d[0].colore, GIALLO_CHIARO);
  EXPECT_EQ(d[1].testo, "  Personalize Players");
  EXPECT_EQ((std::pair{d[1].x, d[1].y}), (std::pair{5.0F, 5.0F}));
  EXPECT_EQ(d[1].colore, NERO);
  EXPECT_EQ(d[2].tipo, Disegno::Tipo::cornice);
  EXPECT_EQ((std::vector<float>{d[2].x, d[2].y, d[2].w, d[2].h}), (std::vector<float>{0, 30, 158, 130}));
  EXPECT_EQ(d[2].colore, GIALLO);

  // The box height is a 288-twip height scaled by 600 over CLIENT_TWIPS_ALTEZZA.
  const float h = prop(casella(1), Proprieta::height);
  EXPECT_NEAR(h, 288.0F / CLIENT_TWIPS_ALTEZZA * 600, 1e-3);
  const char* etichette[] = {"Player1 (you)", "Player2", "Player3", "Player4"};
  const char* nomi[] = {"TU", "OVEST", "NORD", "EST"};
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    // The labels are d[3] to d[6], each drawn one unit below its box's top. Boxes stack from 32 by
    // h, so box 3 sits at 32 + 2h.
    const Disegno& e = d[static_cast<std::size_t>(2 + k)];
    EXPECT_EQ(e.testo, etichette[k - 1]);
    EXPECT_FLOAT_EQ(e.x, 5);
    EXPECT_FLOAT_EQ(e.y, prop(casella(k), Proprieta::top) + 1);
    EXPECT_EQ(e.colore, BIANCO);
    EXPECT_FLOAT_EQ(prop(casella(k), Proprieta::left), 75);
    EXPECT_FLOAT_EQ(prop(casella(k), Proprieta::top), 32 + static_cast<float>(k - 1) * h);
    EXPECT_EQ(b.tk.testo(casella(k)), nomi[k - 1]);
  }
  // Every text of the panel in size 8, in the window's own font.
  for (std::size_t i : {1U, 3U, 4U, 5U, 6U}) {
    EXPECT_EQ(d[i].tipo, Disegno::Tipo::testo);
    EXPECT_FLOAT_EQ(d[i].dimensione, 8);
    EXPECT_EQ(d[i].font, FONT_INIZIALE);
  }
  for (int k = 0; k <= 1; ++k) {
    EXPECT_FLOAT_EQ(prop(forma(k), Proprieta::left), 75);
    EXPECT_FLOAT_EQ(prop(forma(k), Proprieta::top), 115);
  }
  // The first shape is the last control brought to front.
  EXPECT_EQ(b.tk.portati_davanti.back(), forma(0));

  // The table colour painted when play starts wipes what was painted; the
  // boxes and shapes stay up until the names are confirmed.
  EXPECT_EQ(b.tk.colore_sfondo(), VERDE_TAVOLO);
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(b.tk.visibile(casella(k)));
  for (int k = 0; k <= 1; ++k) EXPECT_TRUE(b.tk.visibile(forma(k)));
  EXPECT_TRUE(pannello_nomi_aperto(b.g));
  EXPECT_EQ(accessi_fuori_limite(), 0U);
}

TEST_F(PannelloNomi, RiaprendoloLeCaselleSiRiempionoDiNuovoDaiNomi) {
  apri();
  // The box keeps the typed "anna", sampled before the second apri, while the kept name is already
  // upper case. Reopening refills the box from the names, so it then shows "ANNA".
  b.tk.svuota_casella(2);
  b.tk.digita(2, "anna");
  std::string prima;
  durante([&] { prima = b.tk.testo(casella(2)); });
  apri();
  avvia();
  EXPECT_EQ(prima, "anna");
  EXPECT_EQ(b.tk.testo(casella(2)), "ANNA");
  EXPECT_EQ(b.st.nomi[2], "ANNA");
}

// --- Typing --------------------------------------------------------------------------------------

struct CasoDigitazione {
  const char* nome;
  int box;
  // dopo_ogni_tasto pairs the box text with the kept name after each key, in order.
  std::vector<std::string> tasti;  // one character each
  // After every keystroke: what the box shows, what the game keeps.
  std::vector<std::pair<std::string, std::string>> dopo_ogni_tasto;
  friend void PrintTo(const CasoDigitazione& c, std::ostream* os) { *os << c.nome; }
};

class Digitazione : public PannelloNomi, public ::testing::WithParamInterface<CasoDigitazione> {};

TEST_P(Digitazione, OgniTastoCambiaSubitoIlNomeInMaiuscolo) {
  const CasoDigitazione& c = GetParam();
  apri();
  b.tk.svuota_casella(c.box);
  std::vector<std::pair<std::string, std::string>> visti;
  for (const std::string& t : c.tasti) {
    b.tk.digita(c.box, t);
    // Each sample is queued right after its keystroke, so visti gets one pair per key.
    durante([&] { visti.emplace_back(b.tk.testo(casella(c.box)), b.st.nomi[c.box]); });
  }
  avvia();
  EXPECT_EQ(visti, c.dopo_ogni_tasto);
  for (int k = 1; k <= 4; ++k) {
    // The other boxes still match their kept names.
    if (k != c.box) {
      EXPECT_EQ(b.st.nomi[k], b.tk.testo(casella(k)));  // the others untouched
    }
  }
}

// The seventh character is the last accepted, counted in characters (the Greek case), and commas
// and double quotes are refused. ß has no single upper-case letter here and stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Tasti, Digitazione,
    ::testing::Values(
        CasoDigitazione{"minuscole", 2, {"a", "n", "n", "a"}, {{"a", "A"}, {"an", "AN"}, {"ann", "ANN"}, {"anna", "ANNA"}}},
        CasoDigitazione{"ottavo_carattere_rifiutato",
                        1,
                        {"g", "i", "o", "v", "a", "n", "n", "i"},
                        {{"g", "G"},
                         {"gi", "GI"},
                         {"gio", "GIO"},
                         {"giov", "GIOV"},
                         {"giova", "GIOVA"},
                         {"giovan", "GIOVAN"},
                         {"giovann", "GIOVANN"},
                         {"giovann", "GIOVANN"}}},
        CasoDigitazione{"virgola_rifiutata", 3, {"d", ",", "e"}, {{"d", "D"}, {"d", "D"}, {"de", "DE"}}},
        CasoDigitazione{"virgolette_rifiutate", 4, {"\"", "l", "\""}, {{"", ""}, {"l", "L"}, {"l", "L"}}},
        CasoDigitazione{"lettere_accentate", 2, {"è", "ç", "ÿ", "ß"}, {{"è", "È"}, {"èç", "ÈÇ"}, {"èçÿ", "ÈÇŸ"}, {"èçÿß", "ÈÇŸß"}}},
        CasoDigitazione{"lettere_polacche", 2, {"ł", "ó", "d", "ź"}, {{"ł", "Ł"}, {"łó", "ŁÓ"}, {"łód", "ŁÓD"}, {"łódź", "ŁÓDŹ"}}},
        CasoDigitazione{"otto_lettere_greche", 3, {"α", "β", "γ", "δ", "ε", "ζ", "η", "θ"},
                        {{"α", "Α"}, {"αβ", "ΑΒ"}, {"αβγ", "ΑΒΓ"}, {"αβγδ", "ΑΒΓΔ"}, {"αβγδε", "ΑΒΓΔΕ"},
                         {"αβγδεζ", "ΑΒΓΔΕΖ"}, {"αβγδεζη", "ΑΒΓΔΕΖΗ"}, {"αβγδεζη", "ΑΒΓΔΕΖΗ"}}}),
    [](const auto& i) { return std::string(i.param.nome); });

// The rule the name boxes type by, on the text before and after a keystroke.
struct CasoRegola {
  const char* nome;
  std::string prima;
  std::string dopo;
  bool ammessa;
  friend void PrintTo(const CasoRegola& c, std::ostream* os) { *os << c.nome; }
};

class RegolaNomi : public ::testing::TestWithParam<CasoRegola> {};

TEST_P(RegolaNomi, SetteCaratteriSenzaVirgoleNeVirgolette) {
  const CasoRegola& c = GetParam();
  // The verdict depends on both texts. A name already longer than seven may shrink but not grow,
  // an existing comma does not block further typing, and deleting is always allowed.
  EXPECT_EQ(digitazione_ammessa(c.prima, c.dopo), c.ammessa);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, RegolaNomi,
    ::testing::Values(CasoRegola{"settimo_carattere", "ABCDEF", "ABCDEFG", true},
                      CasoRegola{"ottavo_carattere", "ABCDEFG", "ABCDEFGH", false},
                      CasoRegola{"accentate_contano_uno", "ÀÈÌÒÙÇ", "ÀÈÌÒÙÇÉ", true},
                      CasoRegola{"nome_lungo_messo_dal_gioco_si_accorcia", "ALESSANDRO", "ALESSANDR", true},
                      CasoRegola{"nome_lungo_messo_dal_gioco_non_si_allunga", "ALESSANDRO", "ALESSANDROX", false},
                      CasoRegola{"virgola_in_mezzo", "AB", "A,B", false},
                      CasoRegola{"virgola_incollata", "", "X,", false},
                      CasoRegola{"virgolette_in_testa", "AB", "\"AB", false},
                      CasoRegola{"virgolette_in_fondo", "AB", "AB\"", false},
                      CasoRegola{"virgola_gia_presente_si_puo_scrivere_accanto", "A,B", "A,BC", true},
                      CasoRegola{"cancellare_la_virgola", "A,B", "AB", true},
                      CasoRegola{"svuotare", "ABC", "", true}),
    [](const auto& i) { return std::string(i.param.nome); });

// What a box's text becomes as the game keeps it: the same cleaning as a name
// read from the options file.
struct CasoNomeTenuto {
  const char* nome;
  std::string testo;
  std::string atteso;
  friend void PrintTo(const CasoNomeTenuto& c, std::ostream* os) { *os << c.nome; }
};

class NomeTenuto : public ::testing::TestWithParam<CasoNomeTenuto> {};

TEST_P(NomeTenuto, OgniLetteraMaiuscolaSetteCaratteriNienteDiGuasto) {
  // nome_pulito upper-cases the text, keeps at most seven characters, and drops control characters
  // and byte runs that are not valid UTF-8. Counting happens after upper-casing, so eight two-byte
  // "ı" become seven "I".
  EXPECT_EQ(nome_pulito(GetParam().testo), GetParam().atteso);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, NomeTenuto,
    ::testing::Values(CasoNomeTenuto{"ascii", "Marco 7", "MARCO 7"},
                      CasoNomeTenuto{"accentate", "àèéìòùç", "ÀÈÉÌÒÙÇ"},
                      CasoNomeTenuto{"y_con_dieresi", "ÿ", "Ÿ"},
                      CasoNomeTenuto{"senza_maiuscola", "ß÷", "ß÷"},
                      CasoNomeTenuto{"micro_diventa_mu", "µ", "Μ"},
                      CasoNomeTenuto{"polacco", "łódź", "ŁÓDŹ"},
                      CasoNomeTenuto{"greco", "ώς", "ΏΣ"},
                      CasoNomeTenuto{"cirillico", "ёлка", "ЁЛКА"},
                      CasoNomeTenuto{"gia_maiuscole", "ÀB", "ÀB"},
                      CasoNomeTenuto{"sette_caratteri_non_byte", "łłłłłłłł", "ŁŁŁŁŁŁŁ"},
                      CasoNomeTenuto{"la_maiuscola_cambia_i_byte", "ıııııııı", "IIIIIII"},
                      CasoNomeTenuto{"byte_non_utf8", std::string("a\xE9z\xC3", 4), "AZ"},
                      CasoNomeTenuto{"forma_troppo_lunga", "a\xC0\xAF" "b", "AB"},
                      CasoNomeTenuto{"controlli", "a\tb\r", "AB"},
                      CasoNomeTenuto{"vuoto", "", ""}),
    [](const auto& i) { return std::string(i.param.nome); });

// --- The Players file ----------------------------------------------------------------------------

TEST_F(PannelloNomi, UnaCasellaSvuotataDaUnNomeVuotoEUnaRigaVuota) {
  apri();
  // An emptied box becomes an empty name and an empty third line among four CRLF lines.
  b.tk.svuota_casella(3);
  conferma();
  avvia();
  EXPECT_EQ(b.st.nomi[3], "");
  EXPECT_EQ(contenuto(file_giocatori()), "TU\r\nOVEST\r\n\r\nEST\r\n");
}

TEST_F(PannelloNomi, OgniConfermaRiscriveIlFileInteroConQuattroRighe) {
  {
    std::ofstream vecchio(file_giocatori(), std::ios::binary);
    // A ten-line old file is replaced by exactly four lines, which shows the file is rewritten
    // whole.
    for (int i = 0; i < 10; ++i) vecchio << "RIGA" << i << "\r\n";
  }
  std::vector<std::string> scritti;
  apri();
  b.tk.digita(1, "x");
  conferma();
  // Queued after the first confirmation, so the first snapshot holds the first write; the second
  // is taken after the run.
  durante([&] { scritti.push_back(contenuto(file_giocatori())); });
  apri();
  b.tk.svuota_casella(1);
  b.tk.digita(1, "io");
  b.tk.svuota_casella(4);
  conferma();
  avvia();
  scritti.push_back(contenuto(file_giocatori()));
  EXPECT_EQ(scritti, (std::vector<std::string>{"TUX\r\nOVEST\r\nNORD\r\nEST\r\n", "IO\r\nOVEST\r\nNORD\r\n\r\n"}));
  // No Players.tmp is left behind after the writes.
  EXPECT_FALSE(fs::exists(b.cartella.percorso() / "Players.tmp"));
}

struct CasoNonScrivibile {
  const char* nome;
  // Spoils the folder before the confirmation; returns what Players must hold
  // afterwards (empty: no such file).
  std::function<std::string(const fs::path& cartella)> guasta;
  friend void PrintTo(const CasoNonScrivibile& c, std::ostream* os) { *os << c.nome; }
};

class FileNonScrivibile : public PannelloNomi, public ::testing::WithParamInterface<CasoNonScrivibile> {};

TEST_P(FileNonScrivibile, IlPannelloSiChiudeEIlGiocoVaAvantiSenzaMessaggi) {
  std::string atteso;
  apri();
  b.tk.digita(2, "x");
  // Queued after the keystroke and before conferma, so the folder is spoiled right before the
  // write.
  durante([&] { atteso = GetParam().guasta(b.cartella.percorso()); });
  conferma();
  avvia();
  EXPECT_TRUE(partita_iniziata);
  EXPECT_TRUE(b.tk.messaggi.empty());
  EXPECT_FALSE(pannello_nomi_aperto(b.g));
  // The kept names change even when the file cannot be written.
  EXPECT_EQ(b.st.nomi[2], "OVESTX");  // the names hold all the same
  const fs::path p = file_giocatori();
  if (atteso.empty()) {
    EXPECT_FALSE(fs::is_regular_file(p));
  } else {
    EXPECT_EQ(contenuto(p), atteso);  // the old file, whole
  }
  EXPECT_FALSE(fs::is_regular_file(b.cartella.percorso() / "Players.tmp"));
  EXPECT_EQ(accessi_fuori_limite(), 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Cartelle, FileNonScrivibile,
    ::testing::Values(CasoNonScrivibile{"cartella_del_programma_sparita",
                                        [](const fs::path& c) {
                                          // The whole folder is removed, so no Players file can
                                          // exist afterwards.
                                          fs::remove_all(c);
                                          return std::string();
                                        }},
                      CasoNonScrivibile{"al_posto_del_file_una_cartella",
                                        [](const fs::path& c) {
                                          // A directory named Players stands where the file would
                                          // go.
                                          fs::create_directory(c / "Players");
                                          return std::string();
                                        }},
                      CasoNonScrivibile{"il_file_provvisorio_non_si_crea",
                                        [](const fs::path& c) {
                                          std::ofstream(c / "Players", std::ios::binary) << "A\r\nB\r\nC\r\nD\r\n";
                                          // A directory named Players.tmp blocks the temporary
                                          // file, and the old Players must survive byte for byte.
                                          fs::create_directory(c / "Players.tmp");
                                          return std::string("A\r\nB\r\nC\r\nD\r\n");
                                        }}),
    [](const auto& i) { return std::string(i.param.nome); });

// --- During the title wait -----------------------------------------------------------------------

TEST_F(PannelloNomi, ApertoEConfermatoDuranteIlTitoloPoiIlGiocoParte) {
  std::vector<bool> aperto;
  // The state is sampled before opening, after opening and after confirmation, so the expected
  // sequence is false, true, false.
  durante([&] { aperto.push_back(pannello_nomi_aperto(b.g)); });
  apri();
  durante([&] { aperto.push_back(pannello_nomi_aperto(b.g)); });
  b.tk.svuota_casella(2);
  b.tk.digita(2, "anna");
  conferma();
  durante([&] { aperto.push_back(pannello_nomi_aperto(b.g)); });
  avvia();

  EXPECT_EQ(aperto, (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(partita_iniziata);
  EXPECT_EQ(contenuto(file_giocatori()), "TU\r\nANNA\r\nNORD\r\nEST\r\n");
  for (int k = 1; k <= 4; ++k) EXPECT_FALSE(b.tk.visibile(casella(k)));
  for (int k = 0; k <= 1; ++k) EXPECT_FALSE(b.tk.visibile(forma(k)));

  // Silver title, the panel painted on it, the drawing cleared by the
  // confirmation, then the table colour when play starts.
  std::vector<Disegno::Tipo> tipi;
  for (const Disegno& d : b.tk.disegni) {
    // Runs of the same drawing type are collapsed, leaving a sequence of type changes.
    if (tipi.empty() || tipi.back() != d.tipo) tipi.push_back(d.tipo);
  }
  const auto pannello = std::find(tipi.begin(), tipi.end(), Disegno::Tipo::riquadro_pieno);
  ASSERT_NE(pannello, tipi.end());
  // Before the panel's filled box, only background drawing appears.
  EXPECT_EQ(std::vector<Disegno::Tipo>(tipi.begin(), pannello), std::vector<Disegno::Tipo>{Disegno::Tipo::sfondo});
  const auto cancellato = std::find(pannello, tipi.end(), Disegno::Tipo::cancella);
  ASSERT_NE(cancellato, tipi.end());
  ASSERT_NE(cancellato + 1, tipi.end());
  // The drawing right after the clearing must be a background again: the table colour once play
  // starts.
  EXPECT_EQ(*(cancellato + 1), Disegno::Tipo::sfondo);
  EXPECT_EQ(b.tk.colore_sfondo(), VERDE_TAVOLO);
}

}  // namespace
}  // namespace gavorello
