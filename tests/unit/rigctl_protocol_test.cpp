// The rigctl protocol without sockets: lines, requests, the forms of the answers, the
// capability block a NET rigctl client reads, and what each request does with the radio view.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "hub/radio_view.hpp"
#include "rigctl/rigctl_capabilities.hpp"
#include "rigctl/rigctl_commands.hpp"
#include "rigctl/rigctl_handlers.hpp"
#include "rigctl/rigctl_lines.hpp"
#include "rigctl/rigctl_reply.hpp"
#include "support/radio_texts.hpp"

namespace quorvan::share {
namespace {

// Takes lines until the framer has no complete one to give. A line still without its end stays in
// the framer for a later call. An overlong line is shown by a marker, so that a test can check its
// place among the others.
std::vector<std::string> linesOf(LineFramer& framer) {
  std::vector<std::string> lines;
  while (auto line = framer.next()) lines.push_back(line->overlong ? "<overlong>" : line->text);
  return lines;
}

TEST(RigctlLines, LinesEndAtLineFeedsWithOrWithoutCarriageReturnsAndMayArriveInPieces) {
  LineFramer framer;
  // Two lines are complete here, and "\get_" is the start of a third. It must wait through the
  // next piece too, until the line feed arrives, and then come out joined as "\get_powerstat".
  framer.add("f\r\nm\n\\get_");
  EXPECT_EQ(linesOf(framer), (std::vector<std::string>{"f", "m"}));
  framer.add("powerstat");
  EXPECT_EQ(linesOf(framer), std::vector<std::string>{});
  framer.add("\n");
  EXPECT_EQ(linesOf(framer), std::vector<std::string>{"\\get_powerstat"});
  EXPECT_EQ(framer.backlog(), 0u);
}

TEST(RigctlLines, ACarriageReturnAloneEndsALineAsRigctldTakesIt) {
  LineFramer framer;
  // The second carriage return is the last character received, and its line must still come out at
  // once. Waiting to see whether a line feed follows would leave such a client without an answer.
  framer.add("f\rm\r");
  EXPECT_EQ(linesOf(framer), (std::vector<std::string>{"f", "m"}));
  framer.add("v\r");  // its LF, if any, comes in the next piece
  // The line feed at the start of this piece belongs to the carriage return that ended "v". It
  // must not count as the end of an empty line, so the result is "v" and "t" with nothing between
  // them.
  framer.add("\nt\n");
  EXPECT_EQ(linesOf(framer), (std::vector<std::string>{"v", "t"}));
  EXPECT_EQ(framer.backlog(), 0u);
}

TEST(RigctlLines, WhatAClientSentLastIsALineWhenItSendsNoMore) {
  LineFramer framer;
  framer.add("F 7100000\nf");
  EXPECT_EQ(linesOf(framer), std::vector<std::string>{"F 7100000"});
  // Before this call "f" is just an unfinished line and is held back. The end of the input takes
  // the place of its line end, so the last request of a client that closes without one is still
  // served.
  framer.endOfInput();
  EXPECT_EQ(linesOf(framer), std::vector<std::string>{"f"});
}

TEST(RigctlLines, AnOverlongLineIsReportedOnceAndTheRestOfItIsDropped) {
  LineFramer framer;
  // One character over the bound is the shortest line that must be reported. Below, the doubled
  // text is twice that length and still gives a single report, and the lines "f" and "v" after the
  // overlong ones must come through whole.
  const std::string longLine(LineFramer::kMaxLine + 1, 'F');
  framer.add(longLine + "\nf\n" + longLine + longLine + "\nv\n");
  EXPECT_EQ(linesOf(framer), (std::vector<std::string>{"<overlong>", "f", "<overlong>", "v"}));
}

TEST(RigctlLines, AClientThatNeverEndsItsLineHoldsNoMoreThanOneLine) {
  LineFramer framer;
  for (int i = 0; i < 1000; ++i) framer.add(std::string(1000, 'x'));
  // A million characters have arrived without a line end. One character beyond the bound is enough
  // to know that the line is overlong, so the framer has no need to hold more than that, however
  // much a client sends.
  EXPECT_LE(framer.backlog(), LineFramer::kMaxLine + 1);
  framer.add("\nf\n");
  EXPECT_EQ(linesOf(framer), (std::vector<std::string>{"<overlong>", "f"}));
}

TEST(RigctlLines, ALineOfExactlyTheBoundIsKept) {
  LineFramer framer;
  // Together with the overlong test this fixes the edge: kMaxLine characters, not counting the
  // line end, are still a line, and kMaxLine + 1 are not.
  framer.add(std::string(LineFramer::kMaxLine, 'x') + "\n");
  const auto lines = linesOf(framer);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].size(), LineFramer::kMaxLine);
}

// A line and what parsing must make of it. The name is the command's long name even when the line
// has the short one, so "f" gives get_freq. An unknown command keeps the word that was sent,
// without a leading backslash, and a line that is not text gives an empty name.
struct ParseCase {
  std::string caseName;
  std::string line;
  LineFault fault;
  std::string name;
  std::vector<std::string> args;
  bool extended;
  char separator;
};

// GoogleTest finds this by the type of its argument and prints the case name in place of the
// parameter's raw bytes. The PrintTo functions further down serve their own case types in the same
// way.
void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << c.caseName;
}

class RigctlParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RigctlParse, ReadsTheStyleTheCommandAndItsArguments) {
  const ParseCase& c = GetParam();
  Request request;
  // parseRequest returns true for a faulty line as well: the return value tells that there is a
  // request to answer, and request.fault tells what is wrong with it. The fields are checked even
  // then, because an extended reply to a faulty request still needs its name, arguments and style.
  ASSERT_TRUE(parseRequest(c.line, request));
  EXPECT_EQ(request.fault, c.fault);
  EXPECT_EQ(request.name, c.name);
  EXPECT_EQ(request.args, c.args);
  EXPECT_EQ(request.style.extended, c.extended);
  EXPECT_EQ(request.style.separator, c.separator);
}

