# Builds the texts of the rules, help and About panes into a C++ source of the
# game's core. Run at build time as
#   cmake -DCARTELLA=<folder of the .txt files> -DUSCITA=<source to write> -P incorpora.cmake
# Each file is UTF-8 text; its lines are joined by CR LF, as the panes keep
# them, and the line end after its last line is dropped. Every byte is written
# as a hexadecimal escape, so no character of the text needs escaping of its
# own, and none can run into the escape before it.

function(testo_in_byte file variabile)
  file(READ "${file}" testo)
  string(REPLACE "\r\n" "\n" testo "${testo}")
  string(REGEX REPLACE "\n+$" "" testo "${testo}")
  string(REPLACE "\n" "\r\n" testo "${testo}")
  string(HEX "${testo}" esadecimale)
  # A byte-order mark is no character of the text.
  if(esadecimale MATCHES "^efbbbf")
    string(SUBSTRING "${esadecimale}" 6 -1 esadecimale)
  endif()
  # Thirty-two bytes a line, as adjacent literals.
  set(righe "\"\"")
  string(LENGTH "${esadecimale}" lunghezza)
  set(i 0)
  while(i LESS lunghezza)
    string(SUBSTRING "${esadecimale}" ${i} 64 pezzo)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" pezzo "${pezzo}")
    string(APPEND righe "\n    \"${pezzo}\"")
    math(EXPR i "${i} + 64")
  endwhile()
  set(${variabile} "${righe}" PARENT_SCOPE)
endfunction()

testo_in_byte("${CARTELLA}/regole.txt" REGOLE)
testo_in_byte("${CARTELLA}/aiuto.txt" AIUTO)
testo_in_byte("${CARTELLA}/info.txt" INFO)

file(WRITE "${USCITA}" "// Made at build time from assets/testi by incorpora.cmake: edit the text files, not this.
#include \"window/testi_pannelli.h\"

namespace gavorello {

namespace {

constexpr char kRegole[] = ${REGOLE};

constexpr char kAiuto[] = ${AIUTO};

constexpr char kInfo[] = ${INFO};

}  // namespace

std::string_view testo_regole() { return {kRegole, sizeof(kRegole) - 1}; }
std::string_view testo_aiuto() { return {kAiuto, sizeof(kAiuto) - 1}; }
std::string_view testo_info() { return {kInfo, sizeof(kInfo) - 1}; }

}  // namespace gavorello
")
