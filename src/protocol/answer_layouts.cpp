// The answer layouts as a table: one row per head, its fields in order, each with its length, a
// character class and a name for the words of a fault. The places the program reads hold
// exactly what the radio puts there; the places it does not read ("not used" in the radio's
// layouts) take any printable character, as a radio may fill them with blanks or digits (a real
// TS-450S leaves blanks, other radios and Hamlib's simulator of it put digits), but never a
// control character or a byte above ASCII: those are the line's, not the radio's. Numbers are
// checked to be digits here and for their values in protocol/answer_values. The modes are those
// of the radio's MD command as Hamlib's TS-450S backend and flrig's TS-450S driver give them.
#include "protocol/answer_layouts.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>

#include "protocol/answer_values.hpp"

namespace quorvan {

namespace {

// What one class letter of a layout lets stand at its place, and what the radio puts there, in
// words. '.' marks a place the program does not read.
struct CharacterClass {
  char letter;
  std::string_view allowed;
  std::string_view wants;
};

constexpr auto kClasses = std::to_array<CharacterClass>({
    {'d', "0123456789", "a digit"},
    {'b', "01", "0 or 1"},  // off / on (or receive / transmit)
    {'f', "012", "one of the radio's functions (0 VFO A, 1 VFO B, 2 memory)"},
    {'m', "12345679", "one of the radio's modes (1 to 7, 9)"},  // no 8, no 0
    // A reported mode: "0" for an empty memory channel (answer_values sees that it is one).
    {'M', "012345679", "one of the radio's modes (1 to 7, 9; 0 for an empty channel)"},
    {'k', "0123", "one of the radio's meters (0 none, 1 SWR, 2 COMP, 3 ALC)"},
    {'s', "+-", "+ or -"},                       // the sign of the RIT/XIT offset
    {'t', "01 ", "0, 1 or a blank"},             // a channel's tone flag, left blank by some radios
    {'T', "0123456789 ", "a digit or a blank"},  // a channel's tone number, or blanks
});

struct Field {
  char letter;
  std::size_t length;
  std::string_view name;  // as a fault names it; empty for a place not used
};

struct AnswerLayout {
  std::string_view head;
  std::span<const Field> fields;
};

constexpr Field kNone[] = {{'.', 0, ""}};
constexpr Field kFlag[] = {{'b', 1, "on/off digit"}};
constexpr Field kFrequency[] = {{'d', 11, "frequency"}};
constexpr Field kFunction[] = {{'f', 1, "function digit"}};
constexpr Field kPitch[] = {{'d', 2, "pitch code"}};
constexpr Field kSlope[] = {{'d', 2, "setting"}};
constexpr Field kFilters[] = {{'d', 3, "8.83 MHz filter code"}, {'d', 3, "455 kHz filter code"}};
constexpr Field kModel[] = {{'d', 3, "model code"}};
constexpr Field kChannel[] = {{'.', 1, ""}, {'d', 2, "channel"}};
constexpr Field kMode[] = {{'m', 1, "mode digit"}};
constexpr Field kMeter[] = {{'k', 1, "meter digit"}, {'d', 4, "reading"}};
constexpr Field kReading[] = {{'d', 4, "reading"}};
constexpr Field kTone[] = {{'d', 2, "tone number"}};
// IF: frequency, not used, offset sign and digits, RIT, XIT, not used, memory channel,
// transmitting, mode, function, scan, split, tone, tone number, not used.
constexpr Field kStatus[] = {
    {'d', 11, "frequency"},
    {'.', 5, ""},
    {'s', 1, "offset sign"},
    {'d', 4, "offset"},
    {'b', 1, "RIT flag"},
    {'b', 1, "XIT flag"},
    {'.', 1, ""},
    {'d', 2, "memory channel"},
    {'b', 1, "transmit flag"},
    {'M', 1, "mode digit"},
    {'f', 1, "function digit"},
    {'b', 1, "scan flag"},
    {'b', 1, "split flag"},
    {'b', 1, "tone flag"},
    {'d', 2, "tone number"},
    {'.', 1, ""},
};
// MR: transmit part, bank (not used), channel, frequency, mode, lockout, tone, tone number, not
// used.
constexpr Field kMemory[] = {
    {'b', 1, "transmit part"},
    {'.', 1, ""},
    {'d', 2, "channel"},
    {'d', 11, "frequency"},
    {'M', 1, "mode digit"},
    {'b', 1, "lockout flag"},
    {'t', 1, "tone flag"},
    {'T', 2, "tone number"},
    {'.', 1, ""},
};

constexpr auto kLayouts = std::to_array<AnswerLayout>({
    {"?", kNone},  // the refusal of a command the radio cannot carry out
    {"AI", kFlag},    {"FA", kFrequency}, {"FB", kFrequency}, {"FL", kFilters}, {"FR", kFunction},
    {"FS", kFlag},    {"FT", kFunction},  {"ID", kModel},     {"IF", kStatus},  {"LK", kFlag},
    {"MC", kChannel}, {"MD", kMode},      {"MR", kMemory},    {"MX", kFlag},    {"PT", kPitch},
    {"RM", kMeter},   {"RT", kFlag},      {"SC", kFlag},      {"SH", kSlope},   {"SL", kSlope},
    {"SM", kReading}, {"TN", kTone},      {"TO", kFlag},      {"XT", kFlag},
});

bool isPrintable(char c) {
  return c >= 0x20 && c < 0x7F;
}

bool fits(char c, char letter) {
  if (letter == '.') return isPrintable(c) && c != ';';
  const auto cls = std::find_if(kClasses.begin(), kClasses.end(),
                                [&](const CharacterClass& k) { return k.letter == letter; });
  return cls != kClasses.end() && cls->allowed.find(c) != std::string_view::npos;
}

std::string_view wantsOf(char letter) {
  for (const CharacterClass& k : kClasses) {
    if (k.letter == letter) return k.wants;
  }
  return "a printable character";
}

// A character as a fault shows it: printable words only, so that a control character the line
// brought can stand in the probe's report and in a trace note.
std::string shown(char c) {
  if (c == ' ') return "a blank";
  if (isPrintable(c)) return std::string(1, c);
  char text[16];
  std::snprintf(text, sizeof text, "byte 0x%02X",
                static_cast<unsigned>(static_cast<unsigned char>(c)));
  return text;
}

std::size_t lengthOf(std::span<const Field> fields) {
  std::size_t n = 0;
  for (const Field& f : fields) n += f.length;
  return n;
}

// The first character of the answer that does not fit its place, in words.
std::optional<std::string> shapeFault(std::string_view answer, const AnswerLayout& layout) {
  const std::string head(layout.head);
  std::size_t at = layout.head.size();
  for (const Field& field : layout.fields) {
    for (std::size_t i = 0; i < field.length; ++i, ++at) {
      const char c = answer[at];
      if (fits(c, field.letter)) continue;
      const std::string position = std::to_string(at + 1);
      if (field.letter == '.') {
        return head + " place " + position + " (not used) holds " + shown(c) +
               ", not a printable character";
      }
      if (field.length == 1) {
        return head + " " + std::string(field.name) + " " + shown(c) + " is not " +
               std::string(wantsOf(field.letter));
      }
      return head + " " + std::string(field.name) + " has " + shown(c) + " at character " +
             position + ", not " + std::string(wantsOf(field.letter));
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> answerFault(std::string_view answer) {
  const auto layout = std::find_if(kLayouts.begin(), kLayouts.end(), [&](const AnswerLayout& l) {
    return answer.starts_with(l.head);
  });
  if (layout == kLayouts.end()) return std::string("no answer of the radio has this head");
  const std::size_t length = layout->head.size() + lengthOf(layout->fields);
  if (answer.size() != length) {
    return std::string(layout->head) + " answer of " + std::to_string(answer.size()) +
           " characters, where the radio gives " + std::to_string(length);
  }
  if (auto fault = shapeFault(answer, *layout)) return fault;
  return valueFault(answer);
}

bool hasRadioLayout(std::string_view answer) {
  return !answerFault(answer).has_value();
}

}  // namespace quorvan
