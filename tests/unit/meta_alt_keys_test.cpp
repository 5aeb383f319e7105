// Alt with a letter from a terminal that sets the letter's eighth bit (xterm's default, where
// Alt-T arrives as "ô"): on the MainDisplay such a character is the Alt key; in a dialogue it is
// the letter typed.
#include <gtest/gtest.h>

#include "base/key_code.hpp"
#include "support/program_fixture.hpp"

namespace quorvan::testing {
namespace {

using MetaAltKeys = ProgramTest;

// The characters xterm sends for Alt-T, Alt-E and Alt-V, as the key decoder hands them on.
const KeyCode kAltTAsOCircumflex = KeyCode::metaCharacter('\x93', scan::kAltT);
const KeyCode kAltEAsARing = KeyCode::metaCharacter('\x86', scan::kAltE);
const KeyCode kAltVAsODiaeresis = KeyCode::metaCharacter('\x94', scan::kAltV);

TEST_F(MetaAltKeys, OnTheMainDisplayTheCharacterIsTheAltKey) {
  startOnCom1();
  radioReports({});
  writes();
  const int beeps = radio.beeps();
  press(kAltTAsOCircumflex);
  EXPECT_EQ(radio.beeps(), beeps + 1) << "Alt-T beeps before it shows the date and time";
  press(kAltVAsODiaeresis);
  EXPECT_EQ(row(1, 1, 13), " SESSION LOG ") << "Alt-V lists the session's contacts";
}

TEST_F(MetaAltKeys, InADialogueTheCharacterIsTheLetterTyped) {
  startOnCom1();
  radioReports({.hz = 7050000, .mode = '1'});
  press(kAltEAsARing);
  ASSERT_EQ(row(13, 1, 18), " ENTER CALLSIGN : ") << "Alt-E opened the log entry";
  type("F");
  press(kAltTAsOCircumflex);
  type("X");
  EXPECT_EQ(row(13, 19, 3), "F\x93X") << "the callsign takes the letter";
}

}  // namespace
}  // namespace quorvan::testing
