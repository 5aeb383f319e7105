// Builds the radio's answers for tests, field by field, in the radio's own layout.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "protocol/answer_assembly.hpp"

namespace quorvan::testing {

struct IfFields {
  long long hz = 14195000;
  std::string offset = "+0000";  // sign and four digits
  char rit = '0';
  char xit = '0';
  std::string channel = "00";
  char txRx = '0';
  char mode = '2';
  char function = '0';
  char scan = '0';
  char split = '0';
  char toneFlag = '0';
  std::string toneNumber = "08";
};

// "IF" and the 35 characters of the status, with the five spaces the radio leaves at 14-18;
// no ";" (append it where the answer is sent).
inline std::string ifAnswer(const IfFields& f) {
  char freq[16];
  std::snprintf(freq, sizeof freq, "%011lld", f.hz);
  std::string s = "IF";
  s += freq;
  s += "     ";
  s += f.offset;
  s += f.rit;
  s += f.xit;
  s += '0';
  s += f.channel;
  s += f.txRx;
  s += f.mode;
  s += f.function;
  s += f.scan;
  s += f.split;
  s += f.toneFlag;
  s += f.toneNumber;
  s += '0';
  return s;
}

// The same answer as stored: spaces replaced by "*".
inline std::string storedForm(std::string answer) {
  for (char& c : answer) {
    if (c == ' ') c = '*';
  }
  return answer;
}

// What the receive side reads of an answer as the radio sends it (without its ";"): nothing
// (std::monostate) for one it does not believe.
inline RadioAnswer readSent(std::string_view sent) {
  Reception rx;
  for (char c : sent) takeCharacter(rx, c);
  takeCharacter(rx, ';');
  return rx.answer;
}

}  // namespace quorvan::testing
