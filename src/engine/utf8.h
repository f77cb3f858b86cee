// UTF-8 as the game reads it from outside (the options file, the name boxes):
// one strict decoder, the encoder, and the upper case of names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gavorello {

// One character at the start of a text: its code point and its length in
// bytes. Length 0 when the bytes there are no UTF-8: a stray continuation
// byte, a sequence cut short or broken off, an overlong form, a surrogate, a
// value above U+10FFFF, or an empty text.
struct CarattereUtf8 {
  char32_t codice = 0;
  std::size_t byte = 0;
};
CarattereUtf8 leggi_utf8(std::string_view testo);

// Appends a code point as UTF-8; a value that is no character (a surrogate,
// above U+10FFFF) is written as U+FFFD.
void scrivi_utf8(std::string& testo, char32_t codice);

// How many characters a text holds; each byte that is no UTF-8 counts as one.
std::size_t caratteri_utf8(std::string_view testo);

// Unicode's simple upper-case mapping: one code point for one, the same
// whatever the locale (ł gives Ł, ς gives Σ; ß, which has no capital of one
// character, stays).
char32_t maiuscola(char32_t codice);

}  // namespace gavorello
