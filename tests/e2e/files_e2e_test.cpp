// Memory files and the logbook on a real disk, through the real program in a real terminal.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include "support/whole_file.hpp"
#include "terminal_harness.hpp"

namespace quorvan::e2e {
namespace {

namespace fs = std::filesystem;

class FilesOnDisk : public ::testing::Test {
 protected:
  FilesOnDisk() {
    directory = fs::temp_directory_path() / ("quorvan-e2e-" + std::to_string(::getpid()));
    fs::remove_all(directory);
    fs::create_directories(directory);
  }
  ~FilesOnDisk() override { fs::remove_all(directory); }

  std::string contentsOf(const std::string& name) const {
    return testing_support::readWholeFile((directory / name).string());
  }

  // Waits for text at a place on the screen.
  static TermScreen waitForText(TmuxTerminal& term, int row, int col, const std::string& text) {
    return term.waitFor([&](const TermScreen& s) {
      return s.text(row, col, static_cast<int>(text.size())) == text;
    });
  }

  // Answers the port question with COM1 and lets the radio report its status.
  static void startOnCom1(TmuxTerminal& term, RadioLine& radio, const std::string& ifAnswer,
                          const std::string& shownFrequency) {
    waitForText(term, 22, 3, " Which Comport is your");
    term.sendText("1");
    radio.receive(5s, "FL;PT;FS;IF;");
    radio.send(ifAnswer);
    waitForText(term, 4, 48, shownFrequency);
  }

  // Waits for a prompt, then types a line and Enter.
  static void answerLine(TmuxTerminal& term, int row, int col, const std::string& prompt,
                         const std::string& line) {
    waitForText(term, row, col, prompt);
    term.sendText(line);
    term.sendKey("Enter");
  }

  // Opens the memory-database menu, chooses an item and names the file.
  static void chooseMemoryFile(TmuxTerminal& term, char item, const std::string& name) {
    term.sendText("u");
    waitForText(term, 21, 28, "(4) Return");
    term.sendText(std::string(1, item));
    answerLine(term, 2, 1, " FILENAME", name);
    waitForText(term, 2, 2, "ACCEPT FILENAME");
    term.sendText("Y");
  }

  // Logs a contact with Alt-E and waits until the PromptLine is clear again.
  // A key typed before the program waits for the next one is thrown away, so Alt-E is pressed
  // again until the prompt comes.
  static void logContact(TmuxTerminal& term, const std::string& call, const std::string& report,
                         const std::string& notes) {
    const std::string prompt = " ENTER CALLSIGN : ";
    const auto asked = [&](const TermScreen& t) { return t.text(13, 1, 18) == prompt; };
    for (int attempt = 0; attempt < 10 && !asked(term.capture()); ++attempt) {
      term.sendKey("M-e");
      term.waitFor(asked, 1s);
    }
    answerLine(term, 13, 1, prompt, call);
    answerLine(term, 13, 1, " Signal Report (RST): ", report);
    answerLine(term, 13, 1, " NOTES (60 chars max): ", notes);
    term.waitFor([](const TermScreen& t) { return t.text(13, 1, 10) == "          "; });
  }

  // Waits until the file holds something.
  std::string waitForContentsOf(const std::string& name,
                                std::chrono::milliseconds timeout = 10s) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (contentsOf(name).empty() && std::chrono::steady_clock::now() < deadline) {
      ::usleep(50'000);
    }
    return contentsOf(name);
  }

