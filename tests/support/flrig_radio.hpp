// A TS-450S's reports as the flrig methods read them: the state of the radio in a few fields,
// turned into the IF, FL, FA, FB, SM and RM answers it would give, and the hub's view of the
// radio once it has heard them, as a call sees it (the mode of each VFO with them).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "flrig/flrig_methods.hpp"
#include "support/radio_texts.hpp"

namespace quorvan::testing_support {

// When the calls are made, and the radio's reports were heard: the meters are fresh.
inline const share::Clock::time_point kFlrigCallTime =
    share::Clock::time_point{} + std::chrono::hours(1);

// What a flrig call sees: the hub's view of the radio, having heard the answers given (as the
// radio sends them, without ";"), each current as of the call; empty, it has heard nothing. It
// stands for the hub's Sight of the call.
class FlrigSight {
 public:
  FlrigSight() = default;
  explicit FlrigSight(const std::vector<std::string>& answers) {
    for (const std::string& answer : answers) hear(answer);
  }
  FlrigSight(const FlrigSight&) = delete;
  FlrigSight& operator=(const FlrigSight&) = delete;

  void hear(std::string_view sent) { view_.hear(testing::readSent(sent), kFlrigCallTime); }
  operator const share::Sight&() const { return sight_; }

 private:
  share::RadioView view_;
  share::HubState hub_;
  // Every report is heard unasked before the call arrives at the first epoch.
  share::Sight sight_{view_, 0, kFlrigCallTime, hub_};
};

struct FlrigRadio {
  long long hertz = 14'195'000;  // the VFO in use
  char function = '0';           // 0 VFO A, 1 VFO B, 2 memory
  char mode = '1';               // LSB
  char split = '0';
  char transmit = '0';
  std::string filters = "007009";  // 8.83 MHz and 455 kHz filter codes
  long long vfoA = 14'195'000;
  long long vfoB = 7'050'000;
  // The mode of the VFO not in use, as the radio reported it while that one was in use (LSB, as
  // ts450-sim starts VFO B); 0: not known as of the call.
  char otherVfoMode = '1';
  int smeter = 22;                // 0..30
  std::string meter = "RM10000";  // the RM report of the meter selected on the radio

  // The IF answer without its ";", 37 characters, as ts450-sim sends it.
  std::string ifReport() const {
    char text[64];
    std::snprintf(text, sizeof text, "IF%011lld     +000000000%c%c%c0%c0080", hertz, transmit, mode,
                  function, split);
    return text;
  }

  // The answers that tell the radio's state, in the order the view hears them: while a VFO is in
  // use, first the report the radio gave while the other one was.
  std::vector<std::string> answers() const {
    std::vector<std::string> sent;
    if ((function == '0' || function == '1') && otherVfoMode != 0) {
      FlrigRadio other = *this;
      other.function = function == '0' ? '1' : '0';
      other.mode = otherVfoMode;
      other.hertz = function == '0' ? vfoB : vfoA;
      sent.push_back(other.ifReport());
    }
    sent.push_back(ifReport());
    sent.push_back("FL" + filters);
    char text[32];
    std::snprintf(text, sizeof text, "FA%011lld", vfoA);
    sent.emplace_back(text);
    std::snprintf(text, sizeof text, "FB%011lld", vfoB);
    sent.emplace_back(text);
    std::snprintf(text, sizeof text, "SM%04d", smeter);
    sent.emplace_back(text);
    sent.push_back(meter);
    return sent;
  }

  FlrigSight seen() const { return FlrigSight(answers()); }
};

}  // namespace quorvan::testing_support
