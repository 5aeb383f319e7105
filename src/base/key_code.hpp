// A key as the program sees it: one character for an ordinary key, or two characters (code 0,
// then the PC scan code) for a function, cursor or Alt key.
#pragma once

#include <cstdint>
#include <string>

namespace quorvan {

namespace scan {
inline constexpr std::uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65,
                              kF8 = 66, kF9 = 67, kF10 = 68;
inline constexpr std::uint8_t kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75, kRight = 77,
                              kEnd = 79, kDown = 80, kPageDown = 81, kInsert = 82, kDelete = 83;
// Alt with a letter: the scan code of the letter's key on a PC keyboard.
inline constexpr std::uint8_t kAltQ = 16, kAltW = 17, kAltE = 18, kAltR = 19, kAltT = 20,
                              kAltY = 21, kAltU = 22, kAltI = 23, kAltO = 24, kAltP = 25,
                              kAltA = 30, kAltS = 31, kAltD = 32, kAltF = 33, kAltG = 34,
                              kAltH = 35, kAltJ = 36, kAltK = 37, kAltL = 38, kAltZ = 44,
                              kAltX = 45, kAltC = 46, kAltV = 47, kAltB = 48, kAltN = 49,
                              kAltM = 50;
}  // namespace scan

inline constexpr char kEnter = 13;
inline constexpr char kEscape = 27;
inline constexpr char kBackspace = 8;

struct KeyCode {
  std::string text;
  // A character that a terminal also sends for Alt with a letter (xterm sets the letter's
  // eighth bit: Alt-T comes as "ô"): the scan code of that Alt key, else 0. Dialogues take the
  // character; the MainDisplay's keys take the Alt key.
  std::uint8_t metaAltScan = 0;
  // A character typed that code page 437, the screen's and the files' character set, has no
  // place for (the euro sign, most of Latin Extended, Cyrillic, ...): no text of its own, so
  // that no key and no answer takes it; the line input refuses it with a beep.
  bool outsideCodePage = false;

  static KeyCode plain(char c) { return KeyCode{std::string(1, c)}; }
  static KeyCode extended(std::uint8_t scanCode) {
    return KeyCode{std::string{'\0', static_cast<char>(scanCode)}};
  }
  // A character that may also be the eighth-bit form of Alt with a letter.
  static KeyCode metaCharacter(char c, std::uint8_t altScan) {
    return KeyCode{std::string(1, c), altScan};
  }

  static KeyCode characterOutsideCodePage() { return KeyCode{{}, 0, true}; }

  bool isExtended() const { return text.size() == 2 && text[0] == '\0'; }
  // The scan code of a two-character key, else 0.
  std::uint8_t scanCode() const {
    return text.size() == 2 ? static_cast<std::uint8_t>(text[1]) : 0;
  }
  // The character code of the first character (0 for extended keys).
  std::uint8_t firstCode() const { return text.empty() ? 0 : static_cast<std::uint8_t>(text[0]); }
  friend bool operator==(const KeyCode&, const KeyCode&) = default;
};

// The scan code of Alt with a letter (either case), or 0 for a character that is not a letter.
std::uint8_t altScanCode(char letter);

}  // namespace quorvan