  fs::path directory;
};

TEST_F(FilesOnDisk, AMemoryFileIsCreatedChannelByChannelAndLoadedIntoTheRadio) {
  RadioLine radio;
  TmuxTerminal term({QUORVAN_BINARY, "--com1", radio.slavePath()}, directory.string());
  startOnCom1(term, radio, "IF00014195000     +000000000020000080;", " 14.195.00");

  // Create "net" with channel 05.
  chooseMemoryFile(term, '2', "net");
  waitForText(term, 2, 1, " ENTER MEMORY CHANNEL #");
  // The prompt is followed by two beeps; keys typed before they end are thrown away.
  ::usleep(600'000);
  term.sendText("05");
  answerLine(term, 2, 2, "ENTER FREQUENCY", "14.195");
  waitForText(term, 2, 2, "MODE:");
  term.sendText("2");
  waitForText(term, 2, 1, " MEMORY CHANNEL LOCKOUT");
  term.sendText("0");
  answerLine(term, 2, 1, " NOTES", "Sunday, 10 am");
  TermScreen s = waitForText(term, 9, 3, " 14.19500 USB");
  EXPECT_EQ(s.text(9, 3, 13), " 14.19500 USB") << s.dump();
  waitForText(term, 2, 1, " ENTER MEMORY CHANNEL #");
  ::usleep(600'000);
  term.sendText("S");
  waitForText(term, 12, 28, "QUORVAN");

  const std::string file = contentsOf("net.str");
  std::string expected;
  for (int line = 0; line < 100; ++line) {
    expected += line == 5 ? "0, ,05,00014195000,2,0,0,01, ,Sunday  10 am\r\n" : ", ,,,,,,, ,\r\n";
  }
  EXPECT_EQ(file, expected);

  // Load it: one memory write per line, then "fr0;".
  radio.receive(1s);
  chooseMemoryFile(term, '1', "net");
  s = waitForText(term, 2, 1, " PRESS ANY KEY TO RESUME ");
  EXPECT_EQ(s.text(2, 58, 18), " net.str : CLOSED ") << s.dump();
  term.sendText("x");
  const std::string sent = radio.receive(10s, "fr0;");
  std::string writes;
  for (int line = 0; line < 100; ++line) {
    writes += line == 5 ? "MW0 050001419500020001 ;" : "MW  ;";
  }
  EXPECT_EQ(sent.substr(0, writes.size() + 4), writes + "fr0;");
  s = waitForText(term, 12, 28, "QUORVAN");
  EXPECT_EQ(s.text(12, 28, 7), "QUORVAN");
  term.sendText("q");
  term.waitFor([&](const TermScreen&) { return term.paneDead(); });
  EXPECT_TRUE(term.paneDead());
}

TEST_F(FilesOnDisk, ContactsAreLoggedAppendedToTheLogbookAndListed) {
  RadioLine radio;
  TmuxTerminal term({QUORVAN_BINARY, "--com1", radio.slavePath()}, directory.string());
  startOnCom1(term, radio, "IF00007050000     +000000000010000080;", "  7.050.00");

  term.sendKey("M-e");
  answerLine(term, 13, 1, " ENTER CALLSIGN : ", "DL1ABC");
  answerLine(term, 13, 1, " Signal Report (RST): ", "599");
  answerLine(term, 13, 1, " NOTES (60 chars max): ", "QTH home, rig ok");
  term.waitFor([](const TermScreen& t) { return t.text(13, 1, 10) == "          "; });

  term.sendKey("M-a");
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (contentsOf("logbook.lgb").empty() && std::chrono::steady_clock::now() < deadline) {
    ::usleep(50'000);
  }
  const std::string logbook = contentsOf("logbook.lgb");
  ASSERT_EQ(logbook.rfind("DL1ABC,  7.050.00,LSB,", 0), 0u) << logbook;
  EXPECT_TRUE(logbook.ends_with(",599,QTH home  rig ok\r\n")) << logbook;

  // Alt-A shows nothing, and a key typed before the program waits for the next one is thrown
  // away: Alt-D is pressed again until the listing comes.
  TermScreen s;
  for (int attempt = 0; attempt < 10 && s.text(1, 1, 25) != " LOGBOOK 200 Entries Max.";
       ++attempt) {
    term.sendKey("M-d");
    s = term.waitFor(
        [](const TermScreen& t) { return t.text(1, 1, 25) == " LOGBOOK 200 Entries Max."; }, 2s);
  }
  s = waitForText(term, 4, 70, "DL1ABC");
  EXPECT_EQ(s.text(4, 37, 8), "7.050.00") << s.dump();
  EXPECT_EQ(s.text(5, 1, 23), "NOTES: QTH home  rig ok");
  waitForText(term, 2, 20, "PRESS ANY KEY TO RETURN TO RADIO DISPLAY");
  ::usleep(600'000);  // after its two beeps, keys typed ahead are thrown away
  term.sendText("x");
  s = waitForText(term, 12, 28, "QUORVAN");
  EXPECT_EQ(s.text(12, 28, 7), "QUORVAN");
  term.sendText("q");
  term.waitFor([&](const TermScreen&) { return term.paneDead(); });
  EXPECT_TRUE(term.paneDead());
}

// A hang-up (the ssh session dropped), SIGTERM, SIGINT or a closed terminal window: the
// contacts not yet appended reach logbook.lgb before the program ends.
TEST_F(FilesOnDisk, ContactsNotYetAppendedReachTheLogbookWhenTheProgramIsEnded) {
  struct Case {
    const char* name;
    int signal;  // 0: the terminal is closed
  };
  const Case cases[] = {
      {"hang-up", SIGHUP}, {"terminate", SIGTERM}, {"interrupt", SIGINT}, {"window closed", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(directory / "logbook.lgb");
    RadioLine radio;
    TmuxTerminal term({QUORVAN_BINARY, "--com1", radio.slavePath()}, directory.string());
    startOnCom1(term, radio, "IF00014195000     +000000000020000080;", " 14.195.00");
    logContact(term, "DL1ABC", "599", "first");
    for (int attempt = 0; attempt < 10 && contentsOf("logbook.lgb").empty(); ++attempt) {
      term.sendKey("M-a");
      waitForContentsOf("logbook.lgb", 1s);
    }
    ASSERT_NE(contentsOf("logbook.lgb"), "");
    logContact(term, "G4XYZ", "57", "second");

    if (c.signal != 0) {
      const int pid = term.programPid(QUORVAN_BINARY);
      ASSERT_GT(pid, 0);
      ASSERT_EQ(::kill(pid, c.signal), 0);
      term.waitFor([&](const TermScreen&) { return term.paneDead(); });
      ASSERT_TRUE(term.paneDead()) << "the program has ended";
    } else {
      term.close();
    }
    std::string logbook = waitForContentsOf("logbook.lgb");
    for (int i = 0; i < 100 && logbook.find("G4XYZ") == std::string::npos; ++i) {
      ::usleep(50'000);
      logbook = contentsOf("logbook.lgb");
    }
    // The contact appended with Alt-A is there once, the other one after it.
    static const std::regex kTwoLines(
        "DL1ABC, 14\\.195\\.00,USB,\\d\\d-\\d\\d-\\d{4},\\d\\d:\\d\\d:\\d\\d,599,first\r\n"
        "G4XYZ, 14\\.195\\.00,USB,\\d\\d-\\d\\d-\\d{4},\\d\\d:\\d\\d:\\d\\d,57,second\r\n");
    EXPECT_TRUE(std::regex_match(logbook, kTwoLines)) << logbook;
  }
}

}  // namespace
}  // namespace quorvan::e2e
