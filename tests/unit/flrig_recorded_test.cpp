// The XML-RPC port against flrig's own recorded answers (tests/flrig/recorded): each recorded
// request, framed, read and carried out on the radio state it was made in, gets flrig's answer
// byte for byte (the Server header aside), or the answer that deliberately differs, with the
// reason; what flrig sent the radio is checked the same way. The requests fldigi and Hamlib's
// FLRig backend made get answers of the types flrig gave them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "flrig/flrig_methods.hpp"
#include "flrig/http_requests.hpp"
#include "flrig/http_responses.hpp"
#include "flrig/xmlrpc_calls.hpp"
#include "support/case_names.hpp"
#include "support/flrig_radio.hpp"

namespace quorvan::share {
namespace {

namespace fs = std::filesystem;
using testing_support::FlrigRadio;
using testing_support::FlrigSight;

// QUORVAN_SOURCE_DIR has to be defined for the build; going through it lets the recordings be
// found whatever directory the tests are run from.
const fs::path kRecorded = fs::path(QUORVAN_SOURCE_DIR) / "tests/flrig/recorded";

// Binary mode keeps the CRLF line ends, which the byte-for-byte comparisons rely on. A file that
// cannot be opened gives an empty string and no failure of its own.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The recorded file of a call by its label ("vfoA" finds calls/011-vfoA.request).
fs::path recordedCall(const std::string& label, const std::string& extension) {
  for (const auto& entry : fs::directory_iterator(kRecorded / "calls")) {
    const std::string name = entry.path().filename().string();
    // A name starts with four characters of numbering, such as "011-", and all the rest must
    // match. So "vfoA" with ".request" does not pick up the recording of "vfoA-after-set".
    if (name.size() > 4 && name.substr(4) == label + extension) return entry.path();
  }
  // The failure is recorded but the test goes on with an empty path, which readFile turns into an
  // empty text.
  ADD_FAILURE() << "no recording of " << label;
  return {};
}

// What flrig wrote to the radio for a call, without the queries its polling and its own reads
// make all the time.
std::string flrigCommands(const std::string& label) {
  std::istringstream lines(readFile(recordedCall(label, ".radio")));
  std::string line, commands;
  while (std::getline(lines, line)) {
    // In a .radio file "> " marks what flrig sent and "< " what the radio answered; only the sent
    // lines count here.
    if (line.rfind("> ", 0) != 0) continue;
    const std::string command = line.substr(2);
    // The whole command must equal a bare query to be dropped. "FA;" goes, while "FA00007030000;"
    // stays because it sets the frequency. A call that itself passes on "FA;" therefore shows no
    // command on flrig's side, which is why the cat-string case is listed as differing.
    const bool polled = command == "FA;" || command == "FB;" || command == "SM;" ||
                        command == "IF;" || command == "FL;" || command == "RM;";
    if (!polled) commands += command;
  }
  return commands;
}

// The radio's answer to a command a call passed on: the first answer under its head.
std::string radioAnswerTo(const std::string& label, const std::string& command) {
  std::istringstream lines(readFile(recordedCall(label, ".radio")));
  std::string line;
  while (std::getline(lines, line)) {
    // The two-letter head is enough to pair them: for "ID;" the first line starting with "< ID" is
    // taken and returned without its "< ". If the radio gave nothing under that head, the answer
    // is empty.
    if (line.rfind("< " + command.substr(0, 2), 0) == 0) return line.substr(2);
  }
  return "";
}

std::string withoutServer(std::string response) {
  const auto at = response.find("Server: ");
  if (at == std::string::npos) return response;
  // The added 2 takes the header's own CRLF along, so no blank line is left that would end the
  // headers early.
  return response.erase(at, response.find("\r\n", at) + 2 - at);
}

// What must agree with flrig's recorded answer: without the Server header and, for the S-meter
// readings, which vary from run to run, without the numbers (and so the Content-length).
std::string comparable(const std::string& response, const std::string& label) {
  std::string text = withoutServer(response);
  // The prefix test on "update" covers both update and update-again, whose answers carry meter
  // readings too.
  const bool meter =
      label == "smeter" || label == "dbm" || label == "sunits" || label.rfind("update", 0) == 0;
  if (!meter) return text;
  std::string masked;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      // A whole run of digits becomes one '#', so readings of different length still agree:
      // "Content-length: 98" and "Content-length: 112" both turn into "Content-length: #".
      // Everything that is not a digit must still match.
      if (masked.empty() || masked.back() != '#') masked += '#';
    } else {
      masked += c;
    }
  }
  return masked;
}