// The prefix sets the style: "+" asks for the extended form with line ends, while ";", "|" and ","
// ask for it with that character as the separator. A command is looked up as a whole word, so "X1"
// is unknown and is not X with the argument 1. A backslash calls for the long name, which makes
// "\f" unknown too. BinaryBytes gives its length of 3, so that its control bytes are taken by
// count.
INSTANTIATE_TEST_SUITE_P(
    Lines, RigctlParse,
    ::testing::Values(
        ParseCase{"ShortRead", "f", LineFault::None, "get_freq", {}, false, '\n'},
        ParseCase{"ShortSet", "F 14250000", LineFault::None, "set_freq", {"14250000"}, false, '\n'},
        ParseCase{"LongName",
                  "\\set_mode USB 2400",
                  LineFault::None,
                  "set_mode",
                  {"USB", "2400"},
                  false,
                  '\n'},
        ParseCase{"ExtendedPlus", "+f", LineFault::None, "get_freq", {}, true, '\n'},
        ParseCase{"ExtendedSemicolon", ";\\get_mode", LineFault::None, "get_mode", {}, true, ';'},
        ParseCase{"ExtendedBar", "|M USB 0", LineFault::None, "set_mode", {"USB", "0"}, true, '|'},
        ParseCase{"ExtendedComma", ",v", LineFault::None, "get_vfo", {}, true, ','},
        ParseCase{"PrefixStandingApart", "+ v", LineFault::None, "get_vfo", {}, true, '\n'},
        ParseCase{"TabsAndSpaces",
                  "  \tl\t STRENGTH ",
                  LineFault::None,
                  "get_level",
                  {"STRENGTH"},
                  false,
                  '\n'},
        ParseCase{"ModeWithoutPassband", "M CW", LineFault::None, "set_mode", {"CW"}, false, '\n'},
        ParseCase{"Quit", "q", LineFault::None, "quit", {}, false, '\n'},
        ParseCase{"Handshake", "\\chk_vfo", LineFault::None, "chk_vfo", {}, false, '\n'},
        ParseCase{"UnknownLetter", "X1", LineFault::UnknownCommand, "X1", {}, false, '\n'},
        ParseCase{"UnknownLongName",
                  "+\\warp_drive 9",
                  LineFault::UnknownCommand,
                  "warp_drive",
                  {"9"},
                  true,
                  '\n'},
        ParseCase{"ShortNameWrittenLong", "\\f", LineFault::UnknownCommand, "f", {}, false, '\n'},
        ParseCase{"AListingAsksWhatTheRadioOffers",
                  "M ?",
                  LineFault::None,
                  "set_mode",
                  {"?"},
                  false,
                  '\n'},
        // Only the commands with a listing take "?" in place of their arguments.
        ParseCase{"AQuestionMarkWhereNothingIsListedIsAnArgumentTooMany",
                  "f ?",
                  LineFault::WrongArguments,
                  "get_freq",
                  {"?"},
                  false,
                  '\n'},
        ParseCase{"AQuitWithAQuestionMarkIsNoQuit",
                  "q ?",
                  LineFault::WrongArguments,
                  "quit",
                  {"?"},
                  false,
                  '\n'},
        ParseCase{"MissingArgument", "F", LineFault::WrongArguments, "set_freq", {}, false, '\n'},
        ParseCase{"ExtraArgument",
                  "f VFOA",
                  LineFault::WrongArguments,
                  "get_freq",
                  {"VFOA"},
                  false,
                  '\n'},
        ParseCase{
            "BinaryBytes", std::string("f\x01\x02", 3), LineFault::NotText, "", {}, false, '\n'},
        ParseCase{"EscapeSequence", "\x1b[A", LineFault::NotText, "", {}, false, '\n'},
        ParseCase{"HighBytes", "F \xc3\xa9", LineFault::NotText, "", {}, false, '\n'}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return info.param.caseName; });

// rigctld's VFO mode: every command that acts on a VFO names it first.
TEST(RigctlParse, InVfoModeTheFirstArgumentOfAVfoCommandIsItsVfo) {
  Request request;
  // The true argument turns VFO mode on. VFOB is taken off the front into request.vfo, which
  // leaves the frequency as the one argument, just as the line without a VFO would have it.
  ASSERT_TRUE(parseRequest("F VFOB 7050000", true, request));
  EXPECT_EQ(request.fault, LineFault::None);
  EXPECT_EQ(request.vfo, "VFOB");
  EXPECT_EQ(request.args, std::vector<std::string>{"7050000"});
  // A command that does not take a VFO has no argument to give up, so its vfo becomes currVFO. The
  // line "f" below does act on a VFO, and without one it is short of an argument.
  ASSERT_TRUE(parseRequest("v", true, request));
  EXPECT_EQ(request.fault, LineFault::None) << "v names no VFO";
  EXPECT_EQ(request.vfo, "currVFO");
  ASSERT_TRUE(parseRequest("f", true, request));
  EXPECT_EQ(request.fault, LineFault::WrongArguments) << "the VFO is missing";
}

TEST(RigctlReplyForms, InVfoModeTheExtendedHeaderNamesTheVfoAsRigctldWritesIt) {
  Request request;
  // In the header the VFO is joined to the arguments by a colon, giving "VFOB:7050000". With no
  // arguments, as for get_vfo below, currVFO stands alone without the colon.
  ASSERT_TRUE(parseRequest("+F VFOB 7050000", true, request));
  EXPECT_EQ(formatReply(request, Reply{}), "set_freq: VFOB:7050000\nRPRT 0\n");
  ASSERT_TRUE(parseRequest("+v", true, request));
  Reply vfo;
  vfo.values = {"VFOA"};
  EXPECT_EQ(formatReply(request, vfo), "get_vfo: currVFO\nVFO: VFOA\nRPRT 0\n");
  // Here VFOB is the command's own argument and not the VFO taken off the front, so the header has
  // currVFO first and then the argument after a space instead of a colon.
  ASSERT_TRUE(parseRequest("+\\get_vfo_info VFOB", true, request));
  EXPECT_EQ(formatReply(request, Reply{}), "get_vfo_info: currVFO VFOB\nRPRT 0\n");
  // A command there is no such one of stands for the VFO in use too.
  ASSERT_TRUE(parseRequest("+\\warp_drive 9", true, request));
  Reply unknown;
  unknown.code = RigCode::NotImplemented;
  EXPECT_EQ(formatReply(request, unknown), "warp_drive: currVFO:9\nRPRT -4\n");
}

TEST(RigctlParse, ABlankLineIsNoRequest) {
  Request request;
  // False means that there is nothing to answer, not even with an error. A line of spaces and tabs
  // counts as blank in the same way as an empty one.
  EXPECT_FALSE(parseRequest("", request));
  EXPECT_FALSE(parseRequest("  \t ", request));
}

struct ReplyCase {
  std::string caseName;
  std::string line;
  Reply reply;
  std::string expected;
};

// This and the two helpers after it each fill one part of a Reply and leave the rest at its
// defaults. A default Reply is a success without values, which a plain set shows as "RPRT 0".
Reply values(std::vector<std::string> v) {
  Reply r;
  r.values = std::move(v);
  return r;
}
Reply block(std::string text) {
  Reply r;
  r.block = std::move(text);
  return r;
}
Reply code(RigCode c) {
  Reply r;
  r.code = c;
  return r;
}

void PrintTo(const ReplyCase& c, std::ostream* os) {
  *os << c.caseName;
}

class RigctlReplyForms : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(RigctlReplyForms, AnswersInTheFormTheRequestAskedFor) {
  const ReplyCase& c = GetParam();
  Request request;
  ASSERT_TRUE(parseRequest(c.line, request));
  // The same Reply takes its form from the request. Plainly, a read that succeeds gives its values
  // alone, while a set or a failure gives the RPRT line. In the extended form a header with the
  // command's long name comes first and an RPRT line last, with chk_vfo and an accepted quit as
  // the exceptions in the table.
  EXPECT_EQ(formatReply(request, c.reply), c.expected);
}

