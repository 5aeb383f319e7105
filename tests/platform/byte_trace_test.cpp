// The byte trace: the lines of a record as a user reads them, the file that never passes its
// bound and keeps the newest part, a file the trace may not write, and the radio's port traced
// on a pseudo-terminal. The file is read back by the test's own reader, as its header says.
#include "trace/byte_trace.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/failure.hpp"
#include "serial/posix_serial_port.hpp"
#include "serial/traced_serial_port.hpp"
#include "support/case_names.hpp"
#include "support/pty_pair.hpp"
#include "support/trace_reader.hpp"

namespace quorvan {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::parseTrace;
using testing_support::readWholeFile;
using testing_support::TraceFile;

// One record to be written and the exact lines it must become. Each expected string carries its
// own newline, and an empty vector means that nothing is written.
struct LinesCase {
  const char* name;
  long long ms;
  std::string party;
  TraceMark mark;
  std::string bytes;
  std::vector<std::string> lines;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// LinesCase; without it a failure would dump the object's raw bytes.
void PrintTo(const LinesCase& c, std::ostream* out) {
  *out << c.name;
}

class TraceRecordLines : public ::testing::TestWithParam<LinesCase> {};

// The whole vector is compared, so the padding, the number of lines and the cuts between them all
// count.
TEST_P(TraceRecordLines, ShowEveryByteReadably) {
  const LinesCase& c = GetParam();
  EXPECT_EQ(traceLines(std::chrono::milliseconds(c.ms), c.party, c.mark, c.bytes), c.lines);
}

// An answer of 38 bytes with five blanks inside, which must come out as blanks and not as escapes.
const std::string kIf = "IF00014195000     +000000000020000080;";

// Time is right-aligned in nine columns and the party padded to nine; a longer party pushes the
// rest along. The cut between answers: 9 + 5 + 4 + 38 = 56 bytes fit in a width of 64, a further
// 38 would not, so the second IF answer starts a new line. A newline after exactly 64 bytes stays
// on its line, while 70 bytes split into 64 and 6. The string with a zero byte needs its explicit
// length 8, or it would end at that byte.
INSTANTIATE_TEST_SUITE_P(
    Records, TraceRecordLines,
    ::testing::Values(LinesCase{"TheRadiosAnswerWithItsBlanks",
                                5,
                                "radio",
                                TraceMark::Received,
                                kIf,
                                {"        5 radio     < " + kIf + "\n"}},
                      LinesCase{"CommandsToTheRadio",
                                1234567,
                                "radio",
                                TraceMark::Sent,
                                "FL;PT;FS;IF;",
                                {"  1234567 radio     > FL;PT;FS;IF;\n"}},
                      LinesCase{"AClientsRequestsOneALine",
                                20,
                                "rigctl#2",
                                TraceMark::Received,
                                "\\chk_vfo\nf\nF 7",
                                {"       20 rigctl#2  < \\\\chk_vfo\\n\n",
                                 "       20 rigctl#2  < f\\n\n", "       20 rigctl#2  < F 7\n"}},
                      LinesCase{"BytesThatAreNoText",
                                0,
                                "rigctl#1",
                                TraceMark::Received,
                                std::string("\x00\xff\x1b[2J\r\t", 8),
                                {"        0 rigctl#1  < \\x00\\xFF\\x1B[2J\\r\\t\n"}},
                      LinesCase{"AReadOfManyAnswersIsCutBetweenAnswers",
                                7,
                                "radio",
                                TraceMark::Received,
                                "FL007009;PT06;FS0;" + kIf + kIf,
                                {"        7 radio     < FL007009;PT06;FS0;" + kIf + "\n",
                                 "        7 radio     < " + kIf + "\n"}},
                      LinesCase{"ALongLineWithoutAnswersIsCutAtTheWidth",
                                7,
                                "rigctl#1",
                                TraceMark::Sent,
                                std::string(64, 'x') + "\n" + std::string(70, 'y'),
                                {"        7 rigctl#1  > " + std::string(64, 'x') + "\\n\n",
                                 "        7 rigctl#1  > " + std::string(64, 'y') + "\n",
                                 "        7 rigctl#1  > yyyyyy\n"}},
                      LinesCase{"ANoteOnAClientWithALongName",
                                3,
                                "flrig-xmlrpc#12",
                                TraceMark::Note,
                                "connected",
                                {"        3 flrig-xmlrpc#12 * connected\n"}},
                      LinesCase{"NoBytesNoLines", 3, "radio", TraceMark::Received, "", {}}),
    testing_support::CaseNameFromPrint());

// A clock the test moves.
struct TestClock {
  std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
  std::function<std::chrono::steady_clock::time_point()> function() {
    // The lambda holds the address of this clock, so the clock must outlive the trace that uses it
    // and must not be copied or moved in between.
    return [this] { return now; };
  }
};

// The process id in the folder's name keeps test processes running side by side apart.
class TraceFileTest : public ::testing::Test {
 protected:
  TraceFileTest() {
    directory = fs::temp_directory_path() / ("quorvan-trace-" + std::to_string(::getpid()));
    // A killed run with the same process id may have left its files here.
    fs::remove_all(directory);
    fs::create_directories(directory);
    path = (directory / "trace.txt").string();
  }
  ~TraceFileTest() override { fs::remove_all(directory); }