// The data modes the mode list names beside flrig's TS-450S list, for Hamlib's FLRig backend.
const std::string kDataModes = "<value>LSB-D</value><value>USB-D</value>";
const std::string kDataModesWhy =
    "the list names the data modes as flrig does on radios with them, so that Hamlib's FLRig "
    "backend has a name to send for PKTLSB and PKTUSB";

// Our answer without the data modes after flrig's list (which must be there), its
// Content-length told again: what then must be flrig's answer byte for byte.
std::string withoutDataModes(std::string response) {
  // The search takes FSK-R and the two data modes as one text, so they must stand directly after
  // flrig's last mode and in this order. If they do not, the test fails even before the
  // comparison.
  const auto at = response.find("<value>FSK-R</value>" + kDataModes);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no data modes after flrig's list in " << response;
    return response;
  }
  // Only the 40 characters of the two data modes go; FSK-R belongs to flrig's list and stays.
  response.erase(at + std::string("<value>FSK-R</value>").size(), kDataModes.size());
  const std::string field = "Content-length: ";
  const auto length = response.find(field);
  const auto end = response.find("\r\n", length);
  // Counted after the erase, from the byte behind the blank line to the end, so the length told is
  // that of the shortened body. It must be put in again because flrig's recorded header counts a
  // body without the data modes.
  const auto body = response.size() - (response.find("\r\n\r\n") + 4);
  return response.replace(length + field.size(), end - length - field.size(), std::to_string(body));
}

// What one request led to: the full HTTP response, the radio commands of both stages joined in the
// order they were given, and the outcome of the last stage, from which the response was written.
struct Served {
  std::string response;
  std::string command;
  FlrigOutcome outcome;
};

// The request carried out as the server will: framed, read, handled (the verify stage, and a
// pass-through answered from the radio's recorded answer), written.
Served serve(const std::string& request, const FlrigRadio& radio, FlrigSession& session,
             bool catAllowed, const std::string& label = "") {
  // The steps follow one another strictly, each feeding the next: bytes to framed request, to
  // method call, to outcome, to response. The session is the caller's, so several requests served
  // with the same one share what earlier calls left in it.
  HttpRequestFramer framer;
  framer.add(request);
  const auto event = framer.next();
  if (!event || event->status != HttpStatus::Ok) {
    // Only for requests that must frame well; those expected to be refused go through the probe
    // test instead. The empty Served returned here makes later checks fail as well.
    ADD_FAILURE() << "the recorded request is not framed";
    return {};
  }
  const MethodCall call = readMethodCall(event->body);
  // The radio's state is taken once and serves both stages: nothing here applies the command to
  // it. A verify case whose confirmation depends on the new state must therefore start with a
  // radio already in it, as set-verify-mode does with mode '4'.
  const FlrigSight facts = radio.seen();
  Served s;
  s.outcome = handleFlrigCall(call, {facts, session, catAllowed});
  s.command = s.outcome.radioCommand;
  // The second call replaces the outcome, so the reply is the confirming stage's, while its
  // command is added to the one already kept. Assigning instead of adding would lose the set
  // command.
  if (s.outcome.confirmWith) {
    s.outcome = handleFlrigCall(call, {facts, session, catAllowed, FlrigStage::Confirming});
    s.command += s.outcome.radioCommand;
  }
  // The handler only names the command to pass on; the recorded radio answer stands in for the
  // radio's. This is the one use of the label, so a caller that leaves it out must not serve
  // pass-through calls: recordedCall would find no file and fail the test.
  if (s.outcome.passThrough) {
    s.outcome.reply =
        catStringReply(radioAnswerTo(label, s.outcome.radioCommand), s.outcome.hexAnswer);
  }
  s.response = httpXmlResponse(flrigResponseBody(s.outcome), !event->keepAlive);
  return s;
}

// The short form the expected replies are written in: a fault gives its text, as in "fault: type
// error", and any other reply its XML value. A fault must have a faultString member, since it is
// read without a check.
std::string replyText(const FlrigOutcome& o) {
  if (o.fault) return "fault: " + o.reply.member("faultString")->text;
  return xmlRpcValueText(o.reply);
}

