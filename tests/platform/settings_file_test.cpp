// The settings file: its lines, its mistakes named by file and line, the command line winning
// over it, where it is looked for, and how the program reads it.
#include "cli/settings_file.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "cli/settings_loader.hpp"

namespace quorvan {
namespace {

// std::get throws std::bad_variant_access when the arguments parse to something other than
// Options, so a typing slip in a case's arguments ends that test instead of passing unseen.
Options fromCommandLine(std::vector<std::string_view> args) {
  return std::get<Options>(parseCommandLine(args));
}

// The serial settings a file gives on top of a command line, or the message it fails with.
std::variant<SerialSettings, std::string> serialAfter(std::string_view text,
                                                      std::vector<std::string_view> args = {}) {
  // The name is there for the messages: the settings come from text, and the expected mistakes
  // begin with "quorvan.conf:" and a line number.
  auto applied = applySettings(fromCommandLine(args), text, "quorvan.conf");
  // A mistake takes the place of the settings altogether. Returning the string makes it the
  // variant's second alternative, which a case can expect as a plain literal.
  if (auto* wrong = std::get_if<std::string>(&applied)) return *wrong;
  return std::get<Options>(applied).serial;
}

// In full these are /dev/ttyS0, /dev/ttyS1 and Handshake::RtsCts, as the cases that set one or two
// keys spell out for the rest. If a default changes, those cases must change too, while
// EmptyFileChangesNothing follows by itself.
const SerialSettings kDefaults{};

// One text and command line with their outcome. Both parameterized tests run the same cases, so a
// new case is checked whole and in pieces without further code.
struct SettingsCase {
  // Becomes the last part of the test's name, so GoogleTest needs it unique within the suite and
  // made of letters, digits and underscores.
  const char* name;
  // A std::string and not a C string, because a text may hold a NUL. ANulInAValue gives its length
  // by hand: 7 bytes for "com1 = ", 12 for the device, 1 for the NUL, 4 for "-old" and 1 for the
  // line feed make 25. Without the length the text would end at the NUL.
  std::string text;
  // Views of string literals, which outlive the cases; a view of a temporary string would dangle
  // by the time the test runs.
  std::vector<std::string_view> args;
  // The settings when the text is accepted, or the complete message when it is not, compared to
  // the last character.
  std::variant<SerialSettings, std::string> expected;
};

// Holds no state of its own: it ties the two tests below to one list of cases.
class SettingsFile : public testing::TestWithParam<SettingsCase> {};

// Variants are equal when they hold the same alternative with equal values, so a message where
// settings were expected fails here, and so does the reverse.
TEST_P(SettingsFile, GivesTheSettingsOrNamesTheWrongLine) {
  const SettingsCase& c = GetParam();
  EXPECT_EQ(serialAfter(c.text, c.args), c.expected);
}

// The loader reads the file a piece at a time: wherever the pieces are cut (inside a byte-order
// mark, between a carriage return and its line feed, inside a character), the same comes out.
TEST_P(SettingsFile, ReadInPiecesGivesTheSame) {
  const SettingsCase& c = GetParam();
  // One byte cuts at every possible place. Two bytes split a leading byte-order mark into two
  // bytes and one. 4093 lies below the 8192 bytes kept of a line and does not divide them: the
  // longest accepted line, 8194 bytes with its line end, comes as 4093, 4093 and 8, so a line has
  // to be put together across pieces.
  for (const std::size_t pieceBytes : {std::size_t{1}, std::size_t{2}, std::size_t{4093}}) {
    // A reader carries its line count, its half-read line and the keys seen from one piece to the
    // next, so every piece size starts with a new one.
    SettingsReader reader(fromCommandLine(c.args), "quorvan.conf");
    // substr shortens the last piece to what is left. For an empty text the loop does not run at
    // all, and finish is called on a reader that was given nothing.
    for (std::size_t at = 0; at < c.text.size(); at += pieceBytes) {
      reader.add(std::string_view(c.text).substr(at, pieceBytes));
    }
    // A last line without a line feed, such as "com2 = tcp:shack", can be known to be complete
    // only here, so the result is asked for after finish and not before.
    reader.finish();
    // The mistake is asked for first, and the options count only when there is none. Both branches
    // must have one type for the conditional operator, hence the variant written out in the first.
    const std::variant<SerialSettings, std::string> got =
        reader.mistake() ? std::variant<SerialSettings, std::string>(*reader.mistake())
                         : reader.options().serial;
    EXPECT_EQ(got, c.expected) << "in pieces of " << pieceBytes << " bytes";
  }
}

// Lengths here are worked out from the limits. "com1 = " takes 7 bytes, so 8192 - 7 further ones
// fill the longest line, its CR LF not counted, and 8192 - 6 make the 8193 of the message. A quote
// stops after 80 characters: 7 and 73 'd', or the 14 of "com1 = /dev/x#" and 66 'c'. That last
// line counts 14 + 9000 = 9014 bytes, since a hash without a blank before it starts no comment.
// Changing a limit or a key list means changing these numbers and messages together.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsFile,
    testing::Values(
        SettingsCase{"EmptyFileChangesNothing", "", {}, kDefaults},
        SettingsCase{"AllKeys",
                     "com1 = /dev/ttyUSB0\ncom2 = tcp:shack:3001\nhandshake = none\n",
                     {},
                     SerialSettings{"/dev/ttyUSB0", "tcp:shack:3001", Handshake::None}},
        SettingsCase{"CommentsBlankLinesAndSpacing",
                     "# the shack\n\n   \n\tcom1=/dev/ttyUSB1   # the FTDI cable\n  # off: none\n",
                     {},
                     SerialSettings{"/dev/ttyUSB1", "/dev/ttyS1", Handshake::RtsCts}},
        SettingsCase{"WindowsLineEnds",
                     "com1 = /dev/ttyACM0\r\nhandshake = none\r\n",
                     {},
                     SerialSettings{"/dev/ttyACM0", "/dev/ttyS1", Handshake::None}},
        SettingsCase{"HashInsideAValueIsKept",
                     "com1 = /dev/serial/by-id/usb-x#1",
                     {},
                     SerialSettings{"/dev/serial/by-id/usb-x#1", "/dev/ttyS1", Handshake::RtsCts}},
        // The later line would silently undo the earlier, which its reader believes in force.
        SettingsCase{"ARepeatedKeyNamesBothLines",
                     "com1 = /dev/a\ncom1 = /dev/b\n",
                     {},
                     "quorvan.conf:2: com1 is set twice, on lines 1 and 2: keep one of them"},
        SettingsCase{
            "ARepeatedKeyFarApartAndTheSameValue",
            "handshake = none\n# the cable\n\ncom2 = /dev/ttyUSB1\n  handshake=none  # again\n",
            {},
            "quorvan.conf:5: handshake is set twice, on lines 1 and 5: keep one of them"},
        SettingsCase{"ARepeatedKeyIsAMistakeAlsoWhenTheCommandLineGivesIt",
                     "com1 = /dev/a\ncom2 = /dev/c\ncom1 = /dev/b\n",
                     {"--com1", "/dev/pts/7"},
                     "quorvan.conf:3: com1 is set twice, on lines 1 and 3: keep one of them"},
        SettingsCase{"ARepeatedKeyWithABadValueNamesTheValue",
                     "handshake = none\nhandshake = both\n",
                     {},
                     "quorvan.conf:2: handshake must be rtscts or none, not 'both'"},
        SettingsCase{"ACommentedOutRepeatIsNoRepeat",
                     "com1 = /dev/a\n# com1 = /dev/b\n",
                     {},
                     SerialSettings{"/dev/a", "/dev/ttyS1", Handshake::RtsCts}},
        SettingsCase{"TheCommandLineWins",
                     "com1 = /dev/ttyUSB0\nhandshake = none\n",
                     {"--com1", "/dev/pts/7"},
                     SerialSettings{"/dev/pts/7", "/dev/ttyS1", Handshake::None}},
        SettingsCase{"UnknownKey",
                     "com1 = /dev/ttyUSB0\n\nspeed = 4800\n",
                     {},
                     "quorvan.conf:3: unknown key 'speed' (the keys are com1, com2, handshake, "
                     "tx-limit, share, share-xmlrpc, xmlrpc-cat-string, trace and trace-limit)"},
        SettingsCase{"AnOptionWithoutAKeyIsUnknown",
                     "simulator = yes",
                     {},
                     "quorvan.conf:1: unknown key 'simulator' (the keys are com1, com2, handshake, "
                     "tx-limit, share, share-xmlrpc, xmlrpc-cat-string, trace and trace-limit)"},
        SettingsCase{"BadHandshake",
                     "# comment\nhandshake = xonxoff\n",
                     {},
                     "quorvan.conf:2: handshake must be rtscts or none, not 'xonxoff'"},
        SettingsCase{"BadTransmitLimit",
                     "tx-limit = 10m\n",
                     {},
                     "quorvan.conf:1: tx-limit must be a number of seconds from 1 to 3600, or 0 "
                     "for no limit, not '10m'"},
        SettingsCase{"BadNetworkPort",
                     "com2 = tcp:shack",
                     {},
                     "quorvan.conf:1: com2 must be tcp:HOST:PORT with a port from 1 to 65535, "
                     "not 'tcp:shack'"},
        SettingsCase{"ABadValueIsRefusedEvenWhenTheCommandLineOverridesIt",
                     "handshake = maybe",
                     {"--handshake", "none"},
                     "quorvan.conf:1: handshake must be rtscts or none, not 'maybe'"},
        SettingsCase{"EmptyValue", "com1 =   # later", {}, "quorvan.conf:1: com1 needs a value"},
        SettingsCase{"NoEqualsSign",
                     "com1 /dev/ttyUSB0",
                     {},
                     "quorvan.conf:1: a setting is written \"key = value\", not \"com1 "
                     "/dev/ttyUSB0\""},
        // The device the program would open ends at the NUL.
        SettingsCase{"ANulInAValue",
                     std::string("com1 = /dev/ttyUSB0\0-old\n", 25),
                     {},
                     "quorvan.conf:1: com1 takes no control characters, not "
                     "'/dev/ttyUSB0\\x00-old'"},
        // A file saved with CR CR LF: the value would keep a carriage return at its end.
        SettingsCase{"ACarriageReturnLeftAtTheEndOfAValue",
                     "handshake = none\r\ncom1 = /dev/ttyUSB0\r\r\n",
                     {},
                     "quorvan.conf:2: com1 takes no control characters, not '/dev/ttyUSB0\\x0D'"},
        // The device would be opened with the tab in its name, which the file shows as a blank.
        SettingsCase{"ATabInsideAValueIsRefused",
                     "com1 = /dev/tty\tS0\n",
                     {},
                     "quorvan.conf:1: com1 takes no control characters, not '/dev/tty\\x09S0'"},
        SettingsCase{"TabsAroundAValueAreBlanks",
                     "com1\t=\t/dev/ttyUSB3\t# the tab before the comment is a blank too\n",
                     {},
                     SerialSettings{"/dev/ttyUSB3", "/dev/ttyS1", Handshake::RtsCts}},
        SettingsCase{"AByteOrderMarkAtTheStartIsNoText",
                     "\xEF\xBB\xBF"
                     "com1 = /dev/ttyUSB2\n",
                     {},
                     SerialSettings{"/dev/ttyUSB2", "/dev/ttyS1", Handshake::RtsCts}},
        // Only the file's first bytes can be a byte-order mark; elsewhere they are text, which
        // the message shows: printed raw, the key would look like a known one.
        SettingsCase{"AByteOrderMarkOnALaterLineIsPartOfTheKey",
                     "com1 = /dev/ttyUSB2\n\xEF\xBB\xBF"
                     "com2 = /dev/ttyUSB3\n",
                     {},
                     "quorvan.conf:2: unknown key '\\xEF\\xBB\\xBFcom2' (the keys are com1, com2, "
                     "handshake, tx-limit, share, share-xmlrpc, xmlrpc-cat-string, trace and "
                     "trace-limit)"},
        SettingsCase{"ASecondByteOrderMarkAtTheStart",
                     "\xEF\xBB\xBF\xEF\xBB\xBF"
                     "com1 = /dev/ttyUSB2\n",
                     {},
                     "quorvan.conf:1: unknown key '\\xEF\\xBB\\xBFcom1' (the keys are com1, com2, "
                     "handshake, tx-limit, share, share-xmlrpc, xmlrpc-cat-string, trace and "
                     "trace-limit)"},
        // A file saved in Latin-1: the byte is no UTF-8, and a UTF-8 terminal would show it as
        // another character, or swallow the quote after it.
        SettingsCase{"ALatin1ByteIsShownAsItsCode",
                     "handshake = r\xE9tscts\n",
                     {},
                     "quorvan.conf:1: handshake must be rtscts or none, not 'r\\xE9tscts'"},
        SettingsCase{"UnicodeTextIsShownAsItIs",
                     "handshake = r\xC3\xA9tscts\n",
                     {},
                     "quorvan.conf:1: handshake must be rtscts or none, not 'r\xC3\xA9tscts'"},
        // U+009B is CSI to a terminal that reads the C1 controls, U+202E turns the text after it
        // around, U+200B shows nothing.
        SettingsCase{"InvisibleAndControllingCharactersAreShownAsTheirBytes",
                     "handshake = \xC2\x9B"
                     "2J\xE2\x80\xAE"
                     "enon\xE2\x80\x8B\n",
                     {},
                     "quorvan.conf:1: handshake must be rtscts or none, not "
                     "'\\xC2\\x9B2J\\xE2\\x80\\xAEenon\\xE2\\x80\\x8B'"},
        SettingsCase{"ACharacterCutShortAtTheEnd",
                     "handshake = ab\xF0\x9F\x93\xBB\xE2\x80\n",
                     {},
                     "quorvan.conf:1: handshake must be rtscts or none, not "
                     "'ab\xF0\x9F\x93\xBB\\xE2\\x80'"},
        SettingsCase{"AnOverlongFormIsNoCharacter",
                     "handshake = \xC0\xAF\xED\xA0\x80\n",
                     {},
                     "quorvan.conf:1: handshake must be rtscts or none, not "
                     "'\\xC0\\xAF\\xED\\xA0\\x80'"},
        // A message names at most 80 characters of what it quotes, each character counting once.
        SettingsCase{
            "ALongValueIsQuotedByItsFirstEightyCharacters",
            "handshake = " + std::string(79, 'x') + "\xC3\xA9\xE9" + std::string(500, 'y') + "\n",
            {},
            "quorvan.conf:1: handshake must be rtscts or none, not '" + std::string(79, 'x') +
                "\xC3\xA9'..."},
        SettingsCase{
            "AValueOfEightyCharactersIsQuotedWhole",
            "handshake = " + std::string(80, 'z') + "\n",
            {},
            "quorvan.conf:1: handshake must be rtscts or none, not '" + std::string(80, 'z') + "'"},
        SettingsCase{"ALongLineWithoutEqualsIsQuotedByItsStart",
                     "# ok\n" + std::string(5000, 'a') + "\n",
                     {},
                     "quorvan.conf:2: a setting is written \"key = value\", not \"" +
                         std::string(80, 'a') + "\"..."},
        // The reader keeps the first 8192 bytes of a line: a line longer than that is a mistake,
        // unless a comment starts within them.
        SettingsCase{"ALineOfTheLongestKeptLengthIsRead",
                     "com1 = " + std::string(8192 - 7, 'd') + "\r\n",
                     {},
                     SerialSettings{std::string(8192 - 7, 'd'), "/dev/ttyS1", Handshake::RtsCts}},
        SettingsCase{"ALineOneByteLongerIsTooLong",
                     "\ncom1 = " + std::string(8192 - 6, 'd') + "\r\n",
                     {},
                     "quorvan.conf:2: the line is 8193 bytes long, longer than any setting (8192 "
                     "bytes before a comment at most): 'com1 = " +
                         std::string(73, 'd') + "'..."},
        SettingsCase{"ALongCommentAfterASettingIsNoMistake",
                     "com1 = /dev/ttyUSB4 # " + std::string(100000, 'c') + "\ncom2 = /dev/ttyUSB5",
                     {},
                     SerialSettings{"/dev/ttyUSB4", "/dev/ttyUSB5", Handshake::RtsCts}},
        SettingsCase{"ALongCommentLineIsNoMistake",
                     "#" + std::string(100000, 'c') + "\r\nhandshake = none\n",
                     {},
                     SerialSettings{"/dev/ttyS0", "/dev/ttyS1", Handshake::None}},
        SettingsCase{"AHashInsideALongValueStartsNoComment",
                     "com1 = /dev/x#" + std::string(9000, 'c') + "\n",
                     {},
                     "quorvan.conf:1: the line is 9014 bytes long, longer than any setting (8192 "
                     "bytes before a comment at most): 'com1 = /dev/x#" +
                         std::string(66, 'c') + "'..."},
        // A message quoting an escape sequence would clear the screen instead of naming the line.
        SettingsCase{"TheFilesControlCharactersShowInTheMessage",
                     "\x1b[2J\x1b[H\n",
                     {},
                     "quorvan.conf:1: a setting is written \"key = value\", not "
                     "\"\\x1B[2J\\x1B[H\""}),
    [](const auto& info) { return std::string(info.param.name); });

// The blank inside "/tmp/my trace.txt" belongs to the value: blanks are dropped around a value,
// not within it.
TEST(SettingsFileTrace, TheTraceAndItsBoundAreKeysOfTheFile) {
  auto applied = applySettings(fromCommandLine({}), "trace = /tmp/my trace.txt\ntrace-limit = 64\n",
                               "quorvan.conf");
  // The streamed std::get is evaluated only when the assertion fails, and then the variant does
  // hold the message; on success it is not reached and cannot throw.
  ASSERT_TRUE(std::holds_alternative<Options>(applied)) << std::get<std::string>(applied);
  EXPECT_EQ(std::get<Options>(applied).trace, "/tmp/my trace.txt");
  EXPECT_EQ(std::get<Options>(applied).traceLimitKib, 64u);
  // The result is replaced by one from a fresh command line, so the 64 KiB above do not carry
  // over, and the limit checked below is the default, 4096 KiB, or 4 MiB.
  applied = applySettings(fromCommandLine({"--trace", "run.txt"}), "trace = /tmp/t.txt\n",
                          "quorvan.conf");
  EXPECT_EQ(std::get<Options>(applied).trace, "run.txt") << "the command line wins";
  EXPECT_EQ(std::get<Options>(applied).traceLimitKib, 4096u);
  // A unit after the number is refused, not converted: "4M" has to be written as 4096. Were the
  // text accepted, std::get would throw and the test would fail.
  EXPECT_EQ(std::get<std::string>(
                applySettings(fromCommandLine({}), "trace-limit = 4M\n", "quorvan.conf")),
            "quorvan.conf:1: trace-limit must be a number of KiB from 16 to 1048576, not '4M'");
}

TEST(SettingsFileTransmitLimit, TheLimitIsAKeyOfTheFileAndTenMinutesWithout) {
  using namespace std::chrono_literals;
  // Uses EXPECT_TRUE because ASSERT_TRUE returns without a value, which does not compile in a
  // lambda that returns a duration. After a failure the std::get below throws, so no made-up limit
  // comes back.
  const auto limitAfter = [](std::vector<std::string_view> args, std::string_view text) {
    const auto applied = applySettings(fromCommandLine(args), text, "quorvan.conf");
    EXPECT_TRUE(std::holds_alternative<Options>(applied)) << std::get<std::string>(applied);
    return std::get<Options>(applied).transmitLimit;
  };
  // Neither place gives a limit, so this is the built-in one: 600 seconds, the ten minutes of the
  // test's name.
  EXPECT_EQ(limitAfter({}, ""), 600s);
  EXPECT_EQ(limitAfter({}, "tx-limit = 90\n"), 90s);
  // Zero comes through as a zero duration, so whoever uses the limit must treat it as "none" and
  // not as one that has already run out.
  EXPECT_EQ(limitAfter({}, "tx-limit = 0\n"), 0s) << "no limit";
  EXPECT_EQ(limitAfter({"--tx-limit", "30"}, "tx-limit = 90\n"), 30s) << "the command line wins";
}

// The two environment values are passed in as arguments, XDG_CONFIG_HOME before HOME, with nullptr
// for an unset variable. The order of precedence can thus be tested without touching the
// environment or the disk.
TEST(SettingsFilePath, ConfigOptionThenXdgConfigHomeThenHome) {
  const Options plain = fromCommandLine({});
  const Options named = fromCommandLine({"--config", "shack.conf"});
  // A path given by --config comes back as written, still relative and with no "quorvan" directory
  // added, even though both variables are set.
  EXPECT_EQ(settingsFilePath(named, "/x", "/home/op"), "shack.conf");
  EXPECT_EQ(settingsFilePath(plain, "/x/cfg", "/home/op"), "/x/cfg/quorvan/quorvan.conf");
  EXPECT_EQ(settingsFilePath(plain, nullptr, "/home/op"), "/home/op/.config/quorvan/quorvan.conf");
  EXPECT_EQ(settingsFilePath(plain, "relative", "/home/op"),
            "/home/op/.config/quorvan/quorvan.conf")
      << "a relative XDG_CONFIG_HOME is ignored";
  // An empty XDG_CONFIG_HOME counts as unset. Taken literally it would give
  // "/quorvan/quorvan.conf", at the root of the file system.
  EXPECT_EQ(settingsFilePath(plain, "", "/home/op"), "/home/op/.config/quorvan/quorvan.conf");
  // With neither variable there is no place to look, which is told as std::nullopt and not as an
  // empty path.
  EXPECT_EQ(settingsFilePath(plain, nullptr, nullptr), std::nullopt);
}

// The loader against real files under a temporary XDG_CONFIG_HOME.
class SettingsLoader : public testing::Test {
 protected:
  // Runs before each test, so every one starts with an empty settings directory and writes the
  // files it needs itself.
  void SetUp() override {
    // The process number keeps test processes that run at the same time out of each other's
    // directories.
    root_ =
        std::filesystem::temp_directory_path() / ("quorvan-settings-" + std::to_string(::getpid()));
    // std::ofstream creates files but no directories, so without this step writeFile on the
    // default path would write nothing.
    std::filesystem::create_directories(root_ / "quorvan");
    ::setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
  }
  // GoogleTest calls this after a failed ASSERT too, so neither the variable nor the directory is
  // left over for the next test.
  void TearDown() override {
    ::unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(root_);
  }
  // The stream is a temporary that is flushed and closed at the end of the statement, so the
  // loader called next finds the whole text. A file already there is overwritten.
  void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
  }
  // Must agree with what settingsFilePath gives for an XDG_CONFIG_HOME of root_; otherwise the
  // loader would look elsewhere and find no file.
  std::filesystem::path defaultFile() const { return root_ / "quorvan" / "quorvan.conf"; }