  fs::path directory;
  std::string path;
  TestClock clock;
};

TEST_F(TraceFileTest, BeginsWithItsHeaderInPlaceOfAnOldFile) {
  // The temporary stream closes at the end of this statement, so the old text is on disk before
  // the trace opens the path.
  std::ofstream(path) << "an old trace\n";
  ByteTrace trace(path, 64, "9.9.9", clock.function());
  // Times count from the trace's construction, so this step must come after it for the line to
  // read 42.
  clock.now += 42ms;
  trace.record("radio", TraceMark::Sent, "IF;");
  // The trace is still open here, so a record has to be in the file by the time record() returns.
  const TraceFile file = parseTrace(readWholeFile(path));
  ASSERT_EQ(file.header.size(), 5u);
  EXPECT_TRUE(file.header[0].starts_with("# QUORVAN 9.9.9 byte trace, begun ")) << file.header[0];
  EXPECT_TRUE(file.header[0].ends_with(" UTC")) << file.header[0];
  EXPECT_EQ(file.header[4],
            "# At most 64 KiB: when full, the older half is dropped and the newest part kept.");
  ASSERT_EQ(file.lines.size(), 1u);
  EXPECT_EQ(file.lines[0].ms, 42);
  EXPECT_EQ(file.lines[0].party, "radio");
  EXPECT_EQ(file.lines[0].mark, '>');
  EXPECT_EQ(file.lines[0].bytes, "IF;");
  EXPECT_TRUE(file.malformed.empty());
}

// Records of the radio and two clients, far more than the bound holds: after every record the
// file is within the bound, and what it holds of each party is the newest part of what that
// party's bytes were, whole lines only.
TEST_F(TraceFileTest, NeverPassesItsBoundAndKeepsTheNewestPart) {
  constexpr std::size_t kLimitKib = ByteTrace::kSmallestLimitKib;
  ByteTrace trace(path, kLimitKib, "9.9.9", clock.function());
  // All bytes ever recorded, by party and direction, to hold against what the file still has.
  std::map<std::pair<std::string, char>, std::string> streams;
  const auto record = [&](const std::string& party, TraceMark mark, const std::string& bytes) {
    trace.record(party, mark, bytes);
    // The mark's value must be the character shown in the line, because the same key is later
    // given to file.stream().
    streams[{party, static_cast<char>(mark)}] += bytes;
  };
  std::uintmax_t largest = 0;
  // A round writes lines of 35, 61, 26 and 32 bytes, 154 in all, so 3000 rounds make about 450
  // KiB.
  for (int i = 0; i < 3000; ++i) {
    clock.now += 7ms;
    // From 7000000 to 7029990 the number has seven digits, so one zero pads it to eight. More than
    // eight digits would make the unsigned subtraction below wrap.
    const std::string hz = std::to_string(7000000 + i * 10);
    record("radio", TraceMark::Sent, "FL;PT;FS;IF;");
    record("radio", TraceMark::Received,
           "IF000" + std::string(8 - hz.size(), '0') + hz + "     +000000000020000080;");
    record("rigctl#" + std::to_string(1 + i % 2), TraceMark::Received, "f\n");
    record("rigctl#" + std::to_string(1 + i % 2), TraceMark::Sent, hz + "\n");
    const std::uintmax_t size = fs::file_size(path);
    ASSERT_LE(size, kLimitKib * 1024) << "after record " << i;
    largest = std::max(largest, size);
  }
  // The size is read once a round, so the last reading before a drop should lie within 154 bytes
  // of the bound. A trace that dropped lines much too early would fail here.
  EXPECT_GT(largest, kLimitKib * 1024 - 200) << "it fills up to its bound";
  const TraceFile file = parseTrace(readWholeFile(path));
  EXPECT_TRUE(file.malformed.empty()) << file.malformed.front();
  ASSERT_EQ(file.header.size(), 5u);
  // One note is expected however often lines were dropped, so earlier notes must not pile up.
  ASSERT_EQ(file.notes("trace"),
            std::vector<std::string>{"older lines dropped to keep the trace within its bound"});
  for (const auto& [key, stream] : streams) {
    const std::string kept = file.stream(key.first, key.second);
    // An empty string is the end of every string, so the check below would mean nothing without
    // this one.
    EXPECT_GT(kept.size(), stream.size() / 100) << key.first << key.second;
    // A gap in the middle or a lost last record would break the match with the end of the stream.
    EXPECT_TRUE(stream.ends_with(kept))
        << key.first << " " << key.second << ": not its newest part";
  }
  // The last round has i = 2999, which is odd, so 1 + 2999 % 2 gives client 2.
  EXPECT_EQ(file.lines.back().party, "rigctl#2");
  EXPECT_EQ(file.lines.back().bytes, std::to_string(7000000 + 2999 * 10) + "\n");
  EXPECT_EQ(file.lines.back().ms, 3000 * 7);
}

TEST_F(TraceFileTest, AFileThatCannotBeWrittenIsToldAtOnce) {
  struct Refusal {
    std::string path;
    std::string reason;
  };
  // /dev/null opens for writing without an error, so only a check of the file's kind can refuse
  // it; the second path fails in the opening itself.
  const Refusal refusals[] = {
      {"/dev/null", "cannot write the trace /dev/null: not a plain file"},
      {(directory / "no-such-folder" / "trace.txt").string(),
       "cannot write the trace " + (directory / "no-such-folder" / "trace.txt").string() +
           ": No such file or directory"},
  };
  for (const Refusal& refusal : refusals) {
    try {
      ByteTrace trace(refusal.path, 64, "9.9.9");
      ADD_FAILURE() << refusal.path << " was taken";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), refusal.reason);
    }
  }
}