// The helpers below fill this by position, so a field added or moved here has to be changed in
// each of them.
struct RecordedCase {
  std::string label;
  FlrigRadio radio;        // the radio's state when flrig was asked
  std::string ourReply;    // empty: flrig's answer, byte for byte; else ours and why
  std::string ourCommand;  // what is sent to the radio
  // When false, the test demands that the commands really differ; it is not a mere permission to
  // differ.
  bool flrigSentTheSame = true;
  std::string why;         // where the answer or the command differs from flrig's
  bool dataModes = false;  // flrig's answer but for the data modes its mode list gains
};

void PrintTo(const RecordedCase& c, std::ostream* os) {
  *os << c.label;
}

// Each case is a test of its own with a new session, so the order of cases does not matter.
class FlrigRecorded : public ::testing::TestWithParam<RecordedCase> {};

TEST_P(FlrigRecorded, AnswersAsFlrigDidOrAsTheReasonGiven) {
  const RecordedCase& c = GetParam();
  FlrigSession session;
  // Passing raw commands on to the radio is allowed only for the labels starting with "cat-"; the
  // others run with it forbidden.
  const bool cat = c.label.rfind("cat-", 0) == 0;
  const Served s =
      serve(readFile(recordedCall(c.label, ".request")), c.radio, session, cat, c.label);
  // An empty ourReply asks for the whole HTTP response to match flrig's. With text in it only the
  // reply's value is compared, so the headers are not looked at.
  if (c.ourReply.empty()) {
    const std::string ours = c.dataModes ? withoutDataModes(s.response) : s.response;
    EXPECT_EQ(comparable(ours, c.label),
              comparable(readFile(recordedCall(c.label, ".response")), c.label))
        << c.why;
  } else {
    EXPECT_EQ(replyText(s.outcome), c.ourReply) << c.why;
  }
  // Checked in each case, also when ourCommand is empty, which then means that nothing may be
  // sent.
  EXPECT_EQ(s.command, c.ourCommand);
  if (c.flrigSentTheSame) {
    EXPECT_EQ(s.command, flrigCommands(c.label));
  } else {
    // A listed difference must stay a real one: if a new recording or a change of ours makes the
    // commands agree, this fails until the case is moved to a helper that expects the same
    // command.
    EXPECT_NE(s.command, flrigCommands(c.label)) << "flrig now sends the same: " << c.why;
  }
}

// Starts from FlrigRadio's defaults and changes only what the case needs. The parameter is a plain
// function pointer, so the lambdas passed in cannot capture anything.
FlrigRadio radio(void (*change)(FlrigRadio&)) {
  FlrigRadio r;
  change(r);
  return r;
}

// flrig's answer, and the same command to the radio.
RecordedCase asFlrig(std::string label, std::string command = "", FlrigRadio r = {}) {
  // An empty command means that flrig, too, sent nothing beyond its polling queries. The field
  // dataModes is left at its default, false.
  return {std::move(label), r, "", std::move(command), true, ""};
}
// flrig's answer, another command.
RecordedCase commandDiffers(std::string label, std::string command, std::string why,
                            FlrigRadio r = {}) {
  return {std::move(label), r, "", std::move(command), false, std::move(why)};
}
// Another answer, the same command.
RecordedCase replyDiffers(std::string label, std::string reply, std::string why,
                          FlrigRadio r = {}) {
  // Takes no command: it suits calls for which neither side sends the radio anything but queries.
  return {std::move(label), r, std::move(reply), "", true, std::move(why)};
}
// flrig's answer with the data modes in its mode list, the same command.
RecordedCase withDataModes(std::string label) {
  return {std::move(label), {}, "", "", true, kDataModesWhy, true};
}
// Another answer and another command.
RecordedCase bothDiffer(std::string label, std::string reply, std::string command, std::string why,
                        FlrigRadio r = {}) {
  return {std::move(label), r, std::move(reply), std::move(command), false, std::move(why)};
}

// These reasons are streamed into the checks, so a failing case prints why it was listed as
// differing.
const std::string kSplitDigit = "flrig's TS-450S driver reads any split digit as on";
const std::string kKeptControl = "flrig keeps what a client set for a control the radio lacks";
const std::string kModeFilter =
    "flrig also sets the mode's own filter; here the radio keeps the filters it has";