  // Set in SetUp; everything under it is deleted in TearDown, so a test should keep its files
  // inside.
  std::filesystem::path root_;
};

// A default file that is missing is no mistake, unlike one named by --config, which
// AConfigFileThatIsNotThereIsAMistake covers.
TEST_F(SettingsLoader, NoFileMeansTheCommandLineAlone) {
  const auto loaded = loadSettings(fromCommandLine({"--com2", "/dev/ttyUSB3"}));
  ASSERT_TRUE(std::holds_alternative<Options>(loaded));
  EXPECT_EQ(std::get<Options>(loaded).serial.com2, "/dev/ttyUSB3");
}

TEST_F(SettingsLoader, TheFileUnderXdgConfigHomeIsRead) {
  writeFile(defaultFile(), "com1 = /dev/ttyUSB0\n");
  const auto loaded = loadSettings(fromCommandLine({}));
  ASSERT_TRUE(std::holds_alternative<Options>(loaded));
  EXPECT_EQ(std::get<Options>(loaded).serial.com1, "/dev/ttyUSB0");
}

TEST_F(SettingsLoader, AMistakeEndsWithStatusTwoNamingTheFileAndLine) {
  // The first line is right and the second is not: one bad line refuses the whole file, and the
  // good setting before it does not come through.
  writeFile(defaultFile(), "com1 = /dev/ttyUSB0\nbaud = 4800\n");
  const auto loaded = loadSettings(fromCommandLine({}));
  ASSERT_TRUE(std::holds_alternative<EarlyExit>(loaded));
  const EarlyExit& exit = std::get<EarlyExit>(loaded);
  EXPECT_EQ(exit.status, 2);
  EXPECT_TRUE(exit.toStandardError);
  // The loader's text is ready to print: the program's name in front, the full path where the
  // tests above have a bare name, and a line feed at the end.
  EXPECT_EQ(exit.text, "quorvan: " + defaultFile().string() +
                           ":2: unknown key 'baud' (the keys are com1, com2, handshake, tx-limit, "
                           "share, share-xmlrpc, xmlrpc-cat-string, trace and trace-limit)\n");
}