// With a separator other than the line end, that character stands after the header and after each
// value, and the RPRT line still ends with a line feed. So ";f" gives "get_freq:;Frequency:
// 14250000;RPRT 0". Levels and functions put their argument in the header and give the value
// without a label.
INSTANTIATE_TEST_SUITE_P(
    Forms, RigctlReplyForms,
    ::testing::Values(
        ReplyCase{"PlainRead", "f", values({"14250000"}), "14250000\n"},
        ReplyCase{"PlainReadOfTwoValues", "m", values({"USB", "2700"}), "USB\n2700\n"},
        ReplyCase{"PlainSet", "F 7050000", Reply{}, "RPRT 0\n"},
        ReplyCase{"PlainFailure", "t", code(RigCode::TimedOut), "RPRT -5\n"},
        ReplyCase{"ExtendedRead", "+f", values({"14250000"}),
                  "get_freq:\nFrequency: 14250000\nRPRT 0\n"},
        ReplyCase{"ExtendedReadOfTwoValues", "+\\get_mode", values({"USB", "2700"}),
                  "get_mode:\nMode: USB\nPassband: 2700\nRPRT 0\n"},
        ReplyCase{"ExtendedSetEchoesItsArguments", "+M USB 2400", Reply{},
                  "set_mode: USB 2400\nRPRT 0\n"},
        ReplyCase{"ExtendedFailure", "+t", code(RigCode::NotAvailable), "get_ptt:\nRPRT -11\n"},
        ReplyCase{"SemicolonSeparated", ";f", values({"14250000"}),
                  "get_freq:;Frequency: 14250000;RPRT 0\n"},
        ReplyCase{"BarSeparatedSet", "|M USB 2400", Reply{}, "set_mode: USB 2400|RPRT 0\n"},
        ReplyCase{"CommaSeparatedSplit", ",s", values({"1", "VFOB"}),
                  "get_split_vfo:,Split: 1,TX VFO: VFOB,RPRT 0\n"},
        ReplyCase{"ExtendedLevelNamesItsArgumentAndGivesTheValueBare", "+l STRENGTH",
                  values({"-6"}), "get_level: STRENGTH\n-6\nRPRT 0\n"},
        ReplyCase{"ExtendedFunctionValueBare", "+u LOCK", values({"1"}),
                  "get_func: LOCK\n1\nRPRT 0\n"},
        ReplyCase{"VfoCheckExtendedHasNoHeaderNorRprt", "+\\chk_vfo", values({"0"}), "ChkVFO: 0\n"},
        ReplyCase{"ExtendedUnknownCommand", "+\\warp_drive", code(RigCode::NotImplemented),
                  "warp_drive:\nRPRT -4\n"},
        // With a separator other than a line end, rigctld still ends a block, and the values
        // it writes with a line end of their own, by a line end (rigctld 4.7.2, live).
        ReplyCase{"SemicolonAfterABlock", ";\\dump_state", block("1\n2003\ndone"),
                  "dump_state:;1\n2003\ndone\nRPRT 0\n"},
        ReplyCase{"SemicolonAfterAListing", ";M ?", block("AM CW USB"),
                  "set_mode: ?;AM CW USB\nRPRT 0\n"},
        ReplyCase{"SemicolonAfterTheLockMode", ";\\get_lock_mode", values({"0"}),
                  "get_lock_mode:;Locked: 0\nRPRT 0\n"},
        ReplyCase{"SemicolonAfterTheVfoList", ";\\get_vfo_list", values({"VFOA VFOB MEM "}),
                  "get_vfo_list:;VFOs: VFOA VFOB MEM \nRPRT 0\n"},
        ReplyCase{"TheModesBlockIsLabelledWhenExtended", "+\\get_modes", block("AM CW"),
                  "get_modes:\nModes: AM CW\nRPRT 0\n"},
        ReplyCase{"TheModesBlockIsBarePlainly", "\\get_modes", block("AM CW"), "AM CW\n"},
        ReplyCase{"QuitIsAcknowledgedPlainly", "+q", Reply{}, "RPRT 0\n"},
        ReplyCase{"ARefusedQuitIsAnsweredInTheClientsForm", "+q now",
                  code(RigCode::InvalidArgument), "quit: now\nRPRT -1\n"}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return info.param.caseName; });

// Reads the capability block the way Hamlib's NET rigctl client does: fixed lines, lists that
// end with a line of zeros, then setting=value lines up to "done".
TEST(RigctlCapabilities, TheDumpStateBlockReadsAsANetRigctlClientReadsIt) {
  // The block comes without its last line end, which formatReply adds when it sends a block. Here
  // the test adds it, so that the text is read as the client would receive it.
  std::istringstream in(dumpStateText() + "\n");
  std::string line;
  std::vector<std::string> fixed;
  // The count is tested before getline, so the loop stops without taking a fourth line. That line
  // belongs to the first list, and the parts of the block must be read strictly in turn.
  for (int i = 0; i < 3 && std::getline(in, line); ++i) fixed.push_back(line);
  EXPECT_EQ(fixed, (std::vector<std::string>{"1", "2003", "1"}));

  // Reads one list and its end line from the shared stream, so the calls below must keep the order
  // of the block. The rows are checked for their number of fields, because the client reads a
  // fixed number from each.
  const auto readList = [&](int fields, const std::string& end) {
    std::vector<std::string> rows;
    while (std::getline(in, line) && line != end) {
      std::istringstream row(line);
      std::vector<std::string> parts;
      for (std::string p; row >> p;) parts.push_back(p);
      EXPECT_EQ(static_cast<int>(parts.size()), fields) << line;
      rows.push_back(line);
    }
    // The loop also stops when the text runs out. This tells a list that was closed by its end
    // line from one that was cut short.
    EXPECT_EQ(line, end);
    return rows;
  };
  const auto receive = readList(7, "0 0 0 0 0 0 0");
  ASSERT_EQ(receive.size(), 1u);
  EXPECT_EQ(receive[0], "500000.000000 30000000.000000 0x1bf -1 -1 0x10000003 0x0");
  const auto transmit = readList(7, "0 0 0 0 0 0 0");
  EXPECT_EQ(transmit.size(), 18u);
  // The mode mask is 0x1be here and 0x1bf in the receive row above. They differ in the lowest bit,
  // which is AM in Hamlib's numbering, so this row covers the other modes.
  EXPECT_EQ(transmit[4], "14000000.000000 14350000.000000 0x1be 5000 100000 0x10000003 0x0");
  EXPECT_EQ(readList(2, "0 0"), (std::vector<std::string>{"0x1bf 1", "0x1bf 10"}));
  // Filters are rows of a mode mask and a width. 0x20 is Hamlib's bit for FM, and 12000 is the
  // passband that a plain read gives in FM with FL002002 selected.
  EXPECT_EQ(readList(2, "0 0").front(), "0x20 12000");

  std::vector<std::string> scalars;
  // These lines have no end marker and are taken by count. Two of the twelve are empty and still
  // count: a client reading by position would take each later value for its neighbour if one were
  // left out.
  for (int i = 0; i < 12 && std::getline(in, line); ++i) scalars.push_back(line);
  // The last six values are masks, in pairs of read and set: functions, then levels, then a pair
  // that is zero here. The function masks are equal because the same functions can be read and
  // set. The level masks differ, as most of these levels can be read but not set.
  EXPECT_EQ(scalars,
            (std::vector<std::string>{"9990", "9990", "0", "0", "", "", "0x81010410", "0x81010410",
                                      "0x74101800", "0x100800", "0x0", "0x0"}));
  std::vector<std::string> settings;
  while (std::getline(in, line) && line != "done") settings.push_back(line);
  // Shows that the loop ended at "done" and not because the text ran out, which would leave the
  // client waiting for more lines.
  EXPECT_EQ(line, "done");
  for (const std::string& s : settings) EXPECT_NE(s.find('='), std::string::npos) << s;
  EXPECT_NE(std::find(settings.begin(), settings.end(), "ptt_type=0x1"), settings.end());
  EXPECT_NE(std::find(settings.begin(), settings.end(), "timeout=2000"), settings.end());
  EXPECT_NE(std::find(settings.begin(), settings.end(), "vfo_ops=0x60"), settings.end());
  // Nothing may follow "done". The client stops reading there and would take a further line for
  // the start of its next answer.
  EXPECT_FALSE(std::getline(in, line));
}