const std::string kModeAgain = "flrig sends the mode again before the filter";
const std::string kOwnQuery = "the command is a query, which flrig's polling makes too";
const std::string kSplitA = "flrig selects VFO A for receiving even when it is already";
// So set-modeB expects "FR1;MD5;FL;IF;FR0;": VFO B is made the receiving one, its mode is set,
// filter and state are asked for, and only then is VFO A selected again. Without FR1 first, MD5
// would change VFO A's mode.
const std::string kModeInUse = "flrig's MD sets the mode of the VFO in use, VFO A, not VFO B's";

// None of these cases expects a command: the answers come from the state already known. The
// "after" cases give the radio the state the earlier set had left, since each starts from a new
// radio.
INSTANTIATE_TEST_SUITE_P(
    Reads, FlrigRecorded,
    ::testing::Values(
        asFlrig("version"), asFlrig("xcvr"), withDataModes("modes"), asFlrig("bws"), asFlrig("vfo"),
        asFlrig("vfoA"), asFlrig("vfoB"), asFlrig("AB"), asFlrig("mode"), asFlrig("modeA"),
        asFlrig("modeB"), asFlrig("sideband"), asFlrig("bw"), asFlrig("bwA"), asFlrig("bwB"),
        asFlrig("ptt"), asFlrig("smeter"), asFlrig("dbm"), asFlrig("sunits"), asFlrig("pwrmeter"),
        asFlrig("pwrmeter-scale"), asFlrig("maxpwr"), asFlrig("swrmeter"), asFlrig("notch"),
        asFlrig("power"), asFlrig("volume"), asFlrig("rfgain"), asFlrig("micgain"),
        asFlrig("cwio-wpm"),
        asFlrig("vfoA-after-set", "", radio([](FlrigRadio& r) { r.vfoA = 7'030'000; })),
        asFlrig("vfo-after-set", "", radio([](FlrigRadio& r) { r.hertz = 7'030'000; })),
        asFlrig("vfoB-after-set", "", radio([](FlrigRadio& r) { r.vfoB = 7'040'000; })),
        asFlrig("mode-after-set", "", radio([](FlrigRadio& r) { r.mode = '2'; })),
        asFlrig("bw-after-set-mode", "", radio([](FlrigRadio& r) { r.filters = "007007"; })),
        asFlrig("modeA-after-set", "", radio([](FlrigRadio& r) { r.mode = '3'; })),
        asFlrig("sideband-in-cw", "", radio([](FlrigRadio& r) { r.mode = '3'; })),
        asFlrig("modeB-after-set", "", radio([](FlrigRadio& r) { r.otherVfoMode = '5'; })),
        asFlrig("bw-after-set-bw", "", radio([](FlrigRadio& r) { r.filters = "007003"; })),
        asFlrig("AB-after-set-B", "", radio([](FlrigRadio& r) { r.function = '1'; })),
        asFlrig("vfo-on-B", "", radio([](FlrigRadio& r) {
                  // The frequency in use is the field hertz, apart from vfoA and vfoB, so
                  // selecting VFO B with function '1' does not bring its frequency along; the case
                  // has to set both.
                  r.function = '1';
                  r.hertz = 7'050'000;
                })),
        asFlrig("mode-on-B", "", radio([](FlrigRadio& r) {
                  // The field mode belongs to the VFO in use, here B; otherVfoMode, used by
                  // modeB-after-set, belongs to the one not in use.
                  r.function = '1';
                  r.mode = '2';
                })),
        asFlrig("split-after-on", "", radio([](FlrigRadio& r) { r.split = '1'; })),
        asFlrig("ptt-after-on", "", radio([](FlrigRadio& r) { r.transmit = '1'; })),
        replyDiffers("split", "<value><i4>0</i4></value>", kSplitDigit),
        replyDiffers("split-after-off", "<value><i4>0</i4></value>", kSplitDigit),
        replyDiffers("info",
                     "<value>R:TS-450S\nT:R\nFA:14195000\nM:LSB\nL:CW\nU:\nN:0\nVol:0\nMic:0\n"
                     "Rfg:15\n</value>",
                     "flrig 1.4.7 gives the frequency as 0"),
        replyDiffers("notch-after-set", "<value><i4>0</i4></value>", kKeptControl),
        replyDiffers("power-after-set", "<value><i4>0</i4></value>", kKeptControl)),
    [](const ::testing::TestParamInfo<RecordedCase>& info) {
      // GoogleTest takes only letters, digits and underscores in a case name and refuses
      // duplicates, so labels with hyphens are converted and must stay distinct within a suite.
      return testing_support::identifierFrom(info.param.label);
    });