// A file of one line of 26.7 MB (a log pasted into it, a binary saved over it): the mistake is
// one short line, and the file is read in pieces, so that neither the message nor the reading
// grows with the line.
TEST_F(SettingsLoader, AHugeLineIsNamedInAShortMessage) {
  // The byte 0xE9 repeated is not valid UTF-8, so each one is shown as the four characters \xE9,
  // the longest form a single byte takes in these messages.
  const std::size_t bytes = 26'700'000;
  writeFile(defaultFile(), "com1 = /dev/ttyUSB0\n" + std::string(bytes, '\xE9') + "\n");
  const auto loaded = loadSettings(fromCommandLine({}));
  ASSERT_TRUE(std::holds_alternative<EarlyExit>(loaded));
  const EarlyExit& exit = std::get<EarlyExit>(loaded);
  EXPECT_EQ(exit.status, 2);
  std::string shown;
  // Eighty quoted characters at four each make 320 in the message.
  for (int i = 0; i < 80; ++i) shown += "\\xE9";
  EXPECT_EQ(exit.text, "quorvan: " + defaultFile().string() + ":2: the line is " +
                           std::to_string(bytes) +
                           " bytes long, longer than any setting (8192 bytes before a comment at "
                           "most): '" +
                           shown + "'...\n");
  // The 320 quoted characters leave fewer than 180 for everything else, the file's path included,
  // so a very long temporary directory counts against this bound.
  EXPECT_LT(exit.text.size(), 500u);
}