// --- what requests do with the radio view -------------------------------------------------

const Clock::time_point kNow{std::chrono::seconds(100)};

// The view tests hand their answers to readAnswer directly instead of character by character
// through the receive side, so the IF text is first brought into the form that readAnswer gets
// there.
std::string stored(const testing::IfFields& fields) {
  return testing::storedForm(testing::ifAnswer(fields));
}

// A request, the state it meets and its outcome. The outcome is an answer now, or a fact that the
// radio must be asked for first. In the second case expectedReply is not compared, but
// expectedCommand still is: reading the other VFO's mode both needs the status and writes commands
// that bring it.
struct ViewCase {
  std::string caseName;
  testing::IfFields radio;
  std::vector<std::string> otherAnswers;  // heard after the IF report
  std::string line;
  std::string expectedReply;        // when answered now
  std::string expectedCommand;      // a set's CAT text
  std::optional<Fact> expectedAsk;  // when the radio must be asked
};

void PrintTo(const ViewCase& c, std::ostream* os) {
  *os << c.caseName;
}

class RigctlRequests : public ::testing::TestWithParam<ViewCase> {};

// The radio answers as it does to the queries written for each fact: the filters before the
// IF report, the others on their own.
void answered(RadioView& view, const std::string& answer) {
  // The first two letters of an answer are also its query, except that MR needs a part and a
  // channel after them. The query must be written before the answer is heard: an answer that no
  // query explains would not count as known for the request that follows.
  const std::string head = answer.substr(0, 2);
  view.written(head == "MR" ? "MR0 00;" : head + ";", kNow);
  view.hear(readAnswer(answer), kNow);
}

// The usual starting point: filters 007009, which is a passband of 500 Hz, then the IF report,
// then the other answers. The filter answer has to come before the IF report, because the view
// dates that report by the answer before it. With default fields the radio is on VFO A at 14195000
// Hz in USB.
RadioView viewOf(const testing::IfFields& radio, const std::vector<std::string>& others) {
  RadioView view;
  view.written("FL;IF;", kNow);
  view.hear(readAnswer("FL007009"), kNow);
  view.hear(readAnswer(stored(radio)), kNow);
  for (const std::string& a : others) answered(view, a);
  return view;
}

const HubState kUnlocked;

TEST_P(RigctlRequests, AreAnsweredFromTheViewOrBecomeTheRadiosCommands) {
  const ViewCase& c = GetParam();
  const RadioView view = viewOf(c.radio, c.otherAnswers);
  Request request;
  ASSERT_TRUE(parseRequest(c.line, request));
  // The current epoch is passed as the moment of the request, so a report counts only if no
  // command that may have changed the radio was written since. The handler returns its command as
  // text and leaves the const view alone; writing the text to the radio is the caller's part.
  const Outcome outcome = handleRequest(request, Sight{view, view.epoch(), kNow, kUnlocked});
  // Of the facts needed, the first is the one compared. An empty list means that the request could
  // be settled from the view.
  const std::optional<Fact> asked =
      outcome.needs.empty() ? std::nullopt : std::optional<Fact>(outcome.needs.front());
  EXPECT_EQ(asked, c.expectedAsk);
  EXPECT_EQ(outcome.radioCommand, c.expectedCommand);
  if (!c.expectedAsk) {
    EXPECT_EQ(formatReply(request, outcome.reply), c.expectedReply);
  }
}

// Gives the default report with a few fields changed; a lambda without captures converts to the
// function pointer. The starting offset decides how RIT and XIT are set. From +20 to -10 is three
// steps of ten hertz down, but clearing and one step is two commands, so RC;RD; is expected. From
// +50, a request for 24 is rounded to 20; three steps down and clearing with two steps up are
// equally many commands, and the steps are taken.
testing::IfFields radioWith(void (*change)(testing::IfFields&)) {
  testing::IfFields f;
  change(f);
  return f;
}

