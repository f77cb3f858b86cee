/*
 * Tests how Set_Write stores the game's options in config.kvt and how Set_Read takes them back, as
 * 113 CR LF lines: indice_velocita, four names, fruscio_attivo, the music line, fattore_carte in
 * percent, 104 deck codes and cartaro. Each test builds a Banco, puts or damages a file in its
 * cartella folder, calls the functions on b.g and checks b.st or the bytes left on disk. Damaged
 * lines are expected to cost one field its default, drop the saved hand, or reset all options to
 * defaults, and never to read outside a vector. Names are expected cleaned on read, the factor
 * text to go back as it was read, and anything odd standing at the file's path not to block the
 * game or be overwritten.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/opzioni.h"
#include "support/banco.h"
#include "support/file_opzioni.h"

namespace gavorello {
namespace {

// Binary mode keeps the CR LF endings byte for byte, so a comparison of whole files sees exactly
// what Set_Write produced.
std::string leggi_file(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream dati;
  dati << f.rdbuf();
  return dati.str();
}

// Also binary, so the endings chosen by the caller reach the disk unchanged, whether CR LF or a
// lone LF.
void scrivi_file(const std::filesystem::path& p, const std::string& dati) {
  std::ofstream f(p, std::ios::binary);
  f << dati;
}

// A file as the game writes it, from its lines.
std::string righe_file(const std::vector<std::string>& righe) {
  std::string s;
  // Every line gets CR LF, the last one included.
  for (const auto& r : righe) s += r + "\r\n";
  return s;
}

// Index 0 is the speed, 1..4 the names (seat 3 empty), 5 fruscio_attivo, 6 the music (101), 7 the
// factor (150 reads as 1.5), 8..111 the deck and 112 the dealer, 113 lines in all.
std::vector<std::string> file_valido() {
  std::vector<std::string> r{" 2 ", "ANNA", "BRUNO", "", "DARIO", " 0 ", " 101 ", " 150 "};
  // The deck is written in reverse: i = 1 gives code 104, i = 104 gives code 1, so every code
  // 1..104 appears once.
  for (int i = 1; i <= 104; ++i) r.push_back(" " + std::to_string(105 - i) + " ");
  r.push_back(" 3 ");
  return r;
}

TEST(TestoNumero, SpazioCifreSpazio) {
  EXPECT_EQ(testo_numero(2), " 2 ");
  EXPECT_EQ(testo_numero(104), " 104 ");
  EXPECT_EQ(testo_numero(0), " 0 ");
  // A negative number has its sign where a positive one has the leading space.
  EXPECT_EQ(testo_numero(-5), "-5 ");
  EXPECT_EQ(testo_numero(150.5), " 150.5 ");
}

// A bit-exact check of the whole file from a known state.
TEST(SetWrite, ScriveIByteAttesi) {
  Banco b;
  b.st.indice_velocita = 2;
  b.st.nomi[1] = "TU";
  b.st.nomi[2] = "OVEST";
  b.st.nomi[3] = "";
  b.st.nomi[4] = "EST";
  b.st.fruscio_attivo = 1;
  b.st.fattore_carte = 1.0F;
  for (int i = 1; i <= 104; ++i) b.st.mazzo_dato[i] = static_cast<std::int16_t>(i);
  b.st.cartaro = 4;
  Set_Write(b.g);

  // The music line is " 0 " because nothing checks Nome::all here, and fattore_carte 1.0 is
  // written in percent as " 100 ".
  std::string atteso = " 2 \r\nTU\r\nOVEST\r\n\r\nEST\r\n 1 \r\n 0 \r\n 100 \r\n";
  for (int i = 1; i <= 104; ++i) atteso += " " + std::to_string(i) + " \r\n";
  atteso += " 4 \r\n";
  EXPECT_EQ(leggi_file(b.cartella.percorso() / "config.kvt"), atteso);
  // After a good save the temporary file is gone.
  EXPECT_FALSE(std::filesystem::exists(b.cartella.percorso() / "config.kvt.tmp"));
}

// The music line comes from the Nome::all check, not from the song playing.
TEST(SetWrite, LaMusicaSequenzialeScrive101) {
  Banco b;
  b.st.fattore_carte = 1.0F;
  b.tk.imposta_spunta(Controllo{Nome::all, 0}, true);
  b.st.canzone_corrente = 2;  // the song playing is never written
  Set_Write(b.g);
  std::istringstream righe(leggi_file(b.cartella.percorso() / "config.kvt"));
  std::string riga;
  // Seven getline calls leave the seventh line, index 6; getline stops at LF, so the CR stays on
  // it.
  for (int i = 0; i < 7; ++i) std::getline(righe, riga);
  EXPECT_EQ(riga, " 101 \r");
}

TEST(SetRead, AndataERitorno) {
  Banco scrive;
  scrive.st.indice_velocita = 3;
  scrive.st.nomi[1] = "ANNA";
  scrive.st.nomi[2] = "";
  scrive.st.nomi[3] = "CARLA";
  scrive.st.nomi[4] = "DARIO";
  scrive.st.fruscio_attivo = 0;
  scrive.st.fattore_carte = 1.5F;
  // 37 and 104 share no factor, so i * 37 % 104 + 1 visits every code once: i = 1 gives 38, i =
  // 104 gives 1.
  for (int i = 1; i <= 104; ++i) scrive.st.mazzo_dato[i] = static_cast<std::int16_t>(i * 37 % 104 + 1);
  scrive.st.cartaro = 2;
  scrive.tk.imposta_spunta(Controllo{Nome::all, 0}, true);
  Set_Write(scrive.g);

  Banco legge;
  // The reader points at the writer's folder, so it reads the file just written.
  legge.g.cartella = scrive.cartella.percorso();
  Set_Read(legge.g);
  EXPECT_EQ(legge.st.indice_velocita, 3);
  for (int s = 1; s <= 4; ++s) EXPECT_EQ(legge.st.nomi[s], scrive.st.nomi[s]);
  EXPECT_EQ(legge.st.fruscio_attivo, 0);
  EXPECT_EQ(legge.st.canzone_corrente, MUSICA_SEQUENZIALE);
  EXPECT_FLOAT_EQ(legge.st.fattore_carte, 1.5F);
  // The saved deck fills both mazzo and mazzo_dato.
  EXPECT_EQ(legge.st.mazzo, scrive.st.mazzo_dato);
  EXPECT_EQ(legge.st.mazzo_dato, scrive.st.mazzo_dato);
  EXPECT_EQ(legge.st.cartaro, 2);
  // The turn goes to the seat after the dealer: cartaro 2 gives turno 3.
  EXPECT_EQ(legge.st.turno, 3);
  EXPECT_EQ(legge.st.mano_salvata, VERO);

  // Written back unchanged.
  const std::string primo = leggi_file(scrive.cartella.percorso() / "config.kvt");
  // The write takes the music from the check, not from canzone_corrente, so the check is set again
  // to get " 101 " back.
  legge.tk.imposta_spunta(Controllo{Nome::all, 0}, true);
  Set_Write(legge.g);
  EXPECT_EQ(leggi_file(scrive.cartella.percorso() / "config.kvt"), primo);
}

// Only the options survive here; with no deck and no dealer there is no saved hand, so cartaro is
// 0 and turno 1.
TEST(SetRead, UnFileDiOttoRigheNonHaManoSalvata) {
  Banco b;
  auto righe = file_valido();
  // Keeps indexes 0..7: speed, names, fruscio_attivo, music and factor.
  righe.resize(8);
  scrivi_file(b.cartella.percorso() / "config.kvt", righe_file(righe));
  Set_Read(b.g);
  EXPECT_EQ(b.st.indice_velocita, 2);
  EXPECT_EQ(b.st.nomi[2], "BRUNO");
  EXPECT_EQ(b.st.nomi[3], "");
  EXPECT_EQ(b.st.mano_salvata, FALSO);
  EXPECT_EQ(b.st.cartaro, 0);
  EXPECT_EQ(b.st.turno, 1);
}

// --- Damaged files -------------------------------------------------------------

enum class Atteso { opzioni_lette, predefinite };

// One damage applied to file_valido, with the values Set_Read must leave: either every option read
// or all defaults, plus each checked field.
struct CasoDanno {
  const char* nome;
  std::function<void(std::vector<std::string>&)> guasto;
  Atteso opzioni;
  bool mano_salvata;
  int velocita;
  int fruscio;
  float fattore;
  int cartaro;
  friend void PrintTo(const CasoDanno& c, std::ostream* os) { *os << c.nome; }
};

class FileDanneggiato : public ::testing::TestWithParam<CasoDanno> {};

TEST_P(FileDanneggiato, NonVaMaiOltreIVettori) {
  const CasoDanno& c = GetParam();
  Banco b;
  auto righe = file_valido();
  c.guasto(righe);
  scrivi_file(b.cartella.percorso() / "config.kvt", righe_file(righe));
  // The counter is zeroed just before the read, so only this read's stray accesses count.
  accessi_fuori_limite() = 0;
  Set_Read(b.g);

  // With defaults the names come back as the built-in ones and the music as 0.
  if (c.opzioni == Atteso::predefinite) {
    EXPECT_EQ(b.st.nomi[1], "TU");
    EXPECT_EQ(b.st.nomi[2], "OVEST");
    EXPECT_EQ(b.st.nomi[3], "NORD");
    EXPECT_EQ(b.st.nomi[4], "EST");
    EXPECT_EQ(b.st.canzone_corrente, 0);
  } else {
    EXPECT_EQ(b.st.nomi[1], "ANNA");
  }
  EXPECT_EQ(b.st.indice_velocita, c.velocita);
  EXPECT_EQ(b.st.fruscio_attivo, c.fruscio);
  EXPECT_FLOAT_EQ(b.st.fattore_carte, c.fattore);
  EXPECT_EQ(b.st.mano_salvata != FALSO, c.mano_salvata);
  EXPECT_EQ(b.st.cartaro, c.cartaro);
  // The turn follows the dealer, wrapping 4 to 1; with no dealer (0) it is 1 too.
  EXPECT_EQ(b.st.turno, c.cartaro == 4 ? 1 : c.cartaro + 1);
  if (!c.mano_salvata) {
    // Without a saved hand no deck code may remain.
    for (int p = 1; p <= 104; ++p) EXPECT_EQ(b.st.mazzo[p], 0) << p;
  }
  EXPECT_EQ(accessi_fuori_limite(), 0U);
}

// Leaves the file intact, for the baseline case.
const auto nulla = [](std::vector<std::string>&) {};

// Index 0 is the speed, 5 fruscio_attivo, 7 the factor, 8..111 the deck (index 20 is deck position
// 13) and 112 the dealer. A bad speed number alone falls back to 1, while text or a value beyond
// 255 resets everything; a bad deck code or dealer only drops the saved hand.
INSTANTIATE_TEST_SUITE_P(
    Casi, FileDanneggiato,
    ::testing::Values(
        CasoDanno{"integro", nulla, Atteso::opzioni_lette, true, 2, 0, 1.5F, 3},
        CasoDanno{"testo_sulla_velocita", [](auto& r) { r[0] = "veloce"; }, Atteso::predefinite, false, 1, 1, 1.0F, 0},
        CasoDanno{"velocita_oltre_255", [](auto& r) { r[0] = " 300 "; }, Atteso::predefinite, false, 1, 1, 1.0F, 0},
        CasoDanno{"velocita_fuori_scala", [](auto& r) { r[0] = " 7 "; }, Atteso::opzioni_lette, true, 1, 0, 1.5F, 3},
        CasoDanno{"velocita_zero", [](auto& r) { r[0] = " 0 "; }, Atteso::opzioni_lette, true, 1, 0, 1.5F, 3},
        // The speed items are 1..3: the last is kept, one past it is not.
        CasoDanno{"velocita_3", [](auto& r) { r[0] = " 3 "; }, Atteso::opzioni_lette, true, 3, 0, 1.5F, 3},
        CasoDanno{"velocita_4", [](auto& r) { r[0] = " 4 "; }, Atteso::opzioni_lette, true, 1, 0, 1.5F, 3},
        CasoDanno{"fruscio_5", [](auto& r) { r[5] = " 5 "; }, Atteso::opzioni_lette, true, 2, 1, 1.5F, 3},
        CasoDanno{"fattore_zero", [](auto& r) { r[7] = " 0 "; }, Atteso::opzioni_lette, true, 2, 0, 1.0F, 3},
        CasoDanno{"fattore_enorme", [](auto& r) { r[7] = " 1000 "; }, Atteso::opzioni_lette, true, 2, 0, 1.0F, 3},
        CasoDanno{"fattore_decimale", [](auto& r) { r[7] = " 87.5 "; }, Atteso::opzioni_lette, true, 2, 0, 0.875F, 3},
        CasoDanno{"solo_tre_righe", [](auto& r) { r.resize(3); }, Atteso::predefinite, false, 1, 1, 1.0F, 0},
        CasoDanno{"file_vuoto", [](auto& r) { r.clear(); }, Atteso::predefinite, false, 1, 1, 1.0F, 0},
        CasoDanno{"mazzo_corto", [](auto& r) { r.resize(50); }, Atteso::opzioni_lette, false, 2, 0, 1.5F, 0},
        CasoDanno{"codice_doppio", [](auto& r) { r[20] = r[21]; }, Atteso::opzioni_lette, false, 2, 0, 1.5F, 0},
        CasoDanno{"codice_105", [](auto& r) { r[30] = " 105 "; }, Atteso::opzioni_lette, false, 2, 0, 1.5F, 0},
        CasoDanno{"codice_negativo", [](auto& r) { r[30] = "-3 "; }, Atteso::opzioni_lette, false, 2, 0, 1.5F, 0},
        CasoDanno{"testo_nel_mazzo", [](auto& r) { r[40] = "asso"; }, Atteso::opzioni_lette, false, 2, 0, 1.5F, 0},
        CasoDanno{"cartaro_9", [](auto& r) { r[112] = " 9 "; }, Atteso::opzioni_lette, false, 2, 0, 1.5F, 0},
        CasoDanno{"cartaro_4", [](auto& r) { r[112] = " 4 "; }, Atteso::opzioni_lette, true, 2, 0, 1.5F, 4},
        CasoDanno{"senza_cartaro", [](auto& r) { r.resize(112); }, Atteso::opzioni_lette, true, 2, 0, 1.5F, 0},
        CasoDanno{"cartaro_illeggibile", [](auto& r) { r[112] = "x"; }, Atteso::opzioni_lette, true, 2, 0, 1.5F, 0},
        CasoDanno{"piu_sul_fattore", [](auto& r) { r[7] = " +150 "; }, Atteso::opzioni_lette, true, 2, 0, 1.5F, 3},
        CasoDanno{"piu_su_ogni_numero",
                  [](auto& r) {
                    // The first character of each numeric line, a space in file_valido, becomes a
                    // plus sign: " 0 " turns into "+0 ".
                    for (const int i : {0, 5, 6, 7}) r[static_cast<std::size_t>(i)].replace(0, 1, "+");
                    for (std::size_t i = 8; i < r.size(); ++i) r[i].replace(0, 1, "+");
                  },
                  Atteso::opzioni_lette, true, 2, 0, 1.5F, 3},
        CasoDanno{"numeri_senza_spazi",
                  [](auto& r) {
                    // stoi drops the spaces, leaving bare digits such as "104".
                    for (std::size_t i = 8; i < r.size(); ++i) r[i] = std::to_string(std::stoi(r[i]));
                    // The factor loses its spaces too.
                    r[7] = "150";
                  },
                  Atteso::opzioni_lette, true, 2, 0, 1.5F, 3},
        CasoDanno{"tabulazioni_attorno", [](auto& r) { r[0] = "\t2\t"; }, Atteso::opzioni_lette, true, 2, 0, 1.5F, 3},
        CasoDanno{"meno_zero_sul_fruscio", [](auto& r) { r[5] = "-0 "; }, Atteso::opzioni_lette, true, 2, 0, 1.5F, 3},
        CasoDanno{"due_segni", [](auto& r) { r[0] = " +-2 "; }, Atteso::predefinite, false, 1, 1, 1.0F, 0},
        CasoDanno{"segno_staccato", [](auto& r) { r[7] = " + 150 "; }, Atteso::predefinite, false, 1, 1, 1.0F, 0},
        CasoDanno{"decimali_sulla_velocita", [](auto& r) { r[0] = " 2.0 "; }, Atteso::predefinite, false, 1, 1, 1.0F, 0},
        CasoDanno{"fattore_con_esponente", [](auto& r) { r[7] = " 1.5e2 "; }, Atteso::predefinite, false, 1, 1, 1.0F, 0},
        CasoDanno{"fattore_con_due_punti", [](auto& r) { r[7] = " 1.5.0 "; }, Atteso::predefinite, false, 1, 1, 1.0F, 0},
        CasoDanno{"fattore_infinito", [](auto& r) { r[7] = " inf "; }, Atteso::predefinite, false, 1, 1, 1.0F, 0},
        CasoDanno{"fattore_solo_punto", [](auto& r) { r[7] = " . "; }, Atteso::predefinite, false, 1, 1, 1.0F, 0},
        CasoDanno{"fattore_negativo", [](auto& r) { r[7] = "-150 "; }, Atteso::opzioni_lette, true, 2, 0, 1.0F, 3},
        CasoDanno{"fattore_oltre_i_float", [](auto& r) { r[7] = " 1" + std::string(60, '0') + " "; },
                  Atteso::predefinite, false, 1, 1, 1.0F, 0},
        CasoDanno{"codice_oltre_16_bit", [](auto& r) { r[30] = " 70000 "; }, Atteso::opzioni_lette, false, 2, 0, 1.5F, 0},
        CasoDanno{"numero_lunghissimo", [](auto& r) { r[30] = " " + std::string(40, '9') + " "; },
                  Atteso::opzioni_lette, false, 2, 0, 1.5F, 0},
        CasoDanno{"primo_codice_zero", [](auto& r) { r[8] = " 0 "; }, Atteso::opzioni_lette, false, 2, 0, 1.5F, 0},
        CasoDanno{"mazzo_vuoto_con_cartaro",
                  [](auto& r) {
                    // Every deck code becomes 0 while the dealer line stays " 3 ": no saved hand,
                    // yet cartaro is still read as 3.
                    for (std::size_t i = 8; i < 112; ++i) r[i] = " 0 ";
                  },
                  Atteso::opzioni_lette, false, 2, 0, 1.5F, 3},
        CasoDanno{"nome_lunghissimo", [](auto& r) { r[2] = std::string(100000, 'A'); }, Atteso::predefinite, false, 1,
                  1, 1.0F, 0},
        CasoDanno{"righe_in_piu", [](auto& r) { r.insert(r.end(), 50, " 7 "); }, Atteso::opzioni_lette, true, 2, 0,
                  1.5F, 3},
        CasoDanno{"binario",
                  [](auto& r) {
                    // The length 4 is needed, or the string would end at the embedded NUL.
                    r.assign(3, std::string("\x01\xff\x00\x80", 4));
                  },
                  Atteso::predefinite, false, 1, 1, 1.0F, 0}),
    [](const auto& i) { return std::string(i.param.nome); });

// A file ending lines with a lone LF reads the same as one with CR LF.
TEST(SetRead, AccettaAncheRigheFiniteDalSoloAcapo) {
  Banco b;
  std::string dati;
  for (const auto& r : file_valido()) dati += r + "\n";
  scrivi_file(b.cartella.percorso() / "config.kvt", dati);
  Set_Read(b.g);
  EXPECT_EQ(b.st.nomi[1], "ANNA");
  EXPECT_EQ(b.st.mano_salvata, VERO);
  EXPECT_EQ(b.st.cartaro, 3);
}

// The folder holds no file, so every field takes its default.
TEST(SetRead, FileMancanteDaIValoriPredefiniti) {
  Banco b;
  Set_Read(b.g);
  EXPECT_EQ(b.st.indice_velocita, 1);
  EXPECT_EQ(b.st.nomi[1], "TU");
  EXPECT_EQ(b.st.nomi[4], "EST");
  EXPECT_EQ(b.st.fruscio_attivo, 1);
  EXPECT_EQ(b.st.canzone_corrente, 0);
  EXPECT_FLOAT_EQ(b.st.fattore_carte, 1.0F);
  EXPECT_EQ(b.st.mano_salvata, FALSO);
  EXPECT_EQ(b.st.turno, 1);
}

// An unknown music number is kept as read.
TEST(SetRead, UnNomeFinisceAllaVirgolaEUnaMusicaStranaResta) {
  Banco b;
  auto righe = file_valido();
  righe[1] = "AB,CD";
  righe[6] = " 57 ";
  scrivi_file(b.cartella.percorso() / "config.kvt", righe_file(righe));
  Set_Read(b.g);
  EXPECT_EQ(b.st.nomi[1], "AB");
  EXPECT_EQ(b.st.canzone_corrente, 57);  // the start-up then shows no music
}

// Both a failed temporary file and a missing folder leave the game running.
TEST(SetWrite, UnaCartellaNonScrivibileNonFermaIlGiocoENonRovinaIlFile) {
  Banco b;
  const auto file = b.cartella.percorso() / "config.kvt";
  scrivi_file(file, righe_file(file_valido()));
  const std::string prima = leggi_file(file);
  // The temporary file cannot be created (a folder stands in its way).
  std::filesystem::create_directory(b.cartella.percorso() / "config.kvt.tmp");
  b.st.fattore_carte = 1.0F;
  Set_Write(b.g);
  EXPECT_EQ(leggi_file(file), prima);

  // Set_Write must not create a folder that is missing.
  b.g.cartella = b.cartella.percorso() / "non-esiste";
  Set_Write(b.g);
  EXPECT_FALSE(std::filesystem::exists(b.g.cartella));
}

// --- Names as the file holds them -----------------------------------------------

struct CasoNome {
  const char* nome;
  std::string riga;  // line 2 as found in the file
  std::string atteso;
  friend void PrintTo(const CasoNome& c, std::ostream* os) { *os << c.nome; }
};

// One name line per case, each checked through a read and a write.
class NomeDalFile : public ::testing::TestWithParam<CasoNome> {};

// The name is read cleaned, painted as read, and written back as read: the file
// keeps its 113 lines whatever the damaged line held.
TEST_P(NomeDalFile, PulitoLettoERiscrittoUguale) {
  const CasoNome& c = GetParam();
  Banco b;
  auto righe = file_valido();
  // Index 1 is seat 1's name.
  righe[1] = c.riga;
  scrivi_file(b.cartella.percorso() / "config.kvt", righe_file(righe));
  Set_Read(b.g);
  EXPECT_EQ(b.st.nomi[1], c.atteso);
  EXPECT_EQ(b.st.nomi[2], "BRUNO");
  EXPECT_EQ(b.st.mano_salvata, VERO);

  Set_Write(b.g);
  const auto scritte = righe_opzioni(b.cartella.percorso());
  // A cleaned name never adds or removes a line, so the dealer still sits at index 112.
  ASSERT_EQ(scritte.size(), 113U);
  EXPECT_EQ(scritte[1], c.atteso);
  EXPECT_EQ(scritte[2], "BRUNO");
  EXPECT_EQ(scritte[112], " 3 ");
}

// The expected cleaning: letters made uppercase, at most seven characters, cut at a comma, control
// and line-separator characters dropped and not counted, bytes that are not valid UTF-8 dropped,
// and a multi-byte character kept whole: "😀ABCDEFG" keeps the emoji plus six letters.
INSTANTIATE_TEST_SUITE_P(
    Casi, NomeDalFile,
    ::testing::Values(
        CasoNome{"semplice", "ANNA", "ANNA"}, CasoNome{"vuoto", "", ""},
        CasoNome{"minuscole", "anna", "ANNA"}, CasoNome{"ogni_lettera_maiuscola", "łucja", "ŁUCJA"},
        CasoNome{"cirillico_tagliato_a_sette", "александра", "АЛЕКСАН"},
        CasoNome{"sette_lettere", "MARCELLO", "MARCELL"},
        CasoNome{"spazi_tenuti", " AL BA ", " AL BA "},
        CasoNome{"accenti_contano_uno", "NICOLÒ", "NICOLÒ"},
        CasoNome{"accenti_tagliati_a_sette", "ÀÈÌÒÙÀÈÌÒ", "ÀÈÌÒÙÀÈ"},
        CasoNome{"mai_dentro_un_carattere", "ABCDEFÒX", "ABCDEFÒ"},
        CasoNome{"quattro_byte", "😀ABCDEFG", "😀ABCDEF"},
        CasoNome{"virgola", "AB,CD", "AB"}, CasoNome{"virgola_oltre_sette", "ABCDEFGHI,J", "ABCDEFG"},
        CasoNome{"ritorno_carrello", "AN\rNA", "ANNA"},
        CasoNome{"nul", std::string("AN\0NA", 5), "ANNA"},
        CasoNome{"tabulazione_e_escape", "\tA\x1b[2J", "A[2J"},
        CasoNome{"canc", "AN\x7fNA", "ANNA"},
        CasoNome{"controllo_c1", "AN\xc2\x85NA", "ANNA"},
        CasoNome{"separatore_di_riga", "AN\xe2\x80\xa8NA\xe2\x80\xa9", "ANNA"},
        CasoNome{"i_controlli_non_contano", "\r\r\r\rABCDEFGH", "ABCDEFG"},
        CasoNome{"byte_non_utf8", "AN\xffNA\xfe", "ANNA"},
        CasoNome{"continuazione_sola", "\x80\xbf" "ANNA", "ANNA"},
        CasoNome{"sequenza_troncata", "ANNA\xc3", "ANNA"},
        CasoNome{"sequenza_interrotta", "A\xe2\x82" "BC", "ABC"},
        CasoNome{"forma_troppo_lunga", "A\xc0\xaf\xe0\x80\xafZ", "AZ"},
        CasoNome{"surrogato", "A\xed\xa0\x80Z", "AZ"},
        CasoNome{"oltre_unicode", "A\xf4\x90\x80\x80Z", "AZ"}),
    [](const auto& i) { return std::string(i.param.nome); });

// Names set in memory are cleaned the same way on the way out.
TEST(SetWrite, UnNomeTenutoConUnCapoRigaNonSpostaLeRighe) {
  Banco b;
  b.st.fattore_carte = 1.0F;
  b.st.nomi[1] = "A\r\nB";
  b.st.nomi[2] = "UNO,DUE";
  b.st.nomi[3] = "LUNGHISSIMO";
  // Seat 1's CR LF is dropped, seat 2 stops at the comma and seat 3 stops at seven characters.
  Set_Write(b.g);
  const auto righe = righe_opzioni(b.cartella.percorso());
  ASSERT_EQ(righe.size(), 113U);
  EXPECT_EQ(righe[1], "AB");
  EXPECT_EQ(righe[2], "UNO");
  EXPECT_EQ(righe[3], "LUNGHIS");
  // The factor still sits at index 7, proof that no stray line break shifted the lines.
  EXPECT_EQ(righe[7], " 100 ");
}

// --- The card-size factor goes back as it came ------------------------------------

struct CasoFattore {
  const char* nome;
  std::string riga;  // line 8 as found
  float fattore;     // as the game uses it
  std::string scritta;
  friend void PrintTo(const CasoFattore& c, std::ostream* os) { *os << c.nome; }
};

// Each case reads a factor line, saves it and checks the text that comes back.
class FattoreRiscritto : public ::testing::TestWithParam<CasoFattore> {};

// A valid factor goes back with its own spelling, kept zeros and decimals included; one outside
// the range becomes 1.0 and " 100 ".
TEST_P(FattoreRiscritto, ComeLetto) {
  const CasoFattore& c = GetParam();
  Banco b;
  auto righe = file_valido();
  righe[7] = c.riga;
  scrivi_file(b.cartella.percorso() / "config.kvt", righe_file(righe));
  Set_Read(b.g);
  EXPECT_FLOAT_EQ(b.st.fattore_carte, c.fattore);
  Set_Write(b.g);
  // at throws on a short file, so the test fails instead of reading past the end.
  EXPECT_EQ(righe_opzioni(b.cartella.percorso()).at(7), c.scritta);

  // And once more: what was written reads and writes the same.
  Banco di_nuovo;
  // A second Banco reads the file the first one saved.
  di_nuovo.g.cartella = b.cartella.percorso();
  Set_Read(di_nuovo.g);
  // Exact equality, not a near float match: reading the same text twice must give the same value.
  EXPECT_EQ(di_nuovo.st.fattore_carte, b.st.fattore_carte);
  Set_Write(di_nuovo.g);
  EXPECT_EQ(righe_opzioni(b.cartella.percorso()).at(7), c.scritta);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, FattoreRiscritto,
    ::testing::Values(CasoFattore{"intero", " 100 ", 1.0F, " 100 "},
                      CasoFattore{"due_decimali", " 50.01 ", 0.5001F, " 50.01 "},
                      CasoFattore{"senza_spazi", "50.01", 0.5001F, " 50.01 "},
                      CasoFattore{"con_piu", " +87.5 ", 0.875F, " 87.5 "},
                      CasoFattore{"zeri_tenuti", " 0150.000 ", 1.5F, " 0150.000 "},
                      CasoFattore{"punto_finale", " 75. ", 0.75F, " 75. "},
                      CasoFattore{"tabulazioni", "\t299.99\t", 2.9999F, " 299.99 "},
                      CasoFattore{"tanti_decimali", " 123.456789012345 ", 1.23456789F, " 123.456789012345 "},
                      CasoFattore{"zero_diventa_predefinito", " 0 ", 1.0F, " 100 "},
                      CasoFattore{"troppo_grande_diventa_predefinito", " 1000 ", 1.0F, " 100 "},
                      CasoFattore{"troppo_piccolo_diventa_predefinito", " .5 ", 1.0F, " 100 "},
                      CasoFattore{"negativo_diventa_predefinito", "-150 ", 1.0F, " 100 "}),
    [](const auto& i) { return std::string(i.param.nome); });

// Once the value changes, the text read earlier no longer applies.
TEST(SetWrite, UnFattoreCambiatoSiScriveDalValore) {
  Banco b;
  auto righe = file_valido();
  righe[7] = " 50.01 ";
  scrivi_file(b.cartella.percorso() / "config.kvt", righe_file(righe));
  Set_Read(b.g);
  b.st.fattore_carte = 1.25F;  // the text read no longer says this
  Set_Write(b.g);
  // 1.25 written in percent is " 125 ".
  EXPECT_EQ(righe_opzioni(b.cartella.percorso()).at(7), " 125 ");
}

// --- Whatever stands where the file should be --------------------------------------

namespace fs = std::filesystem;

// Everything in the folder, links not followed: kind, permissions, contents.
std::string ritratto(const fs::path& cartella) {
  // Each entry becomes one line of text, sorted so directory order plays no part.
  std::vector<std::string> voci;
  for (const auto& e : fs::directory_iterator(cartella)) {
    std::string v = e.path().filename().string() + ": ";
    // symlink_status describes the link itself, not its target.
    const auto stato = e.symlink_status();
    if (fs::is_symlink(stato)) {
      v += "collegamento a " + fs::read_symlink(e.path()).string();
    } else if (fs::is_fifo(stato)) {
      v += "fifo";
    } else if (fs::is_directory(stato)) {
      v += "cartella";
    } else {
      // Regular files carry their permission bits as a number, so a change of mode also shows.
      v += "file " + std::to_string(static_cast<unsigned>(stato.permissions())) + " ";
      std::error_code errore;
      // Read access is added for a moment so an unreadable file can still be pictured; the
      // error_code form does not throw if this fails.
      fs::permissions(e.path(), fs::perms::owner_read, fs::perm_options::add, errore);
      v += leggi_file(e.path());
      // The original bits are put back, so taking the picture leaves the folder unchanged.
      fs::permissions(e.path(), stato.permissions(), errore);
    }
    voci.push_back(v);
  }
  std::sort(voci.begin(), voci.end());
  std::string s;
  for (const auto& v : voci) s += v + "\n";
  return s;
}

// Names and kinds only: what a save through the same entries keeps.
std::string forma(const fs::path& cartella) {
  // Only names and kinds: a rewrite changes contents and permissions but must keep these.
  std::vector<std::string> voci;
  for (const auto& e : fs::directory_iterator(cartella)) {
    // The numeric file_type comes from the entry itself, so a link stays a link here too.
    voci.push_back(e.path().filename().string() + std::to_string(static_cast<int>(e.symlink_status().type())));
  }
  std::sort(voci.begin(), voci.end());
  std::string s;
  for (const auto& v : voci) s += v + "\n";
  return s;
}

// A complete valid options file at p.
void valido_in(const fs::path& p) { scrivi_file(p, righe_file(file_valido())); }
// The ASSERT only leaves this helper if mkfifo fails.
void fifo_in(const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }

// Whether the save may change the folder or must leave it exactly as it was.
enum class Dopo { riscritto, conservato };

// One thing standing at the options path, what the read must manage, and what the save may do to
// it.
struct CasoPosto {
  const char* nome;
  std::function<void(const fs::path&)> prima;       // the folder before start-up
  std::function<void(const fs::path&)> dopo_avvio;  // changes while the game runs
  bool opzioni_lette;                               // the player's options were read
  Dopo dopo;
  // Only these cases go through the ordinary-user path.
  bool da_utente_comune = false;  // needs a file that its reader may not read
  friend void PrintTo(const CasoPosto& c, std::ostream* os) { *os << c.nome; }
};

class PostoDelFile : public ::testing::TestWithParam<CasoPosto> {};

// Start-up then the save after a deal, as an ordinary user even when the tests
// run as root (root may read any file). Returns whether the options read were
// the player's, and leaves in `prima` the folder as the save found it.
bool avvio_e_salvataggio(Banco& b, const CasoPosto& c, std::string& prima) {
  const fs::path cartella = b.cartella.percorso();
  // Read, then the change made while the game runs, then the picture of the folder, then the save;
  // true when seat 1's name came from the file.
  const auto passi = [&b, &c, &prima, &cartella] {
    Set_Read(b.g);
    if (c.dopo_avvio) c.dopo_avvio(cartella);
    prima = ritratto(cartella);
    Set_Write(b.g);
    return b.st.nomi[1] == "ANNA";
  };
  // Without root the ordinary permission checks already apply, so the steps run right here.
  if (!c.da_utente_comune || ::geteuid() != 0) return passi();

  // The same id is used for user and group of the ordinary user.
  const uid_t nessuno = 65534;
  // lchown changes the owner of a link itself and never of its target.
  for (const auto& e : fs::recursive_directory_iterator(cartella)) {
    EXPECT_EQ(::lchown(e.path().c_str(), nessuno, nessuno), 0);
  }
  EXPECT_EQ(::chown(cartella.c_str(), nessuno, nessuno), 0);
  // The picture is taken before the fork, as root, since the ordinary user may not read the file.
  prima = ritratto(cartella);
  // The child's state never reaches the parent, so its result comes back in the exit status: 1
  // options read, 0 not, 2 could not drop root.
  const pid_t figlio = ::fork();
  if (figlio == 0) {
    // The group must go first: once the user id is dropped, the group can no longer be changed.
    if (::setgid(nessuno) != 0 || ::setuid(nessuno) != 0) ::_exit(2);
    Set_Read(b.g);
    Set_Write(b.g);
    ::_exit(b.st.nomi[1] == "ANNA" ? 1 : 0);
  }
  // The parent waits for the child, so the checks that follow see the save already done.
  int stato = 0;
  EXPECT_EQ(::waitpid(figlio, &stato, 0), figlio);
  EXPECT_TRUE(WIFEXITED(stato));
  EXPECT_NE(WEXITSTATUS(stato), 2) << "could not become an ordinary user";
  // Only a normal exit with status 1 counts as the options having been read.
  return WIFEXITED(stato) && WEXITSTATUS(stato) == 1;
}

// Each case sets up the folder, runs start-up and save, then compares the folder with the picture
// taken just before the save.
TEST_P(PostoDelFile, NonSiBloccaENonPerdeIlFileDelGiocatore) {
  const CasoPosto& c = GetParam();
  Banco b;
  const fs::path cartella = b.cartella.percorso();
  c.prima(cartella);
  // Taken before start-up, so it shows what the player had in the folder.
  const std::string forma_prima = forma(cartella);

  std::string prima;
  EXPECT_EQ(avvio_e_salvataggio(b, c, prima), c.opzioni_lette);
  // In the forked case the read changed only the child's copy, so b.st has nothing to show.
  if (!c.da_utente_comune) {
    EXPECT_EQ(b.st.nomi[1], c.opzioni_lette ? "ANNA" : "TU");
  }

  if (c.dopo == Dopo::conservato) {
    // Conservato means nothing moved: same entries, same kinds, same permissions, same contents.
    EXPECT_EQ(ritratto(cartella), prima);
  } else {
    // is_regular_file follows links, so a link to a regular file passes too.
    EXPECT_NE(ritratto(cartella), prima);
    EXPECT_TRUE(fs::is_regular_file(cartella / "config.kvt"));
    // A link stays a link, and nothing is left beside the file.
    if (!forma_prima.empty()) {
      EXPECT_EQ(forma(cartella), forma_prima);
    }
  }
}

// Cases for what the options path holds, before start-up or swapped in while the game runs.
INSTANTIATE_TEST_SUITE_P(
    Casi, PostoDelFile,
    ::testing::Values(
        CasoPosto{"file_regolare", [](const fs::path& d) { valido_in(d / "config.kvt"); }, {}, true, Dopo::riscritto},
        CasoPosto{"nessun_file", [](const fs::path&) {}, {}, false, Dopo::riscritto},
        CasoPosto{"fifo", [](const fs::path& d) { fifo_in(d / "config.kvt"); }, {}, false, Dopo::conservato},
        CasoPosto{"cartella", [](const fs::path& d) { fs::create_directory(d / "config.kvt"); }, {}, false,
                  Dopo::conservato},
        CasoPosto{"sola_lettura",
                  [](const fs::path& d) {
                    // A valid file its owner cannot write.
                    valido_in(d / "config.kvt");
                    fs::permissions(d / "config.kvt", fs::perms::owner_read | fs::perms::group_read |
                                                          fs::perms::others_read);
                  },
                  {}, true, Dopo::conservato},
        CasoPosto{"illeggibile",
                  [](const fs::path& d) {
                    valido_in(d / "config.kvt");
                    // Write permission only: the file cannot be read, which only holds for an
                    // ordinary user.
                    fs::permissions(d / "config.kvt", fs::perms::owner_write);
                  },
                  {}, false, Dopo::conservato, true},
        CasoPosto{"collegamento_a_un_file",
                  [](const fs::path& d) {
                    // The real file sits under another name; the save must write through the link
                    // and leave the link in place.
                    valido_in(d / "mie_opzioni");
                    // The link's target is relative to the folder.
                    fs::create_symlink("mie_opzioni", d / "config.kvt");
                  },
                  {}, true, Dopo::riscritto},
        CasoPosto{"collegamento_rotto", [](const fs::path& d) { fs::create_symlink("non_esiste", d / "config.kvt"); },
                  {}, false, Dopo::conservato},
        CasoPosto{"collegamento_a_un_dispositivo",
                  [](const fs::path& d) { fs::create_symlink("/dev/zero", d / "config.kvt"); }, {}, false,
                  Dopo::conservato},
        CasoPosto{"fifo_dopo_l_avvio", [](const fs::path& d) { valido_in(d / "config.kvt"); },
                  [](const fs::path& d) {
                    // The file read at start-up is replaced by a fifo before the save, which must
                    // not block on it.
                    fs::remove(d / "config.kvt");
                    fifo_in(d / "config.kvt");
                  },
                  true, Dopo::conservato},
        CasoPosto{"sola_lettura_dopo_l_avvio", [](const fs::path& d) { valido_in(d / "config.kvt"); },
                  [](const fs::path& d) { fs::permissions(d / "config.kvt", fs::perms::owner_read); }, true,
                  Dopo::conservato},
        CasoPosto{"fifo_al_posto_del_provvisorio",
                  [](const fs::path& d) {
                    // A valid file, with a fifo where the temporary file would be created.
                    valido_in(d / "config.kvt");
                    fifo_in(d / "config.kvt.tmp");
                  },
                  {}, true, Dopo::conservato},
        CasoPosto{"collegamento_al_posto_del_provvisorio",
                  [](const fs::path& d) {
                    // A valid file, with a link at the temporary path pointing at another file.
                    valido_in(d / "config.kvt");
                    // The link's target must still hold "X" after the save.
                    scrivi_file(d / "altro", "X");
                    fs::create_symlink("altro", d / "config.kvt.tmp");
                  },
                  {}, true, Dopo::conservato}),
    [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace gavorello