// Frequencies go out as eleven digits of hertz, so 7,030,000 Hz is "FA00007030000;". The mod cases
// add to the radio's state: 7,037,000 becomes 7,037,100 and 7,042,000 becomes 7,041,900. Choosing
// a VFO moves both receiving and transmitting (FR1;FT1;), while split moves transmitting alone
// (FT1;). Cases without a command check that nothing is sent.
INSTANTIATE_TEST_SUITE_P(
    Sets, FlrigRecorded,
    ::testing::Values(
        asFlrig("set-vfoA", "FA00007030000;"), asFlrig("set-vfoB", "FB00007040000;"),
        asFlrig("set-verify-vfoA", "FA00007031000;"), asFlrig("set-verify-vfoB", "FB00007041000;"),
        asFlrig("set-vfoA-fast", "FA00007032000;"), asFlrig("set-vfoB-fast", "FB00007042000;"),
        asFlrig("set-vfo", "FA00007033000;"), asFlrig("set-verify-vfo", "FA00007034000;"),
        asFlrig("set-frequency", "FA00007035000;"),
        asFlrig("set-verify-frequency", "FA00007036000;"),
        asFlrig("main-set-frequency", "FA00007037000;"),
        asFlrig("mod-vfoA", "FA00007037100;", radio([](FlrigRadio& r) { r.vfoA = 7'037'000; })),
        commandDiffers("mod-vfoB", "FB00007041900;",
                       "flrig sends VFO B's old frequency and moves only its own copy",
                       radio([](FlrigRadio& r) { r.vfoB = 7'042'000; })),
        asFlrig("set-vfoA-int"), asFlrig("set-vfoA-string"),
        bothDiffer("set-vfoA-no-argument", "fault: type error", "",
                   "flrig takes a missing frequency as 0 Hz and sends it to the radio"),
        commandDiffers("set-mode", "MD2;", kModeFilter),
        commandDiffers("set-modeA", "MD3;", kModeFilter),
        commandDiffers("set-modeB", "FR1;MD5;FL;IF;FR0;", kModeInUse),
        commandDiffers("set-verify-mode", "MD4;", kModeFilter,
                       radio([](FlrigRadio& r) { r.mode = '4'; })),
        commandDiffers("set-mode-cw-r", "MD7;", kModeFilter), asFlrig("set-mode-unknown"),
        asFlrig("set-mode-int"),
        commandDiffers("set-bandwidth", "FL007007;",
                       "flrig's TS-450S table names its filters, so it always takes the last, CW"),
        commandDiffers("set-verify-bandwidth", "FL007009;", kModeAgain),
        commandDiffers("set-bw", "FL007003;", kModeAgain), asFlrig("set-verify-bw"),
        asFlrig("set-BW"), asFlrig("set-BW-out-of-range"), asFlrig("set-verify-BW"),
        asFlrig("mod-bw"),
        bothDiffer("set-bwA", "<value></value>", "FL007007;",
                   "Hamlib's FLRig backend sets a passband with it; flrig 1.4 lacks it"),
        asFlrig("set-bandwidth-string"), asFlrig("set-AB-B", "FR1;FT1;"),
        asFlrig("set-AB-A", "FR0;FT0;", radio([](FlrigRadio& r) { r.function = '1'; })),
        asFlrig("set-verify-AB-B", "FR1;FT1;"), asFlrig("set-AB-wrong"), asFlrig("set-AB-int"),
        commandDiffers("set-split-on", "FT1;", kSplitA),
        commandDiffers("set-split-off", "FT0;", kSplitA,
                       radio([](FlrigRadio& r) { r.split = '1'; })),
        asFlrig("set-split-boolean"),
        commandDiffers("swap", "", "the radio cannot swap its VFOs by command"),
        commandDiffers("vfoA2B", "FB00014195000;FR1;MD1;FL;IF;FR0;", kModeInUse),
        asFlrig("freqA2B", "FB00014195000;"),
        commandDiffers("modeA2B", "FR1;MD1;FL;IF;FR0;", kModeInUse), asFlrig("set-ptt-on", "TX;"),
        asFlrig("set-ptt-off", "RX;", radio([](FlrigRadio& r) { r.transmit = '1'; })),
        asFlrig("set-ptt-fast-on", "TX;"),
        asFlrig("set-verify-ptt-on", "TX;", radio([](FlrigRadio& r) { r.transmit = '1'; })),
        asFlrig("set-ptt-string"), asFlrig("set-ptt-double"), asFlrig("set-notch"),
        asFlrig("set-power"),
        commandDiffers("set-volume", "", "flrig sends a volume command the TS-450S lacks (AG)"),
        commandDiffers("mod-rfg", "", "flrig sends an RF gain command the TS-450S lacks (RG)"),
        asFlrig("set-rfgain"),
        commandDiffers("set-micgain", "",
                       "flrig sends a microphone gain command the TS-450S lacks (MG)"),
        asFlrig("cwio-set-wpm"), asFlrig("cwio-text"), asFlrig("fskio-text"),
        commandDiffers("tune", "", "flrig works the antenna tuner (AC), which is not served"),
        commandDiffers("cat-string", "FA;", kOwnQuery), asFlrig("cat-string-id", "ID;"),
        asFlrig("cat-string-set", "MD2;"), commandDiffers("cat-string-hex", "FA;", kOwnQuery),
        asFlrig("cat-string-empty"), asFlrig("cat-string-int"),
        commandDiffers("cat-priority", "FA;", kOwnQuery)),
    [](const ::testing::TestParamInfo<RecordedCase>& info) {
      return testing_support::identifierFrom(info.param.label);
    });

