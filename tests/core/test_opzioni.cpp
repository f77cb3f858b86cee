#include <gtest/gtest.h>

#include <ostream>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/opzioni.h"
#include "support/banco.h"

namespace gavorello {
namespace {

std::string leggi_file(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream dati;
  dati << f.rdbuf();
  return dati.str();
}

void scrivi_file(const std::filesystem::path& p, const std::string& dati) {
  std::ofstream f(p, std::ios::binary);
  f << dati;
}

// A file as the game writes it, from its lines.
std::string righe_file(const std::vector<std::string>& righe) {
  std::string s;
  for (const auto& r : righe) s += r + "\r\n";
  return s;
}

std::vector<std::string> file_valido() {
  std::vector<std::string> r{" 2 ", "ANNA", "BRUNO", "", "DARIO", " 0 ", " 101 ", " 150 "};
  for (int i = 1; i <= 104; ++i) r.push_back(" " + std::to_string(105 - i) + " ");
  r.push_back(" 3 ");
  return r;
}

TEST(TestoNumero, SpazioCifreSpazio) {
  EXPECT_EQ(testo_numero(2), " 2 ");
  EXPECT_EQ(testo_numero(104), " 104 ");
  EXPECT_EQ(testo_numero(0), " 0 ");
  EXPECT_EQ(testo_numero(-5), "-5 ");
  EXPECT_EQ(testo_numero(150.5), " 150.5 ");
}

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

  std::string atteso = " 2 \r\nTU\r\nOVEST\r\n\r\nEST\r\n 1 \r\n 0 \r\n 100 \r\n";
  for (int i = 1; i <= 104; ++i) atteso += " " + std::to_string(i) + " \r\n";
  atteso += " 4 \r\n";
  EXPECT_EQ(leggi_file(b.cartella.percorso() / "config.kvt"), atteso);
  EXPECT_FALSE(std::filesystem::exists(b.cartella.percorso() / "config.kvt.tmp"));
}

TEST(SetWrite, LaMusicaSequenzialeScrive101) {
  Banco b;
  b.st.fattore_carte = 1.0F;
  b.tk.imposta_spunta(Controllo{Nome::all, 0}, true);
  b.st.canzone_corrente = 2;  // the song playing is never written
  Set_Write(b.g);
  std::istringstream righe(leggi_file(b.cartella.percorso() / "config.kvt"));
  std::string riga;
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
  for (int i = 1; i <= 104; ++i) scrive.st.mazzo_dato[i] = static_cast<std::int16_t>(i * 37 % 104 + 1);
  scrive.st.cartaro = 2;
  scrive.tk.imposta_spunta(Controllo{Nome::all, 0}, true);
  Set_Write(scrive.g);

  Banco legge;
  legge.g.cartella = scrive.cartella.percorso();
  Set_Read(legge.g);
  EXPECT_EQ(legge.st.indice_velocita, 3);
  for (int s = 1; s <= 4; ++s) EXPECT_EQ(legge.st.nomi[s], scrive.st.nomi[s]);
  EXPECT_EQ(legge.st.fruscio_attivo, 0);
  EXPECT_EQ(legge.st.canzone_corrente, MUSICA_SEQUENZIALE);
  EXPECT_FLOAT_EQ(legge.st.fattore_carte, 1.5F);
  EXPECT_EQ(legge.st.mazzo, scrive.st.mazzo_dato);
  EXPECT_EQ(legge.st.mazzo_dato, scrive.st.mazzo_dato);
  EXPECT_EQ(legge.st.cartaro, 2);
  EXPECT_EQ(legge.st.turno, 3);
  EXPECT_EQ(legge.st.mano_salvata, VERO);

  // Written back unchanged.
  const std::string primo = leggi_file(scrive.cartella.percorso() / "config.kvt");
  legge.tk.imposta_spunta(Controllo{Nome::all, 0}, true);
  Set_Write(legge.g);
  EXPECT_EQ(leggi_file(scrive.cartella.percorso() / "config.kvt"), primo);
}

TEST(SetRead, UnFileDiOttoRigheNonHaManoSalvata) {
  Banco b;
  auto righe = file_valido();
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
  accessi_fuori_limite() = 0;
  Set_Read(b.g);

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
  EXPECT_EQ(b.st.turno, c.cartaro == 4 ? 1 : c.cartaro + 1);
  if (!c.mano_salvata) {
    for (int p = 1; p <= 104; ++p) EXPECT_EQ(b.st.mazzo[p], 0) << p;
  }
  EXPECT_EQ(accessi_fuori_limite(), 0U);
}

const auto nulla = [](std::vector<std::string>&) {};

INSTANTIATE_TEST_SUITE_P(
    Casi, FileDanneggiato,
    ::testing::Values(
        CasoDanno{"integro", nulla, Atteso::opzioni_lette, true, 2, 0, 1.5F, 3},
        CasoDanno{"testo_sulla_velocita", [](auto& r) { r[0] = "veloce"; }, Atteso::predefinite, false, 1, 1, 1.0F, 0},
        CasoDanno{"velocita_oltre_255", [](auto& r) { r[0] = " 300 "; }, Atteso::predefinite, false, 1, 1, 1.0F, 0},
        CasoDanno{"velocita_fuori_scala", [](auto& r) { r[0] = " 7 "; }, Atteso::opzioni_lette, true, 1, 0, 1.5F, 3},
        CasoDanno{"velocita_zero", [](auto& r) { r[0] = " 0 "; }, Atteso::opzioni_lette, true, 1, 0, 1.5F, 3},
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
        CasoDanno{"binario",
                  [](auto& r) {
                    r.assign(3, std::string("\x01\xff\x00\x80", 4));
                  },
                  Atteso::predefinite, false, 1, 1, 1.0F, 0}),
    [](const auto& i) { return std::string(i.param.nome); });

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

  b.g.cartella = b.cartella.percorso() / "non-esiste";
  Set_Write(b.g);
  EXPECT_FALSE(std::filesystem::exists(b.g.cartella));
}

}  // namespace
}  // namespace gavorello
