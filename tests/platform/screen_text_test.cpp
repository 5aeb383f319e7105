// Code-page-437 characters as UTF-8 and as ASCII stand-ins.
#include "terminal/screen_text.hpp"

#include <gtest/gtest.h>

namespace quorvan {
namespace {

TEST(PlatformScreenText, AFileTextKeepsItsAsciiAndLineEndsAndGivesTheRestInUtf8) {
  // A logbook line as the program writes it, with notes typed as "Grüße, 73" (code page 437).
  EXPECT_EQ(utf8FromCp437Text("DL1ABC,  7.050.00,CW,Gr\x81\xe1"
                              "e 73\r\n\tx\x01"),
            "DL1ABC,  7.050.00,CW,Gr\u00fc\u00df"
            "e 73\r\n\tx\x01");
  EXPECT_EQ(utf8FromCp437Text(""), "");
}

TEST(PlatformScreenText, AsciiStandInsForGlyphs) {
  EXPECT_EQ(asciiFromCp437('a'), 'a');
  EXPECT_EQ(asciiFromCp437(0xC4), '-');
  EXPECT_EQ(asciiFromCp437(0x10), '>');
  EXPECT_EQ(asciiFromCp437(0xFE), '#');
}

TEST(PlatformScreenText, Utf8FormsOfEachLength) {
  EXPECT_EQ(utf8FromCp437('a'), "a");
  EXPECT_EQ(utf8FromCp437(0x82), "\u00e9");
  EXPECT_EQ(utf8FromCp437(0xFE), "\u25a0");
  EXPECT_EQ(utf8FromCp437(0), " ");
}

}  // namespace
}  // namespace quorvan
