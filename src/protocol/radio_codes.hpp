// The radio's codes for what is selected (VFO A, VFO B or a memory channel) and for its modes,
// as its answers and commands carry them: each enumerator's value is the radio's own digit, so a
// command takes codeOf() and a reader takes the digit the layout has let through.
#pragma once

namespace quorvan {

// What the radio receives (or, in an FT answer, transmits) on.
enum class RadioFunction : char { VfoA = '0', VfoB = '1', Memory = '2' };

// The radio's modes. None is what an empty memory channel reports; the radio has no mode 8 of
// its own to report, but the panel's table of mode names still knows it.
enum class Mode : char {
  None = '0',
  Lsb = '1',
  Usb = '2',
  Cw = '3',
  Fm = '4',
  Am = '5',
  Fsk = '6',
  CwReverse = '7',
  Tune = '8',
  FskReverse = '9',
};

constexpr char codeOf(RadioFunction function) {
  return static_cast<char>(function);
}
constexpr char codeOf(Mode mode) {
  return static_cast<char>(mode);
}

}  // namespace quorvan