// A mode set picks the narrowest filters that are at least as wide as asked. 2400 gives FL007007
// for 2700 Hz, 250 gives FL010009 for 270 Hz, and 20000, wider than any, gives the widest pair,
// FL002002. A width of 0 means the usual one of the mode, and -1 leaves the filters alone, so no
// FL is written. The split mode sets select the other VFO, set its mode, ask for its report and
// then restore reception and split.
INSTANTIATE_TEST_SUITE_P(
    Requests, RigctlRequests,
    ::testing::Values(
        ViewCase{"FrequencyOfTheVfoInUse", {}, {}, "f", "14195000\n", "", std::nullopt},
        ViewCase{"ModeWithThePassbandOfTheFilters",
                 {},
                 {"FL007009"},
                 "m",
                 "USB\n500\n",
                 "",
                 std::nullopt},
        ViewCase{"ModeWithTheWideFilters",
                 radioWith([](testing::IfFields& f) { f.mode = '4'; }),
                 {"FL002002"},
                 "m",
                 "FM\n12000\n",
                 "",
                 std::nullopt},
        ViewCase{"FskIsRtty",
                 radioWith([](testing::IfFields& f) { f.mode = '6'; }),
                 {"FL010009"},
                 "+m",
                 "get_mode:\nMode: RTTY\nPassband: 270\nRPRT 0\n",
                 "",
                 std::nullopt},
        ViewCase{"TuneHasNoHamlibMode",
                 radioWith([](testing::IfFields& f) { f.mode = '8'; }),
                 {},
                 "m",
                 "None\n500\n",
                 "",
                 std::nullopt},
        ViewCase{"VfoB",
                 radioWith([](testing::IfFields& f) { f.function = '1'; }),
                 {},
                 "v",
                 "VFOB\n",
                 "",
                 std::nullopt},
        ViewCase{"MemoryChannelAndItsNumber",
                 radioWith([](testing::IfFields& f) {
                   // Function '2' is a memory channel. The channel number is part of the IF
                   // report, so the read is answered without asking the radio.
                   f.function = '2';
                   f.channel = "42";
                 }),
                 {},
                 "e",
                 "42\n",
                 "",
                 std::nullopt},
        ViewCase{"Transmitting",
                 radioWith([](testing::IfFields& f) { f.txRx = '1'; }),
                 {},
                 "t",
                 "1\n",
                 "",
                 std::nullopt},
        ViewCase{"SplitTransmitsOnTheOtherVfo",
                 radioWith([](testing::IfFields& f) { f.split = '1'; }),
                 {},
                 "s",
                 "1\nVFOB\n",
                 "",
                 std::nullopt},
        ViewCase{"NoSplitTransmitsWhereItReceives",
                 radioWith([](testing::IfFields& f) { f.function = '1'; }),
                 {},
                 "s",
                 "0\nVFOB\n",
                 "",
                 std::nullopt},
        ViewCase{"SplitOnAMemoryChannelAsksWhereItTransmits",
                 radioWith([](testing::IfFields& f) {
                   // On a VFO, split means that the other one transmits, and this can be told from
                   // the IF report alone. On a memory channel there is no such other VFO, so the
                   // transmit side has to be asked for.
                   f.function = '2';
                   f.split = '1';
                 }),
                 {},
                 "s",
                 "",
                 "",
                 Fact::TxFunction},
        ViewCase{"RitOffsetAndSwitch",
                 radioWith([](testing::IfFields& f) {
                   // The answer is the signed number of hertz, so the leading zero of the field is
                   // gone and the sign stays: "-0120" becomes -120.
                   f.offset = "-0120";
                   f.rit = '1';
                 }),
                 {},
                 "j",
                 "-120\n",
                 "",
                 std::nullopt},
        ViewCase{"RitSwitch",
                 radioWith([](testing::IfFields& f) { f.rit = '1'; }),
                 {},
                 "u RIT",
                 "1\n",
                 "",
                 std::nullopt},
        ViewCase{"XitSwitch", {}, {}, "u XIT", "0\n", "", std::nullopt},
        ViewCase{"TheOtherVfoMustBeAsked", {}, {}, "i", "", "", Fact::VfoB},
        ViewCase{
            "TheOtherVfoAsReported", {}, {"FB00007025000"}, "i", "7025000\n", "", std::nullopt},
        ViewCase{"OnVfoBTheOtherIsA",
                 radioWith([](testing::IfFields& f) { f.function = '1'; }),
                 {},
                 "i",
                 "",
                 "",
                 Fact::VfoA},
        ViewCase{"TheOtherVfoOnAMemoryChannel",
                 radioWith([](testing::IfFields& f) { f.function = '2'; }),
                 {},
                 "i",
                 "RPRT -16\n",
                 "",
                 std::nullopt},
        ViewCase{"TheSMeterIsAlwaysAsked", {}, {}, "l STRENGTH", "", "", Fact::SMeter},
        ViewCase{
            "StrengthFromAFreshReading", {}, {"SM0020"}, "l STRENGTH", "20\n", "", std::nullopt},
        ViewCase{"RawStrength", {}, {"SM0020"}, "l RAWSTR", "20\n", "", std::nullopt},
        ViewCase{"LockIsAsked", {}, {}, "u LOCK", "", "", Fact::Lock},
        ViewCase{"LockAsReported", {}, {"LK1"}, "u LOCK", "1\n", "", std::nullopt},
        ViewCase{
            "PowerIsOnOnceTheRadioReported", {}, {}, "\\get_powerstat", "1\n", "", std::nullopt},
        ViewCase{
            "SetFrequencyOfVfoA", {}, {}, "F 7050000", "RPRT 0\n", "FA00007050000;", std::nullopt},
        ViewCase{"SetFrequencyWithAFraction",
                 {},
                 {},
                 "F 14250000.000000",
                 "RPRT 0\n",
                 "FA00014250000;",
                 std::nullopt},
        ViewCase{"SetFrequencyOfVfoB",
                 radioWith([](testing::IfFields& f) { f.function = '1'; }),
                 {},
                 "F 21074000",
                 "RPRT 0\n",
                 "FB00021074000;",
                 std::nullopt},
        ViewCase{"NoFrequencyOnAMemoryChannel",
                 radioWith([](testing::IfFields& f) { f.function = '2'; }),
                 {},
                 "F 7050000",
                 "RPRT -16\n",
                 "",
                 std::nullopt},
        ViewCase{
            "FrequencyOutsideTheReceiver", {}, {}, "F 144300000", "RPRT -1\n", "", std::nullopt},
        ViewCase{"FrequencyNotANumber", {}, {}, "F 7.05MHz", "RPRT -1\n", "", std::nullopt},
        ViewCase{"SetModeSelectsTheNearestFilterAtLeastAsWide",
                 {},
                 {},
                 "M LSB 2400",
                 "RPRT 0\n",
                 "MD1;FL007007;",
                 std::nullopt},
        ViewCase{"SetModeWithItsUsualPassband",
                 {},
                 {},
                 "M FM 0",
                 "RPRT 0\n",
                 "MD4;FL002002;",
                 std::nullopt},
        ViewCase{"SetModeForAmsUsualPassband",
                 {},
                 {},
                 "M AM 0",
                 "RPRT 0\n",
                 "MD5;FL002005;",
                 std::nullopt},
        ViewCase{"SetModeNarrowest", {}, {}, "M CW 250", "RPRT 0\n", "MD3;FL010009;", std::nullopt},
        ViewCase{"SetModeWiderThanAnyFilter",
                 {},
                 {},
                 "M USB 20000",
                 "RPRT 0\n",
                 "MD2;FL002002;",
                 std::nullopt},
        ViewCase{"SetModeLeavingTheFilters", {}, {}, "M CW -1", "RPRT 0\n", "MD3;", std::nullopt},
        ViewCase{"SetRttyIsFsk", {}, {}, "M RTTY 500", "RPRT 0\n", "MD6;FL009009;", std::nullopt},
        ViewCase{"ModeTheRadioLacks", {}, {}, "M PKTFM 0", "RPRT -11\n", "", std::nullopt},
        ViewCase{"NoSuchMode", {}, {}, "M SSTV 0", "RPRT -1\n", "", std::nullopt},
        ViewCase{"SetVfoB", {}, {}, "V VFOB", "RPRT 0\n", "FR1;", std::nullopt},
        ViewCase{"SetMemory", {}, {}, "V MEM", "RPRT 0\n", "FR2;", std::nullopt},
        ViewCase{"CurrentVfoChangesNothing", {}, {}, "V currVFO", "RPRT 0\n", "", std::nullopt},
        ViewCase{"VfoTheRadioLacks", {}, {}, "V VFOC", "RPRT -16\n", "", std::nullopt},
        ViewCase{"Transmit", {}, {}, "T 1", "RPRT 0\n", "TX;", std::nullopt},
        ViewCase{"TransmitData", {}, {}, "T 3", "RPRT 0\n", "TX;", std::nullopt},
        ViewCase{"Receive", {}, {}, "T 0", "RPRT 0\n", "RX;", std::nullopt},
        ViewCase{"NoSuchPtt", {}, {}, "T on", "RPRT -1\n", "", std::nullopt},
        ViewCase{"SplitWithVfoB", {}, {}, "S 1 VFOB", "RPRT 0\n", "FT1;", std::nullopt},
        ViewCase{"SplitOff",
                 radioWith([](testing::IfFields& f) { f.function = '1'; }),
                 {},
                 "S 0 VFOA",
                 "RPRT 0\n",
                 "FT1;",
                 std::nullopt},
        ViewCase{"SplitOntoTheReceivingVfo", {}, {}, "S 1 VFOA", "RPRT -9\n", "", std::nullopt},
        ViewCase{"SplitFrequencyGoesToTheOtherVfoAndIsAskedBackForItsRow",
                 {},
                 {},
                 "I 14200000",
                 "RPRT 0\n",
                 "FB00014200000;FB;",
                 std::nullopt},
        ViewCase{"RitCleared",
                 radioWith([](testing::IfFields& f) { f.offset = "+0500"; }),
                 {},
                 "J 0",
                 "RPRT 0\n",
                 "RC;",
                 std::nullopt},
        ViewCase{"RitAsItIsChangesNothing",
                 radioWith([](testing::IfFields& f) { f.offset = "+0500"; }),
                 {},
                 "Z 500",
                 "RPRT 0\n",
                 "",
                 std::nullopt},
        ViewCase{"RitInTenHertzSteps", {}, {}, "J 30", "RPRT 0\n", "RU;RU;RU;", std::nullopt},
        ViewCase{"RitRoundedToTheRadiosStep",
                 radioWith([](testing::IfFields& f) { f.offset = "+0050"; }),
                 {},
                 "J 24",
                 "RPRT 0\n",
                 "RD;RD;RD;",
                 std::nullopt},
        ViewCase{"XitClearedWhenThatIsFewerCommands",
                 radioWith([](testing::IfFields& f) { f.offset = "+0020"; }),
                 {},
                 "Z -10",
                 "RPRT 0\n",
                 "RC;RD;",
                 std::nullopt},
        ViewCase{"OffsetFarAcrossIsClearedFirst",
                 radioWith([](testing::IfFields& f) { f.offset = "+9000"; }),
                 {},
                 "J -30",
                 "RPRT 0\n",
                 "RC;RD;RD;RD;",
                 std::nullopt},
        ViewCase{"RitBeyondItsRange", {}, {}, "J 20000", "RPRT -1\n", "", std::nullopt},
        ViewCase{"SelectMemoryChannelAndAskItsContentsForItsRow",
                 {},
                 {},
                 "E 7",
                 "RPRT 0\n",
                 "MC 07;IF;MR0 07;",
                 std::nullopt},
        ViewCase{"SelectMemoryChannelOnMemory",
                 radioWith([](testing::IfFields& f) { f.function = '2'; }),
                 {},
                 "E 7",
                 "RPRT 0\n",
                 "MC 07;",
                 std::nullopt},
        ViewCase{"NoSuchMemoryChannel", {}, {}, "E 100", "RPRT -1\n", "", std::nullopt},
        ViewCase{
            "LockOnIsFollowedByItsQuery", {}, {}, "U LOCK 1", "RPRT 0\n", "LK1;LK;", std::nullopt},
        ViewCase{"AipOff", {}, {}, "U AIP 0", "RPRT 0\n", "MX0;MX;", std::nullopt},
        ViewCase{"RitOn", {}, {}, "U RIT 1", "RPRT 0\n", "RT1;", std::nullopt},
        ViewCase{"FunctionTheRadioLacks", {}, {}, "U NB 1", "RPRT -11\n", "", std::nullopt},
        ViewCase{"NoSuchFunction", {}, {}, "u WARP", "RPRT -1\n", "", std::nullopt},
        ViewCase{"StepUp", {}, {}, "G UP", "RPRT 0\n", "UP;", std::nullopt},
        ViewCase{"StepDown", {}, {}, "G DOWN", "RPRT 0\n", "DN;", std::nullopt},
        ViewCase{"OperationTheRadioLacks", {}, {}, "G XCHG", "RPRT -11\n", "", std::nullopt},
        ViewCase{"NoLevelIsSet", {}, {}, "L AF 0.5", "RPRT -11\n", "", std::nullopt},
        ViewCase{"LevelTheRadioLacks", {}, {}, "l AF", "RPRT -11\n", "", std::nullopt},
        ViewCase{"VfoCheck", {}, {}, "\\chk_vfo", "0\n", "", std::nullopt},
        ViewCase{"VfoModeTaken", {}, {}, "\\set_vfo_opt 1", "RPRT 0\n", "", std::nullopt},
        ViewCase{
            "LockModeIsFollowedByRprt", {}, {}, "\\get_lock_mode", "0\nRPRT 0\n", "", std::nullopt},
        ViewCase{"LockModeExtended",
                 {},
                 {},
                 "+\\get_lock_mode",
                 "get_lock_mode:\nLocked: 0\nRPRT 0\n",
                 "",
                 std::nullopt},
        ViewCase{"SplitModeOnTheOtherVfoTheWayTheRadioAllows",
                 {},
                 {},
                 "X USB 2700",
                 "RPRT 0\n",
                 "FR1;MD2;FL;IF;FR0;FT1;",
                 std::nullopt},
        ViewCase{"SplitModeFromVfoB",
                 radioWith([](testing::IfFields& f) { f.function = '1'; }),
                 {},
                 "X CW 500",
                 "RPRT 0\n",
                 "FR0;MD3;FL;IF;FR1;FT0;",
                 std::nullopt},
        ViewCase{"SplitModeRefusedWhileTransmitting",
                 radioWith([](testing::IfFields& f) { f.txRx = '1'; }),
                 {},
                 "X USB 2700",
                 "RPRT -9\n",
                 "",
                 std::nullopt},
        ViewCase{
            "SplitModeWithoutSplitIsTheModeInUse", {}, {}, "x", "USB\n500\n", "", std::nullopt},
        ViewCase{"SplitFrequencyAndMode",
                 {},
                 {},
                 "K 14200000 LSB 2400",
                 "RPRT 0\n",
                 "FB00014200000;FR1;MD1;FL;IF;FR0;FT1;",
                 std::nullopt},
        ViewCase{"SplitModeNotKnownIsNotReadFromTheOtherVfoWhileTransmitting",
                 radioWith([](testing::IfFields& f) {
                   // With split on, the transmit mode belongs to the other VFO and has not been
                   // reported. Reading it would mean selecting that VFO for a moment, which is
                   // refused while transmitting with RPRT -9. The next case is the same request
                   // while receiving, and there the selection is written.
                   f.split = '1';
                   f.txRx = '1';
                 }),
                 {},
                 "x",
                 "RPRT -9\n",
                 "",
                 std::nullopt},
        ViewCase{"SplitModeNotKnownIsReadFromTheOtherVfo",
                 radioWith([](testing::IfFields& f) { f.split = '1'; }),
                 {},
                 "x",
                 "",
                 "FR1;FL;IF;FR0;FT1;",
                 Fact::Status},
        ViewCase{"ModeListing",
                 {},
                 {},
                 "M ?",
                 "AM CW USB LSB RTTY FM CWR RTTYR\nRPRT 0\n",
                 "",
                 std::nullopt},
        ViewCase{"ReadLevelListing",
                 {},
                 {},
                 "l ?",
                 "CWPITCH RFPOWER METER RAWSTR SWR ALC STRENGTH \n",
                 "",
                 std::nullopt},
        ViewCase{"SetLevelListing", {}, {}, "L ?", "CWPITCH METER \nRPRT 0\n", "", std::nullopt},
        ViewCase{
            "ReadFunctionListing", {}, {}, "u ?", "TONE AIP LOCK RIT XIT \n", "", std::nullopt},
        ViewCase{"SetFunctionListing",
                 {},
                 {},
                 "U ?",
                 "TONE AIP LOCK RIT XIT \nRPRT 0\n",
                 "",
                 std::nullopt},
        ViewCase{"VfoList", {}, {}, "\\get_vfo_list", "VFOA VFOB MEM \n", "", std::nullopt},
        ViewCase{"VfoInfo",
                 {},
                 {},
                 "\\get_vfo_info VFOA",
                 "14195000\nUSB\n500\n0\n0\n",
                 "",
                 std::nullopt},
        ViewCase{"ModeBandwidths",
                 {},
                 {},
                 "\\get_mode_bandwidths CW",
                 "Mode=CW\nNormal=2700Hz\nNarrow=500Hz\nWide=0Hz\nRPRT 0\n",
                 "",
                 std::nullopt},
        ViewCase{
            "StreamsNone", {}, {}, "+\\stream_caps", "stream_caps:\nRPRT 0\n", "", std::nullopt},
        ViewCase{"Information",
                 {},
                 {},
                 "_",
                 std::string("Kenwood TS-450S shared by QUORVAN ") + QUORVAN_VERSION + "\n",
                 "",
                 std::nullopt},
        ViewCase{"RawCatIsNotPassedOn", {}, {}, "w FA00007000000;", "RPRT -11\n", "", std::nullopt},
        ViewCase{"UnknownCommand", {}, {}, "X1", "RPRT -4\n", "", std::nullopt},
        ViewCase{"UnknownCommandIsAnsweredUnlikeRigctld",
                 {},
                 {},
                 "+\\warp",
                 "warp:\nRPRT -4\n",
                 "",
                 std::nullopt},
        ViewCase{"WrongArguments", {}, {}, "F 1 2", "RPRT -1\n", "", std::nullopt}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return info.param.caseName; });

