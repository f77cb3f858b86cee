// The one UTF-8 decoder of the game, its encoder, and the upper case of names.
#include <gtest/gtest.h>

#include <clocale>
#include <cstddef>
#include <cwctype>
#include <locale.h>
#include <ostream>
#include <string>
#include <utility>

#include "engine/utf8.h"

namespace gavorello {
namespace {

struct CasoLettura {
  const char* nome;
  std::string byte;
  char32_t codice;     // the code point read, when the bytes are UTF-8
  std::size_t letti;   // 0: no UTF-8 at the start
  friend void PrintTo(const CasoLettura& c, std::ostream* os) { *os << c.nome; }
};

class LetturaUtf8 : public ::testing::TestWithParam<CasoLettura> {};

TEST_P(LetturaUtf8, UnCarattereValidoOppureNessuno) {
  const CasoLettura& c = GetParam();
  const CarattereUtf8 letto = leggi_utf8(c.byte);
  EXPECT_EQ(letto.byte, c.letti);
  if (c.letti != 0) {
    EXPECT_EQ(static_cast<std::uint32_t>(letto.codice), static_cast<std::uint32_t>(c.codice));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casi, LetturaUtf8,
    ::testing::Values(
        // Valid forms of each length, at both ends of their ranges.
        CasoLettura{"nul", std::string(1, '\0'), 0, 1}, CasoLettura{"ascii", "A", U'A', 1},
        CasoLettura{"ultimo_ascii", "\x7f", 0x7F, 1}, CasoLettura{"primo_di_due_byte", "\xc2\x80", 0x80, 2},
        CasoLettura{"elle_con_tratto", "ł", 0x142, 2}, CasoLettura{"ultimo_di_due_byte", "\xdf\xbf", 0x7FF, 2},
        CasoLettura{"primo_di_tre_byte", "\xe0\xa0\x80", 0x800, 3},
        CasoLettura{"prima_dei_surrogati", "\xed\x9f\xbf", 0xD7FF, 3},
        CasoLettura{"dopo_i_surrogati", "\xee\x80\x80", 0xE000, 3},
        CasoLettura{"ultimo_di_tre_byte", "\xef\xbf\xbf", 0xFFFF, 3},
        CasoLettura{"primo_di_quattro_byte", "\xf0\x90\x80\x80", 0x10000, 4},
        CasoLettura{"faccina", "😀", 0x1F600, 4}, CasoLettura{"ultimo_carattere", "\xf4\x8f\xbf\xbf", 0x10FFFF, 4},
        CasoLettura{"legge_solo_il_primo", "èA", 0xE8, 2},
        // Overlong forms: every length, the longest zero included.
        CasoLettura{"lunga_c0", "\xc0\xaf", 0, 0}, CasoLettura{"lunga_c1", "\xc1\xbf", 0, 0},
        CasoLettura{"lunga_e0", "\xe0\x80\xaf", 0, 0}, CasoLettura{"lunga_e0_ultima", "\xe0\x9f\xbf", 0, 0},
        CasoLettura{"lunga_f0", "\xf0\x80\x80\xaf", 0, 0}, CasoLettura{"lunga_f0_ultima", "\xf0\x8f\xbf\xbf", 0, 0},
        CasoLettura{"zero_lungo", "\xc0\x80", 0, 0},
        // Surrogates, alone or in pairs.
        CasoLettura{"primo_surrogato", "\xed\xa0\x80", 0, 0}, CasoLettura{"ultimo_surrogato", "\xed\xbf\xbf", 0, 0},
        CasoLettura{"coppia_di_surrogati", "\xed\xa0\xbd\xed\xb8\x80", 0, 0},
        // Past U+10FFFF.
        CasoLettura{"oltre_unicode", "\xf4\x90\x80\x80", 0, 0}, CasoLettura{"f5", "\xf5\x80\x80\x80", 0, 0},
        CasoLettura{"ff", "\xff", 0, 0}, CasoLettura{"cinque_byte", "\xf8\x88\x80\x80\x80", 0, 0},
        // Cut short, broken off, or no start at all.
        CasoLettura{"vuoto", "", 0, 0}, CasoLettura{"due_troncato", "\xc3", 0, 0},
        CasoLettura{"tre_troncato", "\xe2\x82", 0, 0}, CasoLettura{"quattro_troncato", "\xf0\x9f\x98", 0, 0},
        CasoLettura{"interrotto_da_ascii", "\xe2\x82" "A", 0, 0},
        CasoLettura{"interrotto_da_un_inizio", "\xc3\xc3\xa8", 0, 0},
        CasoLettura{"continuazione_sola", "\x80", 0, 0}, CasoLettura{"continuazione_alta", "\xbf", 0, 0}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST(ScritturaUtf8, OgniCarattereRiletto) {
  for (const char32_t c : {char32_t{0}, char32_t{0x7F}, char32_t{0x80}, char32_t{0x7FF}, char32_t{0x800},
                           char32_t{0xD7FF}, char32_t{0xE000}, char32_t{0xFFFF}, char32_t{0x10000},
                           char32_t{0x10FFFF}}) {
    std::string s;
    scrivi_utf8(s, c);
    const CarattereUtf8 letto = leggi_utf8(s);
    EXPECT_EQ(letto.byte, s.size()) << std::hex << static_cast<std::uint32_t>(c);
    EXPECT_EQ(static_cast<std::uint32_t>(letto.codice), static_cast<std::uint32_t>(c));
  }
}

TEST(ScritturaUtf8, QuelloCheNonECarattereDiventaIlSostituto) {
  for (const char32_t c : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}, char32_t{0xFFFFFFFF}}) {
    std::string s;
    scrivi_utf8(s, c);
    EXPECT_EQ(s, "\xef\xbf\xbd") << std::hex << static_cast<std::uint32_t>(c);
  }
}

TEST(CaratteriUtf8, ContaICaratteriNonIByte) {
  EXPECT_EQ(caratteri_utf8(""), 0U);
  EXPECT_EQ(caratteri_utf8("NICOLÒ"), 6U);
  EXPECT_EQ(caratteri_utf8("łódź😀"), 5U);
  // Each byte that is no UTF-8 counts on its own.
  EXPECT_EQ(caratteri_utf8("A\xc0\xaf" "B"), 4U);
  EXPECT_EQ(caratteri_utf8("\xe2\x82"), 2U);
}

struct CasoMaiuscola {
  const char* nome;
  char32_t minuscola;
  char32_t maiuscola;
  friend void PrintTo(const CasoMaiuscola& c, std::ostream* os) { *os << c.nome; }
};

class Maiuscola : public ::testing::TestWithParam<CasoMaiuscola> {};

TEST_P(Maiuscola, LaMaiuscolaSempliceDiUnicode) {
  EXPECT_EQ(static_cast<std::uint32_t>(maiuscola(GetParam().minuscola)),
            static_cast<std::uint32_t>(GetParam().maiuscola));
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Maiuscola,
    ::testing::Values(
        CasoMaiuscola{"a", U'a', U'A'}, CasoMaiuscola{"z", U'z', U'Z'}, CasoMaiuscola{"gia_maiuscola", U'Q', U'Q'},
        CasoMaiuscola{"cifra", U'7', U'7'}, CasoMaiuscola{"e_grave", U'è', U'È'}, CasoMaiuscola{"thorn", U'þ', U'Þ'},
        CasoMaiuscola{"diviso_resta", U'÷', U'÷'}, CasoMaiuscola{"y_con_dieresi", U'ÿ', U'Ÿ'},
        CasoMaiuscola{"micro_diventa_mu", U'µ', U'Μ'}, CasoMaiuscola{"esse_tedesca_resta", U'ß', U'ß'},
        // Latin Extended-A: the alternating pairs, and those off the pattern.
        CasoMaiuscola{"a_con_macron", U'ā', U'Ā'}, CasoMaiuscola{"elle_con_tratto", U'ł', U'Ł'},
        CasoMaiuscola{"elle_con_tratto_maiuscola", U'Ł', U'Ł'}, CasoMaiuscola{"zeta_con_accento", U'ź', U'Ź'},
        CasoMaiuscola{"i_senza_punto", U'ı', U'I'}, CasoMaiuscola{"esse_lunga", U'ſ', U'S'},
        CasoMaiuscola{"i_con_punto_resta", U'İ', U'İ'},
        // Latin Extended-B: the digraph's title form, a letter far from its capital.
        CasoMaiuscola{"dz_con_caron", U'ǆ', U'Ǆ'}, CasoMaiuscola{"dz_titolo", U'ǅ', U'Ǆ'},
        CasoMaiuscola{"b_con_tratto", U'ƀ', U'Ƀ'}, CasoMaiuscola{"s_con_virgola", U'ș', U'Ș'},
        CasoMaiuscola{"ezh", U'ʒ', U'Ʒ'},
        // Vietnamese.
        CasoMaiuscola{"e_con_circonflesso_e_acuto", U'ế', U'Ế'},
        // Greek, with its accents, final sigma and iota subscript.
        CasoMaiuscola{"alfa", U'α', U'Α'}, CasoMaiuscola{"omega_con_tono", U'ώ', U'Ώ'},
        CasoMaiuscola{"sigma_finale", U'ς', U'Σ'}, CasoMaiuscola{"alfa_con_iota_sottoscritto", U'ᾳ', U'ᾼ'},
        CasoMaiuscola{"iota_con_dieresi_e_tono_resta", U'ΐ', U'ΐ'},
        // Cyrillic, its supplement, and beyond the Basic Multilingual Plane.
        CasoMaiuscola{"ya", U'я', U'Я'}, CasoMaiuscola{"io", U'ё', U'Ё'}, CasoMaiuscola{"ghe_con_uncino", U'ґ', U'Ґ'},
        CasoMaiuscola{"yat", U'ѣ', U'Ѣ'}, CasoMaiuscola{"komi_de", U'ԁ', U'Ԁ'},
        CasoMaiuscola{"armeno", U'ա', U'Ա'}, CasoMaiuscola{"georgiano", U'ა', U'Ა'},
        CasoMaiuscola{"deseret", U'𐐨', U'𐐀'}, CasoMaiuscola{"cjk_resta", U'中', U'中'},
        CasoMaiuscola{"oltre_l_ultima", 0x1E944, 0x1E944}, CasoMaiuscola{"oltre_unicode", 0x110000, 0x110000}),
    [](const auto& i) { return std::string(i.param.nome); });

// Every code point of the scripts a name is most likely written in (Latin with
// its extensions, IPA, Greek, Cyrillic) against the C library's own mapping:
// glibc's C.UTF-8 locale is made from the same Unicode data. A system without
// that locale skips the comparison.
TEST(Maiuscola, ComeLaLibreriaCPerLatinoGrecoECirillico) {
  const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (utf8 == static_cast<locale_t>(nullptr)) GTEST_SKIP() << "no C.UTF-8 locale";
  if (towupper_l(0x142, utf8) != 0x141) {
    freelocale(utf8);
    GTEST_SKIP() << "the C.UTF-8 locale has no upper case beyond ASCII";
  }
  int diverse = 0;
  for (const auto& [da, a] : {std::pair{0x0000, 0x052F}, std::pair{0x1E00, 0x1FFF}}) {
    for (int c = da; c <= a; ++c) {
      const auto attesa = static_cast<std::uint32_t>(towupper_l(static_cast<wint_t>(c), utf8));
      const auto data = static_cast<std::uint32_t>(maiuscola(static_cast<char32_t>(c)));
      if (attesa != data && ++diverse <= 10) ADD_FAILURE() << std::hex << "U+" << c << ": " << data << ", not " << attesa;
    }
  }
  freelocale(utf8);
  EXPECT_EQ(diverse, 0);
}

}  // namespace
}  // namespace gavorello
