// One answer of the radio read into values: the one place where an answer's text becomes what
// it says. There is a reader for each head the radio answers under (the IF and MR answers have
// files of their own, if_report and memory_report); the answer's layout has been checked before
// (answer_layouts), so a reader only takes its fields. The panel, the operations and the shared
// ports read these values and never the text. Pure.
#pragma once

#include <string_view>
#include <variant>

#include "protocol/if_report.hpp"
#include "protocol/memory_report.hpp"
#include "protocol/radio_codes.hpp"

namespace quorvan {

enum class Vfo { A, B };

// The radio's on/off functions that answer under a head of their own.
enum class RadioSwitch {
  AutoInformation,  // AI
  FineStep,         // FS
  Lock,             // LK: frequency lock
  Aip,              // MX
  Rit,              // RT
  Scan,             // SC
  ToneEncode,       // TO
  Xit,              // XT
};

// "?": the radio could not carry out a command.
struct Refusal {
  bool operator==(const Refusal&) const = default;
};

// FA, FB: a VFO's frequency.
struct VfoFrequency {
  Vfo vfo = Vfo::A;
  long long hertz = 0;
  bool operator==(const VfoFrequency&) const = default;
};

// FL: the filter codes of the 8.83 MHz and of the 455 kHz IF, three digits each.
struct FilterReport {
  int if883 = 0;
  int if455 = 0;
  bool operator==(const FilterReport&) const = default;
};

// PT: the CW pitch code, two digits; 0 to 12 name 400 Hz to 1000 Hz in steps of 50 Hz.
struct PitchReport {
  int code = 0;
  bool operator==(const PitchReport&) const = default;
};

// SM: the S-meter (while transmitting, the power meter), four digits.
struct SMeterReport {
  int reading = 0;
  bool operator==(const SMeterReport&) const = default;
};

// RM: the meter selected on the radio (0 none, 1 SWR, 2 COMP, 3 ALC) and its reading.
struct MeterReport {
  int meter = 0;
  int reading = 0;
  bool operator==(const MeterReport&) const = default;
};

// ID: the model code, three digits.
struct ModelReport {
  int code = 0;
  bool operator==(const ModelReport&) const = default;
};

// FR, FT: what the radio receives on, or transmits on.
struct FunctionReport {
  bool transmit = false;  // FT
  RadioFunction function = RadioFunction::VfoA;
  bool operator==(const FunctionReport&) const = default;
};

// AI, FS, LK, MX, RT, SC, TO, XT.
struct SwitchReport {
  RadioSwitch which = RadioSwitch::AutoInformation;
  bool on = false;
  bool operator==(const SwitchReport&) const = default;
};

// MC: the memory channel selected.
struct ChannelReport {
  int channel = 0;
  bool operator==(const ChannelReport&) const = default;
};

// MD: the mode in use.
struct ModeReport {
  Mode mode = Mode::None;
  bool operator==(const ModeReport&) const = default;
};

// SH, SL: the high or low slope setting.
struct SlopeReport {
  bool high = false;  // SH
  int setting = 0;
  bool operator==(const SlopeReport&) const = default;
};

// TN: the tone number.
struct ToneReport {
  int number = 0;
  bool operator==(const ToneReport&) const = default;
};

// One completed answer, read; std::monostate for an empty one (two ";" in a row, or an answer not
// believed).
using RadioAnswer =
    std::variant<std::monostate, Refusal, IfReport, MemoryReport, VfoFrequency, FilterReport,
                 PitchReport, SMeterReport, MeterReport, ModelReport, FunctionReport, SwitchReport,
                 ChannelReport, ModeReport, SlopeReport, ToneReport>;

// An answer as stored (without ";", blanks as "*") in the radio's layout, read: std::monostate
// for an empty one or one under no head the radio answers with. Only believed answers are read:
// a text in no layout of the radio's gives meaningless values, but nothing is read outside it.
RadioAnswer readAnswer(std::string_view stored);

}  // namespace quorvan