// A disk that fills up: the file may not grow past a few hundred bytes (in a child process,
// whose file size limit stands for the full disk). The trace stops with the reason and takes
// no more; the program around it goes on.
TEST_F(TraceFileTest, StopsWithTheReasonWhenTheDiskTakesNoMore) {
  // The child's memory is its own after the fork, so its stop reason comes back through this pipe.
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    // By default this signal would kill the child at the limit; ignored, the write fails with an
    // error the trace can report.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{600, 600};
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::string outcome;
    {
      ByteTrace trace(path, 64, "9.9.9");
      // A hundred lines of 32 bytes make 3200, well past the limit of 600.
      for (int i = 0; i < 100; ++i) trace.record("radio", TraceMark::Received, "FL007009;");
      outcome = trace.stopReason();
    }
    // The child leaves by _exit straight after this, so it neither returns into googletest nor
    // removes the folder the parent still has to read.
    [[maybe_unused]] auto n = ::write(report[1], outcome.data(), outcome.size());
    ::_exit(0);
  }
  ::close(report[1]);
  std::string outcome;
  char buffer[256];
  // The read returns 0 only when every writing end is closed, which is why the parent closes its
  // own copy first; otherwise this loop would wait forever.
  for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) outcome.append(buffer, n);
  ::close(report[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(outcome, "writing: File too large");
  const TraceFile file = parseTrace(readWholeFile(path));
  EXPECT_LE(fs::file_size(path), 600u);
  EXPECT_FALSE(file.lines.empty()) << "what went in before the disk was full stays";
  // The message is built only on failure, when the list has a first element to show.
  EXPECT_TRUE(file.malformed.empty()) << "no line is cut: " << file.malformed.front();
}

TEST_F(TraceFileTest, TheRadiosPortTracesBothWaysWithItsOpeningsAndItsFailureOnce) {
  testing_support::PtyPair pty;
  ByteTrace trace(path, 64, "9.9.9", clock.function());
  // COM1 is the pseudo-terminal and COM2 a path that does not exist, so one port object shows both
  // a failed and a good opening.
  const SerialSettings settings{pty.slavePath(), (directory / "none").string(), Handshake::RtsCts};
  PosixSerialPort device(settings);
  TracedSerialPort port(device, TraceTap(&trace, "radio"), settings);

  EXPECT_THROW(port.open(2), Failure);
  port.open(1);
  port.write("FL;PT;FS;IF;");
  EXPECT_EQ(pty.readFromSlave(12), "FL;PT;FS;IF;");
  pty.writeToSlave("FL007009;PT06;");
  std::string read;
  // The bytes may arrive in pieces, so the loop gathers until all 14 are there, giving up after
  // 200 waits of at most 50 ms.
  for (int tries = 0; tries < 200 && read.size() < 14; ++tries) {
    waitForPortInput(port, 50ms);
    if (const std::size_t n = port.waiting(); n > 0) read += port.read(n);
  }
  EXPECT_EQ(read, "FL007009;PT06;");
  pty.closeMaster();
  // Each call throws, yet the notes below hold the failure once.
  for (int i = 0; i < 3; ++i) EXPECT_THROW(port.waiting(), Failure);
  port.close();

  const TraceFile file = parseTrace(readWholeFile(path));
  // The stream joins the bytes of all matching lines, so it does not matter how the reads were
  // split.
  EXPECT_EQ(file.stream("radio", '>'), "FL;PT;FS;IF;");
  EXPECT_EQ(file.stream("radio", '<'), "FL007009;PT06;");
  const std::string none = (directory / "none").string();
  EXPECT_EQ(file.notes("radio"),
            (std::vector<std::string>{
                "COM2 (" + none + ") did not open: " + none + ": No such file or directory",
                "opened COM1 (" + pty.slavePath() + ")",
                "the link failed: " + pty.slavePath() +
                    ": the device hung up (it was unplugged, or the program at its other end "
                    "ended)",
                "closed"}));
}

}  // namespace
}  // namespace quorvan
