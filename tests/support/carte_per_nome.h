// Cards by readable name, for building hands, rows and piles in tests.
// A name is a value (A 2 .. 10 J Q K) and a suit (H hearts, D diamonds,
// C clubs, S spades), with a trailing "b" for the copy of deck B:
// "7H" is code 7, "7Hb" code 59, "KS" code 52. In a row, "|" closes a meld.
#pragma once

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/costanti.h"
#include "engine/stato.h"

namespace gavorello {

inline std::int16_t carta(const std::string& nome) {
  if (nome == "|") return FINE_COMBINAZIONE;
  std::string resto = nome;
  int mazzo_b = 0;
  if (!resto.empty() && resto.back() == 'b') {
    mazzo_b = CARTE_PER_MAZZO;
    resto.pop_back();
  }
  if (resto.size() < 2) throw std::invalid_argument("carta: " + nome);
  const char s = resto.back();
  const std::string v = resto.substr(0, resto.size() - 1);
  const std::string semi = "HDCS";
  const std::size_t seme = semi.find(s);
  int valore = 0;
  if (v == "A") valore = 1;
  else if (v == "J") valore = 11;
  else if (v == "Q") valore = 12;
  else if (v == "K") valore = 13;
  else if (v.find_first_not_of("0123456789") == std::string::npos) valore = std::stoi(v);
  if (seme == std::string::npos || valore < 1 || valore > 13) throw std::invalid_argument("carta: " + nome);
  return static_cast<std::int16_t>(static_cast<int>(seme) * 13 + valore + mazzo_b);
}

// Names separated by spaces, in order.
inline std::vector<std::int16_t> carte(const std::string& nomi) {
  std::istringstream in(nomi);
  std::vector<std::int16_t> v;
  for (std::string nome; in >> nome;) v.push_back(carta(nome));
  return v;
}

// The name of a code, the inverse of `carta` (a separator reads "|").
inline std::string nome_carta(int codice) {
  if (codice == FINE_COMBINAZIONE) return "|";
  if (codice < 1 || codice > CARTE_MAZZO) return "?" + std::to_string(codice);
  const int f = codice > CARTE_PER_MAZZO ? codice - CARTE_PER_MAZZO : codice;
  static const char* const valori[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
  std::string nome = std::string(valori[(f - 1) % 13]) + "HDCS"[(f - 1) / 13];
  if (codice > CARTE_PER_MAZZO) nome += 'b';
  return nome;
}

// Names of a list of codes, separated by spaces: failures read as names.
inline std::string nomi_carte(const std::vector<std::int16_t>& codici) {
  std::string s;
  for (const auto c : codici) s += (s.empty() ? "" : " ") + nome_carta(c);
  return s;
}

// What a seat holds and what its row shows, as names.
inline std::string mano_letta(const StatoTavolo& st, int posto) {
  std::vector<std::int16_t> v;
  for (int k = 1; k <= st.ncarte[posto]; ++k) v.push_back(st.carte[posto][k]);
  return nomi_carte(v);
}
inline std::string riga_letta(const StatoTavolo& st, int posto) {
  std::vector<std::int16_t> v;
  for (int c = 1; c <= st.ntavolo[posto]; ++c) v.push_back(st.tavolo[posto][c]);
  return nomi_carte(v);
}

}  // namespace gavorello
