// The screen as text for the terminal when the program hands it to a shell.
#include "platform/screen_text.hpp"

#include <gtest/gtest.h>

namespace quorvan {
namespace {

TEST(PlatformScreenText, RowsWithoutTrailingBlanksOrEmptyBottomRows) {
  Screen screen;
  screen.writeAt(1, 1, 7, 0, "QUORVAN  ");
  screen.writeAt(3, 5, 7, 0, "\xc4\xc4\x10");
  screen.writeAt(4, 1, 7, 0, "Enter 'EXIT' to return to QUORVAN");
  EXPECT_EQ(screenAsText(screen, true),
            "QUORVAN\n\n    \u2500\u2500\u25ba\nEnter 'EXIT' to return to QUORVAN\n");
  EXPECT_EQ(screenAsText(screen, false), "QUORVAN\n\n    -->\nEnter 'EXIT' to return to QUORVAN\n");
}

TEST(PlatformScreenText, AFileTextKeepsItsAsciiAndLineEndsAndGivesTheRestInUtf8) {
  // A logbook line as the program writes it, with notes typed as "Grüße, 73" (code page 437).
  EXPECT_EQ(utf8FromCp437Text("DL1ABC,  7.050.00,CW,Gr\x81\xe1"
                              "e 73\r\n\tx\x01"),
            "DL1ABC,  7.050.00,CW,Gr\u00fc\u00df"
            "e 73\r\n\tx\x01");
  EXPECT_EQ(utf8FromCp437Text(""), "");
}

TEST(PlatformScreenText, FullRowKeepsAllEightyColumns) {
  Screen screen;
  screen.writeAt(25, 1, 7, 0, std::string(79, '.') + "!");
  const std::string text = screenAsText(screen, true);
  EXPECT_EQ(text, std::string(24, '\n') + std::string(79, '.') + "!\n");
}

TEST(PlatformScreenText, Utf8FormsOfEachLength) {
  EXPECT_EQ(utf8FromCp437('a'), "a");
  EXPECT_EQ(utf8FromCp437(0x82), "\u00e9");
  EXPECT_EQ(utf8FromCp437(0xFE), "\u25a0");
  EXPECT_EQ(utf8FromCp437(0), " ");
}

}  // namespace
}  // namespace quorvan