// Read bounded, a file of many short lines is as good as one of a few: the last line counts.
TEST_F(SettingsLoader, AFileOfManyLinesIsReadToItsEnd) {
  std::string text;
  // Some 1.6 MB in lines of at most 16 bytes: the 8192-byte limit holds for a line and not for the
  // file.
  for (int i = 0; i < 100'000; ++i) text += "# comment " + std::to_string(i) + "\n";
  // The setting stands last and without a line feed, and its value differs from the default,
  // rtscts, so the check below passes only if the file was read to its final byte.
  writeFile(defaultFile(), text + "handshake = none");
  const auto loaded = loadSettings(fromCommandLine({}));
  ASSERT_TRUE(std::holds_alternative<Options>(loaded));
  EXPECT_EQ(std::get<Options>(loaded).serial.handshake, Handshake::None);
}

TEST_F(SettingsLoader, AConfigFileThatIsNotThereIsAMistake) {
  const std::string missing = (root_ / "missing.conf").string();
  const auto loaded = loadSettings(fromCommandLine({"--config", missing}));
  ASSERT_TRUE(std::holds_alternative<EarlyExit>(loaded));
  EXPECT_EQ(std::get<EarlyExit>(loaded).status, 2);
  // No line number follows the path, since no line was read. The reason is the system's own
  // wording for a missing file.
  EXPECT_EQ(std::get<EarlyExit>(loaded).text,
            "quorvan: " + missing + ": cannot read the settings: No such file or directory\n");
}

TEST_F(SettingsLoader, AConfigFileReplacesTheDefaultOne) {
  // Both files exist, and they set different keys, so a loader that merged them would show
  // /dev/ttyUSB0 as com1.
  writeFile(defaultFile(), "com1 = /dev/ttyUSB0\n");
  writeFile(root_ / "other.conf", "com2 = /dev/ttyACM1\n");
  // The temporary path lives until the end of this statement, so the view of its characters stays
  // valid while the arguments are parsed and the file is loaded.
  const auto loaded = loadSettings(fromCommandLine({"--config", (root_ / "other.conf").c_str()}));
  ASSERT_TRUE(std::holds_alternative<Options>(loaded));
  // com1 is back at its default, so nothing of the default file was used. The extra parentheses
  // keep the macro from taking the commas within the braces as separate arguments.
  EXPECT_EQ(std::get<Options>(loaded).serial,
            (SerialSettings{"/dev/ttyS0", "/dev/ttyACM1", Handshake::RtsCts}));
}

// The shared radio port is kept in the file like the ports, and checked the same way.
TEST(SettingsFileShare, TheSharedPortIsASettingAndTheCommandLineWins) {
  auto applied = applySettings(fromCommandLine({}), "share = 4532\n", "quorvan.conf");
  ASSERT_TRUE(std::holds_alternative<Options>(applied));
  EXPECT_EQ(std::get<Options>(applied).share, (ShareEndpoint{"127.0.0.1", 4532}));

  // The command line replaces the endpoint as a whole, address and port together.
  applied =
      applySettings(fromCommandLine({"--share", "0.0.0.0:4600"}), "share = 4532\n", "quorvan.conf");
  ASSERT_TRUE(std::holds_alternative<Options>(applied));
  EXPECT_EQ(std::get<Options>(applied).share, (ShareEndpoint{"0.0.0.0", 4600}));

  applied = applySettings(fromCommandLine({}), "\nshare = rigctl\n", "quorvan.conf");
  ASSERT_TRUE(std::holds_alternative<std::string>(applied));
  EXPECT_EQ(std::get<std::string>(applied),
            "quorvan.conf:2: share needs [ADDRESS:]PORT, e.g. 4532 or 127.0.0.1:4532, not "
            "'rigctl'");
}

}  // namespace
}  // namespace quorvan
