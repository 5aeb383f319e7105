// A fixture that runs the whole program on the fake platform.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "base/key_code.hpp"
#include "protocol/cat_commands.hpp"
#include "support/fake_platform.hpp"
#include "support/radio_texts.hpp"
#include "support/screen_checks.hpp"

namespace quorvan::testing {

// The poll batch as the radio must receive it after every key: spelled out here rather than
// taken from the program, so that a change to the program's text is caught.
inline const std::string kPoll = "FL;PT;FS;IF;";
// What the program asks once a run, after the first IF report, while VFO A is in use and memory
// channel 00 is the current one: that channel's contents and VFO B's frequency.
inline const std::string kRowQueriesOnVfoA = "MR0 00;FB;";

// The fixture on a given fake platform; tests that watch more than the plain fake does use a
// platform derived from it.
template <class Platform>
class ProgramTestOn : public ::testing::Test {
 protected:
  // Starts the program, answers the port question with COM1 and lets the start-up run; the
  // StartBatch and the first PollBatch are taken off the radio's record.
  void startOnCom1() {
    radio.start();
    radio.type("1");
    radio.settle();
    const auto writes = radio.takeRadioReceived();
    ASSERT_EQ(writes, (std::vector<std::string>{std::string(cat::kStartBatch),
                                                std::string(cat::kPollBatch)}));
  }
  // The radio reports its status; the program processes it.
  void radioReports(const IfFields& fields) { send(ifAnswer(fields) + ";"); }
  void send(std::string_view text) {
    radio.radioSends(text);
    radio.settle();
  }
  void type(std::string_view keys) {
    radio.type(keys);
    radio.settle();
  }
  void press(const KeyCode& key) {
    radio.press(key);
    radio.settle();
  }
  void pressScan(std::uint8_t scanCode) {
    radio.pressScan(scanCode);
    radio.settle();
  }
  // Alt-E: a contact logged with its callsign, report and notes, each ended with Enter.
  void logContact(const std::string& call, const std::string& report, const std::string& notes) {
    pressScan(scan::kAltE);
    type(call + "\r");
    type(report + "\r");
    type(notes + "\r");
  }
  Screen screen() const { return radio.shownScreen(); }
  std::string row(int r, int col = 1, int width = 80) const {
    return screen().rowText(r, col, width);
  }
  // The text of the next write(s) the radio received since the last look.
  std::vector<std::string> writes() { return radio.takeRadioReceived(); }

  // With the radio shared: starts on COM1 and answers the start batch as the radio does, with
  // the IF report (the panel wants one first), the filters, and the poll batch's IF report,
  // which the filters' answer dates. The program's questions for the rows out of use, asked
  // after the first IF report, stay unanswered until no late answer can be theirs any more (two
  // answer waits of two seconds): what the clients read of VFO B and the memory channel is the
  // hub's own to ask.
  void startSharingOnCom1() {
    radio.enableSharing();
    startOnCom1();
    radioReports({});
    ASSERT_EQ(writes(), std::vector<std::string>{kRowQueriesOnVfoA});
    send("FL007009;");
    radioAnswersStatus({});
    radio.advanceClock(kSharingStartTakes);
  }
  // How far the virtual clock has moved from the MainDisplay's first showing when
  // startSharingOnCom1 returns.
  static constexpr std::chrono::seconds kSharingStartTakes{4};
  // The filters' answer and the IF report after it, as the radio answers the shared port's
  // FL;IF; question.
  void radioAnswersStatus(const IfFields& fields) { send("FL007009;" + ifAnswer(fields) + ";"); }
  ClientId connect(SharedPort port = kRigctlPort, std::string peer = "127.0.0.1:40000") {
    const ClientId id = radio.connectClient(port, std::move(peer));
    radio.settle();
    return id;
  }
  // The client sends the text; what it has been answered so far.
  std::string ask(ClientId client, std::string_view text) {
    radio.clientSends(client, text);
    radio.settle();
    return radio.takeClientAnswer(client);
  }

  Platform radio;
};

using ProgramTest = ProgramTestOn<FakePlatform>;

}  // namespace quorvan::testing