// A call that cannot be read as XML has no method name, hence nothing before the colon in ":
// unknown method name". The multicall answer contains the mode list, so it gains the data modes as
// well.
INSTANTIATE_TEST_SUITE_P(
    Faults, FlrigRecorded,
    ::testing::Values(asFlrig("method-help-unknown"), asFlrig("unknown-method"),
                      replyDiffers("unknown-method-markup", "fault: : unknown method name",
                                   "the name is not XML (Python wrote & and < as they are)"),
                      asFlrig("get-vfo-extra-argument"), withDataModes("multicall"),
                      asFlrig("multicall-not-array")),
    [](const ::testing::TestParamInfo<RecordedCase>& info) {
      return testing_support::identifierFrom(info.param.label);
    });

TEST(FlrigRecorded, TheUpdateAfterTheSummaryTellsTheSmeterAndTheControlsAsFlrigDid) {
  FlrigSession session;
  FlrigRadio radio;
  // Served only for what it leaves in the session, which the two updates then share; its answer is
  // checked in the Reads cases. A new session for each call would lose that.
  serve(readFile(recordedCall("info", ".request")), radio, session, false);
  for (const std::string label : {"update", "update-again"}) {
    const Served s = serve(readFile(recordedCall(label, ".request")), radio, session, false);
    // Numbers are masked for these labels, but which entries the answer has, and their order, must
    // still be flrig's.
    EXPECT_EQ(comparable(s.response, label),
              comparable(readFile(recordedCall(label, ".response")), label));
  }
}

TEST(FlrigRecorded, ListsEveryMethodFlrigListsAndTheTwoHamlibCallsBeside) {
  FlrigSession session;
  const Served s = serve(readFile(recordedCall("list-methods", ".request")), {}, session, false);
  const std::string flrigs = readFile(recordedCall("list-methods", ".response"));
  std::string ours = withoutServer(s.response);
  for (const std::string extra : {"rig.set_bwA", "rig.set_bwB"}) {
    const std::string element = "<value>" + extra + "</value>";
    const auto at = ours.find(element);
    // ASSERT rather than EXPECT, because erasing at npos would throw.
    ASSERT_NE(at, std::string::npos) << extra;
    ours.erase(at, element.size());
  }
  // Content-length aside, the rest is flrig's answer.
  const auto body = [](const std::string& r) { return r.substr(r.find("\r\n\r\n")); };
  // Each extra element is 26 characters, so our Content-length is 52 higher than flrig's;
  // comparing from the blank line on leaves it out. The order of the remaining names counts.
  EXPECT_EQ(body(ours), body(flrigs));
}