// A command the table marks as needing no radio is answered however the radio link stands,
// and so is a listing of what the radio offers: neither may ask the radio anything nor write it
// a command.
TEST(RigctlCommandTable, ACommandThatNeedsNoRadioAsksItNothingAndWritesItNothing) {
  // This view has never heard an answer. A command that took even one fact from the radio would
  // show it here as a need, while the usual starting view could hide it by having the fact ready.
  const RadioView silent;
  std::vector<std::string> wrong;
  for (const CommandEntry& row : rigctlCommands()) {
    std::vector<std::string> lines;
    if (!row.usesRadio) {
      std::string line = "\\" + std::string(row.longName);
      // Fills in the fewest arguments the command accepts, so that the line passes the argument
      // count and reaches the handler. What the "1" means to a command does not matter, since the
      // reply is not checked.
      for (std::size_t i = 0; i < row.minArgs; ++i) line += " 1";
      lines.push_back(line);
    }
    // A listing is tested for every command that has one, also for those that otherwise use the
    // radio: with "?" as the argument they must answer from what the program knows by itself.
    if (row.lists) lines.push_back("\\" + std::string(row.longName) + " ?");
    for (const std::string& line : lines) {
      Request request;
      ASSERT_TRUE(parseRequest(line, request));
      ASSERT_EQ(request.fault, LineFault::None) << line;
      const Outcome o = handleRequest(request, Sight{silent, silent.epoch(), kNow, kUnlocked});
      // Checks the table against the behaviour: usesRadio must say no for this request, and the
      // handler must neither need a fact nor return a command. The lines that fail are collected,
      // so one run names them together.
      if (usesRadio(request) || !o.needs.empty() || !o.radioCommand.empty()) wrong.push_back(line);
    }
  }
  EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

// The view's rules of recency: what a request may be answered from.

Sight sightOf(const RadioView& view, Epoch since) {
  // A view as seen by a request that came at the given epoch: reports and queries count for it by
  // whether they are from that epoch or later.
  return Sight{view, since, kNow, kUnlocked};
}

TEST(RigctlView, AReportIsKnownUntilACommandThatMayChangeTheRadioIsWritten) {
  RadioView view = viewOf({}, {});
  const Epoch before = view.epoch();
  // The status has no age limit. Even an hour later it is known, as long as nothing was written
  // that may have changed the radio.
  EXPECT_TRUE(view.knownSince(Fact::Status, before, kNow + std::chrono::hours(1)));
  view.written("FL;PT;FS;IF;", kNow);  // the poll batch only asks
  EXPECT_EQ(view.epoch(), before);
  // A command in small letters counts like one in capitals. The queries in the same text come
  // after it, so their answers describe the radio as the command left it.
  view.written("md2;FL;PT;FS;IF;", kNow);
  const Epoch after = view.epoch();
  EXPECT_FALSE(view.knownSince(Fact::Status, after, kNow));
  EXPECT_TRUE(view.askedSince(Fact::Status, after, kNow)) << "the batch's own query answers it";
  // Two FL queries are open, one from each batch, and answers are matched to them in order. With
  // the second FL answer the view has reached the batch after "md2", so the IF report that follows
  // is dated after that command and is known. After the first answer alone it would still belong
  // to the earlier batch.
  view.hear(readAnswer("FL007009"), kNow);  // the poll batch's first answer
  view.hear(readAnswer("FL007009"), kNow);  // the second batch's
  view.hear(readAnswer(stored({})), kNow);
  EXPECT_TRUE(view.knownSince(Fact::Status, after, kNow));
  EXPECT_FALSE(view.askedSince(Fact::Status, after, kNow));
}

// A report the radio sent of itself may describe it before the last command: it does not count
// for a request that came after that command, however recent it is.
TEST(RigctlView, AnIfReportIsDatedByTheAnswerBeforeItNotByItsArrival) {
  RadioView view = viewOf({}, {});
  view.written("FA00007050000;", kNow);
  const Epoch afterSet = view.epoch();
  testing::IfFields tuned;
  // The report even shows the frequency just set, and still it does not count. What makes a report
  // good for a later request is its place among the answers, not whether its content looks right.
  tuned.hz = 7050000;
  view.hear(readAnswer(stored(tuned)), kNow);  // unasked: perhaps from before the set
  EXPECT_FALSE(view.knownSince(Fact::Status, afterSet, kNow));
  // Now the report is asked for after the set. The filter answer heard first belongs to this query
  // and dates the IF report behind it.
  view.written(queryFor(Fact::Status), kNow);
  view.hear(readAnswer("FL007009"), kNow);
  view.hear(readAnswer(stored(tuned)), kNow);
  EXPECT_TRUE(view.knownSince(Fact::Status, afterSet, kNow));
  EXPECT_EQ(view.status()->hertz, 7050000);
}

// However many commands follow a read's query, the answer to that query answers the read.
TEST(RigctlView, AnAnswerCountsForTheRequestsThatCameBeforeItsQuery) {
  RadioView view = viewOf({}, {});
  view.written("FB;", kNow);
  // Taken after the query is written and before the fifty sets, so it stands for a read that was
  // waiting for this answer.
  const Epoch asked = view.epoch();
  for (int i = 0; i < 50; ++i) view.written("FA00007050000;MD2;", kNow);
  view.hear(readAnswer("FB00021074000"), kNow);
  EXPECT_TRUE(view.knownSince(Fact::VfoB, asked, kNow));
  // For a request that comes after the sets the same answer is too old, because the sets were
  // written after its query and may have changed the frequency of VFO B.
  EXPECT_FALSE(view.knownSince(Fact::VfoB, view.epoch(), kNow));
}

TEST(RigctlView, TheIfReportTellsTheFrequencyAndModeOfTheVfoInUseOnly) {
  RadioView view = viewOf({}, {});
  EXPECT_TRUE(view.knownSince(Fact::VfoA, view.epoch(), kNow));
  EXPECT_EQ(view.report<VfoFrequency>(Fact::VfoA)->hertz, 14195000);
  EXPECT_FALSE(view.heard(Fact::VfoB));
  // The VFOs are named by their characters in the IF report, '0' for A and '1' for B, and the mode
  // is the report's character too: '2' is USB. VFO B has not been in use yet, so it has no mode.
  EXPECT_EQ(view.lastModeOf('0'), '2');
  EXPECT_EQ(view.lastModeOf('1'), std::nullopt);
  view.written("FR1;", kNow);
  view.written(queryFor(Fact::Status), kNow);
  testing::IfFields onB;
  onB.function = '1';
  onB.hz = 7000000;
  onB.mode = '1';
  view.hear(readAnswer("FL007009"), kNow);
  view.hear(readAnswer(stored(onB)), kNow);
  // No FB query was written. The IF report came while VFO B was in use, so its frequency and mode
  // are those of B.
  EXPECT_TRUE(view.knownSince(Fact::VfoB, view.epoch(), kNow));
  EXPECT_EQ(view.lastModeOf('1'), '1');
  EXPECT_FALSE(view.knownSince(Fact::VfoA, view.epoch(), kNow)) << "the write may have changed it";
}

// A report asked while the other VFO is selected for a moment tells that VFO's frequency and
// mode; it is not where the radio stays, and a read of the radio's state does not wait for it.
TEST(RigctlView, AReportOfTheOtherVfoSelectedForAMomentTellsThatVfoOnly) {
  RadioView view = viewOf({}, {});
  const Epoch before = view.epoch();
  // The query stands between FR1 and FR0 in a single text. By this the view can tell that the
  // report it brings describes VFO B, and that the radio is back on A afterwards.
  view.written("FR1;FL;IF;FR0;", kNow);
  EXPECT_FALSE(view.askedSince(Fact::Status, before, kNow)) << "its report is not the radio's";
  view.hear(readAnswer("FL007009"), kNow);
  testing::IfFields onB;
  onB.function = '1';
  onB.hz = 7000000;
  onB.mode = '1';
  view.hear(readAnswer(stored(onB)), kNow);
  // The momentary report is marked as such and kept out of status(), which still gives VFO A.
  // Taking it as the radio's state would send the next frequency set to the wrong VFO.
  EXPECT_TRUE(view.lastReportMomentary());
  EXPECT_EQ(view.status()->function, RadioFunction::VfoA);
  EXPECT_TRUE(view.knownSince(Fact::Status, before, kNow)) << "as it was before";
  // An epoch later than the one before the write: the report of VFO B was made after FR1 and so
  // counts for it.
  EXPECT_TRUE(view.knownSince(Fact::VfoB, before + 1, kNow));
  EXPECT_EQ(view.report<VfoFrequency>(Fact::VfoB)->hertz, 7000000);
  EXPECT_EQ(view.modeOfVfoSince('1', view.epoch()), '1');
  // The radio's own report after it is the radio's state again.
  view.hear(readAnswer(stored({})), kNow);
  EXPECT_FALSE(view.lastReportMomentary());
}

// A VFO's mode, reported while it was in use, stays known while only commands that cannot
// change a VFO's mode follow.
struct ModeKeptCase {
  // Commands written after a report of VFO A in USB, and the mode that may still be relied on: '2'
  // when none of them can change a VFO's mode, nothing when one may have.
  std::string caseName;
  std::string written;
  std::optional<char> modeOfVfoA;
};

void PrintTo(const ModeKeptCase& c, std::ostream* os) {
  *os << c.caseName;
}

class VfoModes : public ::testing::TestWithParam<ModeKeptCase> {};

TEST_P(VfoModes, StayKnownUntilAModeMayHaveChanged) {
  const ModeKeptCase& c = GetParam();
  RadioView view = viewOf({}, {});
  view.written(c.written, kNow);
  // The epoch is read after the commands, so this is the view of a request that comes later than
  // all of them. The mode can be known here although those commands made the status itself stale.
  EXPECT_EQ(view.modeOfVfoSince('0', view.epoch()), c.modeOfVfoA);
  EXPECT_EQ(view.lastModeOf('0'), '2') << "the last report is kept however old";
}

// Selecting, tuning, switching, transmitting and memory recall leave a VFO's mode alone. A mode
// set does not, and a command that the view does not know, like XY1, is treated as if it might
// change the mode.
INSTANTIATE_TEST_SUITE_P(
    Cases, VfoModes,
    ::testing::Values(ModeKeptCase{"SelectingTheOtherVfoAndSplit", "FR1;FR0;FT1;", '2'},
                      ModeKeptCase{"TuningStepsAndSwitches", "FA00007050000;RU;RC;RT1;LK1;TX;RX;",
                                   '2'},
                      ModeKeptCase{"AMemoryChannel", "MC 05;MR0 05;", '2'},
                      ModeKeptCase{"AModeSet", "MD3;", std::nullopt},
                      ModeKeptCase{"ACommandNotKnown", "XY1;", std::nullopt}),
    [](const ::testing::TestParamInfo<ModeKeptCase>& info) { return info.param.caseName; });

TEST(RigctlView, ALateAnswerTellsTheRadiosPace) {
  RadioView view = viewOf({}, {});
  view.written("FB;", kNow);
  const Epoch asked = view.epoch();
  view.written("FA00007050000;", kNow);
  // Three seconds is later than kQueryLostAfter, so the query has been given up when its answer
  // arrives.
  const auto late = kNow + std::chrono::milliseconds(3000);
  EXPECT_FALSE(view.askedSince(Fact::VfoB, asked, late)) << "taken as lost: asked again";
  EXPECT_EQ(view.answerWait(), RadioView::kQueryLostAfter);
  view.hear(readAnswer("FB00007050000"), late);
  // The late answer is still matched to its query and shows how slow the radio is: it took 3000
  // ms, and the wait becomes three times that, 9000 ms. A slow radio is then not asked again
  // before it could have answered.
  EXPECT_EQ(view.answerWait(), std::chrono::milliseconds(9000));
  EXPECT_FALSE(view.knownSince(Fact::VfoB, view.epoch(), late)) << "no query's answer any more";
}

// What the view hears of it is what the receive side makes of it: nothing.
TEST(RigctlView, AGarbledOrShortIfReportIsNotTaken) {
  RadioView view;
  view.hear(testing::readSent("IF0001419"), kNow);
  EXPECT_FALSE(view.heard(Fact::Status));
}

TEST(RigctlView, TheSMeterCountsOnlyForAMoment) {
  RadioView view;
  answered(view, "SM0012");
  // Unlike the status, a meter reading goes stale by time alone, because the signal moves without
  // any command. The limit itself still counts as current, and one millisecond more does not.
  EXPECT_TRUE(view.knownSince(Fact::SMeter, 0, kNow + RadioView::kSMeterCurrentFor));
  EXPECT_FALSE(view.knownSince(Fact::SMeter, 0,
                               kNow + RadioView::kSMeterCurrentFor + std::chrono::milliseconds(1)));
}

TEST(RigctlView, AQueryNotAnsweredInTimeIsTakenAsLost) {
  RadioView view;
  view.written("FB;", kNow);
  // One millisecond under two seconds the query is still waited for; at kQueryLostAfter exactly it
  // is lost and the radio may be asked again. The epoch 0 leaves commands out of the question, so
  // time alone decides.
  EXPECT_TRUE(view.askedSince(Fact::VfoB, 0, kNow + std::chrono::milliseconds(1999)));
  EXPECT_FALSE(view.askedSince(Fact::VfoB, 0, kNow + RadioView::kQueryLostAfter));
}

TEST(RigctlView, AStaleReportIsAskedForAgainBeforeASetThatDependsOnIt) {
  RadioView view = viewOf({}, {});
  // The last report says VFO A, but this command moves the radio to B. A set worked out from the
  // old report would write FA and tune the wrong VFO.
  view.written("FR1;", kNow);
  Request request;
  ASSERT_TRUE(parseRequest("F 7050000", request));
  const Outcome outcome = handleRequest(request, sightOf(view, view.epoch()));
  // The handler asks for the status first and returns no command along with the need. The set can
  // be worked out again once a fresh report tells which VFO is in use.
  EXPECT_EQ(outcome.needs, std::vector<Fact>{Fact::Status});
  EXPECT_EQ(outcome.radioCommand, "");
}

}  // namespace
}  // namespace quorvan::share
