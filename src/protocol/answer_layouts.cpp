// The answer layouts as a table: one row per head, one character class per place after the head.
// The places the program reads hold exactly what the radio puts there; the places it does not
// read ("not used" in the radio's layouts) take any character, as a radio may fill them with
// blanks or zeros. Numbers are only checked to be digits: a filter code, a pitch or a reading
// the panel's tables do not know is still the radio's, and the panel shows it as it came. The
// modes are those of the radio's MD command as Hamlib's TS-450S backend and flrig's TS-450S driver
// give them.
#include "protocol/answer_layouts.hpp"

#include <algorithm>
#include <array>

namespace quorvan {

namespace {

// What one class letter of a layout lets stand at its place; '.' lets anything stand there.
struct CharacterClass {
  char letter;
  std::string_view allowed;
};

constexpr std::array<CharacterClass, 9> kClasses = {{
    {'d', "0123456789"},   // a digit of a number
    {'b', "01"},           // off / on (or receive / transmit)
    {'f', "012"},          // the function: VFO A, VFO B, memory
    {'m', "12345679"},     // a mode: LSB, USB, CW, FM, AM, FSK, CW-R, FSK-R (no 8, no 0)
    {'M', "012345679"},    // a channel's mode, "0" for an empty channel
    {'k', "0123"},         // the meter: none, SWR, COMP, ALC
    {'s', "+-"},           // the sign of the RIT/XIT offset
    {'t', "01 "},          // a channel's tone flag, left blank by some radios
    {'T', "0123456789 "},  // a digit of a channel's tone number, or a blank
}};

struct AnswerLayout {
  std::string_view head;
  std::string_view places;  // one class letter per character after the head
};

// IF: frequency (11), not used (5), offset sign and 4 digits, RIT, XIT, not used, memory
// channel (2), transmitting, mode, function, scan, split, tone, tone number (2), not used.
// MR: transmit part, bank (not used), channel (2), frequency (11), mode, lockout, tone, tone
// number (2), not used.
constexpr std::array<AnswerLayout, 25> kLayouts = {{
    {"?", ""},  // the refusal of a command the radio cannot carry out
    {"AI", "b"},
    {"FA", "ddddddddddd"},
    {"FB", "ddddddddddd"},
    {"FL", "dddddd"},
    {"FR", "f"},
    {"FS", "b"},
    {"FT", "f"},
    {"ID", "ddd"},
    {"IF", "ddddddddddd.....sddddbb.ddbmfbbbdd."},
    {"LK", "b"},
    {"MC", ".dd"},
    {"MD", "m"},
    {"MR", "b.dddddddddddddMbtTT."},
    {"MX", "b"},
    {"PT", "dd"},
    {"RM", "kdddd"},
    {"RT", "b"},
    {"SC", "b"},
    {"SH", "dd"},
    {"SL", "dd"},
    {"SM", "dddd"},
    {"TN", "dd"},
    {"TO", "b"},
    {"XT", "b"},
}};

bool fits(char c, char letter) {
  if (letter == '.') return c != ';';
  const auto cls = std::find_if(kClasses.begin(), kClasses.end(),
                                [&](const CharacterClass& k) { return k.letter == letter; });
  return cls != kClasses.end() && cls->allowed.find(c) != std::string_view::npos;
}

}  // namespace

bool hasRadioLayout(std::string_view answer) {
  const auto layout = std::find_if(kLayouts.begin(), kLayouts.end(), [&](const AnswerLayout& l) {
    return answer.starts_with(l.head);
  });
  if (layout == kLayouts.end()) return false;
  const std::string_view rest = answer.substr(layout->head.size());
  if (rest.size() != layout->places.size()) return false;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (!fits(rest[i], layout->places[i])) return false;
  }
  return true;
}

}  // namespace quorvan