// The HTTP requests made by hand, as the port frames them, beside what flrig did with them.
struct ProbeCase {
  // Three texts in the order the table gives them. An empty ours or flrig means that no status
  // line came back at all.
  std::string label;
  std::string ours;  // the status lines of our answers, in order
  std::string flrig;
};

void PrintTo(const ProbeCase& c, std::ostream* os) {
  *os << c.label;
}

// Joins the status lines of a stream of responses with " | ", so two answers to pipelined requests
// read "HTTP/1.1 200 OK | HTTP/1.1 200 OK". Only lines with "HTTP/1.1 " are found.
std::string statusLines(const std::string& responses) {
  std::string lines;
  std::size_t at = 0;
  while ((at = responses.find("HTTP/1.1 ", at)) != std::string::npos) {
    if (!lines.empty()) lines += " | ";
    lines += responses.substr(at, responses.find("\r\n", at) - at);
    // Steps over the nine characters of "HTTP/1.1 " just found; otherwise the next search would
    // find the same place for ever.
    at += 9;
  }
  return lines;
}

class FlrigRecordedProbe : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(FlrigRecordedProbe, GetsAnAnswerOrARefusalByItsStatus) {
  const ProbeCase& c = GetParam();
  HttpRequestFramer framer;
  framer.add(readFile(recordedCall(c.label, ".request")));
  std::string answers;
  FlrigSession session;
  const FlrigSight facts = FlrigRadio{}.seen();
  // Runs until the framer has nothing more to give, so a file can yield several answers, or none,
  // as with the body cut short. The loop relies on the framer not repeating a refusal without end.
  while (const auto e = framer.next()) {
    if (e->status != HttpStatus::Ok) {
      answers += httpRefusal(e->status);
      continue;
    }
    // All requests of one file share the session, as on one connection; whether raw commands are
    // allowed is left at its default.
    const FlrigOutcome o = handleFlrigCall(readMethodCall(e->body), {facts, session});
    answers += httpXmlResponse(flrigResponseBody(o), !e->keepAlive);
  }
  EXPECT_EQ(statusLines(answers), c.ours);
  // Checks the table against the recording, not our code: it keeps the column on flrig's behaviour
  // true.
  EXPECT_EQ(statusLines(readFile(recordedCall(c.label, ".response"))), c.flrig);
}

// The status tells only how the HTTP side went. A body that is not a call still gets 200 OK, with
// the XML-RPC fault inside, so such rows expect 200.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlrigRecordedProbe,
    ::testing::Values(
        ProbeCase{"http-plain", "HTTP/1.1 200 OK", "HTTP/1.1 200 OK"},
        ProbeCase{"http-no-params", "HTTP/1.1 200 OK", "HTTP/1.1 200 OK"},
        ProbeCase{"http-lf-lines", "HTTP/1.1 200 OK", "HTTP/1.1 200 OK"},
        ProbeCase{"http-1.0", "HTTP/1.1 200 OK", "HTTP/1.1 200 OK"},
        ProbeCase{"http-connection-close", "HTTP/1.1 200 OK", "HTTP/1.1 200 OK"},
        ProbeCase{"http-pipelined", "HTTP/1.1 200 OK | HTTP/1.1 200 OK", "HTTP/1.1 200 OK"},
        ProbeCase{"http-split-sends", "HTTP/1.1 200 OK", "HTTP/1.1 200 OK"},
        ProbeCase{"http-get", "HTTP/1.1 405 Method Not Allowed", ""},
        ProbeCase{"http-no-content-length", "HTTP/1.1 411 Length Required", ""},
        ProbeCase{"http-content-length-zero", "HTTP/1.1 200 OK", ""},
        ProbeCase{"http-other-path", "HTTP/1.1 200 OK", "HTTP/1.1 200 OK"},
        ProbeCase{"http-put", "HTTP/1.1 405 Method Not Allowed", "HTTP/1.1 200 OK"},
        ProbeCase{"http-version-2", "HTTP/1.1 505 HTTP Version Not Supported", "HTTP/1.1 200 OK"},
        ProbeCase{"http-body-not-xml", "HTTP/1.1 200 OK", "HTTP/1.1 200 OK"},
        ProbeCase{"http-body-cut-short", "", ""}),
    [](const ::testing::TestParamInfo<ProbeCase>& info) {
      return testing_support::identifierFrom(info.param.label);
    });

// The complete responses are compared here, since the probe cases look at nothing but the status
// line.
TEST(FlrigRecordedProbe, ABodyThatIsNotACallGetsFlrigsFaultForANamelessMethod) {
  for (const std::string label : {"http-body-not-xml", "http-body-no-method"}) {
    FlrigSession session;
    const Served s = serve(readFile(recordedCall(label, ".request")), {}, session, false);
    EXPECT_EQ(withoutServer(s.response), withoutServer(readFile(recordedCall(label, ".response"))))
        << label;
  }
}

// The type of a recorded response's value: "string", "i4", "boolean", "array", "fault".
std::string replyTypeOf(const std::string& response) {
  // Faults are looked for first, as they have no <param> and would otherwise come out as "none".
  if (response.find("<fault>") != std::string::npos) return "fault";
  // Matches the exact line breaks and tab the responses are laid out with; a response laid out
  // otherwise gives "none".
  const std::string head = "<param>\r\n\t<value>";
  const auto at = response.find(head);
  if (at == std::string::npos) return "none";
  const std::string rest = response.substr(at + head.size());
  for (const std::string type : {"i4", "boolean", "array", "double", "struct"}) {
    if (rest.rfind("<" + type + ">", 0) == 0) return type;
  }
  // In XML-RPC a value without a type element is a string, so text directly after <value> ends up
  // here.
  return "string";
}

TEST(FlrigRecordedClients, FldigisAndHamlibsCallsGetAnswersOfTheTypesFlrigGave) {
  std::vector<std::string> checked, wrong;
  for (const auto& entry : fs::directory_iterator(kRecorded / "clients")) {
    const fs::path request = entry.path();
    if (request.extension() != ".request") continue;
    const std::string name = request.stem().string();
    FlrigSession session;
    // Only types are compared, because the radio's state when the clients asked may differ from
    // this default one and change the values.
    const Served s = serve(readFile(request), FlrigRadio{}, session, false);
    std::string theirs = replyTypeOf(readFile(fs::path(request).replace_extension(".response")));
    // Hamlib asks for rig.set_bwA, which flrig 1.4 lacks and this port serves.
    if (name.rfind("hamlib-rig.set_bwA", 0) == 0) theirs = s.outcome.fault ? "fault" : "string";
    // Mismatches are gathered and reported together after the loop, so one run shows all the calls
    // that went wrong.
    if (replyTypeOf(s.response) != theirs) wrong.push_back(name + ": " + replyTypeOf(s.response));
    checked.push_back(name);
  }
  EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
  // The recordings hold fldigi's and Hamlib's opening calls at least.
  for (const std::string needed :
       {"fldigi-system.listMethods", "fldigi-rig.get_vfo", "fldigi-rig.set_vfo",
        "hamlib-main.get_version", "hamlib-rig.get_vfoA", "hamlib-rig.set_modeA"}) {
    EXPECT_NE(std::find(checked.begin(), checked.end(), needed), checked.end()) << needed;
  }
}

// These answers do not depend on what a client had set before, so a default radio and a new
// session are enough to compare whole responses.
TEST(FlrigRecordedClients, ConstantAnswersAreFlrigsByteForByte) {
  for (const std::string name :
       {"fldigi-rig.get_xcvr", "fldigi-rig.get_modes", "fldigi-rig.get_bws", "hamlib-rig.get_modes",
        "hamlib-main.get_version", "fldigi-rig.get_notch"}) {
    FlrigSession session;
    const fs::path path = kRecorded / "clients" / (name + ".request");
    const Served s = serve(readFile(path), FlrigRadio{}, session, false);
    // Both clients' get_modes recordings lack the data modes, so ours is stripped of them first;
    // the other answers are compared as they are.
    const bool modes = name.ends_with("get_modes");
    EXPECT_EQ(withoutServer(modes ? withoutDataModes(s.response) : s.response),
              withoutServer(readFile(fs::path(path).replace_extension(".response"))))
        << name << (modes ? ": " + kDataModesWhy : "");
  }
}

}  // namespace
}  // namespace quorvan::share
