// flrig's XML-RPC protocol on the radio hub, beside Hamlib's rigctl, as the program serves them:
// HTTP requests in, the radio's bytes out and in, the answers and the panel read back. What a
// method answers for each radio state is in flrig_methods_test; here is what the port adds: the
// HTTP connection around the calls, the calls that wait for the radio after their own command
// (a verify set, rig.cat_string), and the rule for a key whose connection closed, as HTTP
// clients may open a connection per call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "context/transmit_guard.hpp"
#include "flow/program.hpp"
#include "flrig/flrig_protocol.hpp"
#include "rigctl/rigctl_protocol.hpp"
#include "support/case_names.hpp"
#include "support/program_fixture.hpp"
#include "support/screen_checks.hpp"
#include "support/xmlrpc_posts.hpp"

namespace quorvan::testing {
namespace {

using Writes = std::vector<std::string>;
using namespace std::chrono_literals;

// flrig's whole answer to a call whose reply is the value given, Server header aside.
std::string flrigAnswer(std::string_view value, bool closing = false) {
  // Tests compare this text with the port's answer as a whole, so the line ends and the tab before
  // the value count as much as the value does.
  const std::string body = "<?xml version=\"1.0\"?>\r\n<methodResponse><params><param>\r\n\t" +
                           std::string(value) + "\r\n</param></params></methodResponse>\r\n";
  return "HTTP/1.1 200 OK\r\nServer: QUORVAN " QUORVAN_VERSION
         "\r\nContent-Type: text/xml\r\nContent-length: " +
         std::to_string(body.size()) + "\r\n" + (closing ? "Connection: close\r\n" : "") + "\r\n" +
         body;
}

// The notice is 46 characters with its outer blanks, and 17 on either side make a row of 80. Tests
// compare the whole row, so a change of wording must also change the padding.
const std::string kReleasedRow =
    std::string(17, ' ') + " A CLIENT LEFT THE TRANSMITTER KEYED: RX SENT " + std::string(17, ' ');

// Runs the program with both ports open, so a test can set one protocol's clients against the
// other's. Tests talk to it from two sides: as clients through ask, and as the radio through
// writes and the answers they send. Each call of writes gives what was written since the call
// before, so a skipped check shows up in the next one.
class FlrigPort : public ProgramTest {
 protected:
  explicit FlrigPort(bool catStringAllowed = false) : flrig(catStringAllowed) {}
  void SetUp() override {
    radio.runs([this](Platform& platform) {
      return runProgram(platform, {{kRigctlPort, &rigctl}, {kFlrigPort, &flrig}});
    });
    startSharingOnCom1();
  }
  // Hides the base's connect to make flrig's port the default; a test that wants the rigctl port
  // names it.
  ClientId connect(SharedPort port = kFlrigPort) { return ProgramTest::connect(port); }
  void leave(ClientId client) {
    radio.disconnectClient(client);
    radio.settle();
  }
  // Moving the clock only makes timers due; settling afterwards lets the program act on them
  // before the test looks at its writes.
  void wait(std::chrono::milliseconds time) {
    radio.advanceClock(time);
    radio.settle();
  }
  // The client keys the transmitter, and the radio reports transmitting when the hub asks, a
  // second later, for the panel.
  void keyWith(ClientId client) {
    // Three steps that must stay in this order: the set is answered at once, TX; goes out alone,
    // and a second later the status query is answered with transmitting. The clock is therefore
    // one second on when this returns, and no write is left unread for the test that follows.
    EXPECT_EQ(ask(client, post("rig.set_ptt", param("<i4>1</i4>"))),
              flrigAnswer("<value></value>"));
    EXPECT_EQ(writes(), Writes{"TX;"});
    reportAfterASecond({.txRx = '1'});
  }
  // Fields the caller leaves out keep their defaults, so a report without txRx shows the radio
  // receiving again.
  void reportAfterASecond(const IfFields& fields) {
    wait(1s);
    EXPECT_EQ(writes(), Writes{"FL;IF;"});
    radioAnswersStatus(fields);
  }

  share::RigctlProtocol rigctl;
  share::FlrigProtocol flrig;
};

TEST_F(FlrigPort, AReadIsAnsweredFromTheViewInFlrigsWholeForm) {
  const ClientId fldigi = connect();
  EXPECT_EQ(ask(fldigi, post("rig.get_vfo")), flrigAnswer("<value>14195000</value>"));
  EXPECT_EQ(ask(fldigi, post("rig.get_mode")), flrigAnswer("<value>USB</value>"));
  // Nothing was written, so both answers came from the state the hub already held, not from a
  // query made for the call.
  EXPECT_EQ(writes(), Writes{});
  EXPECT_FALSE(radio.clientClosed(fldigi)) << "the connection is kept alive";
}

TEST_F(FlrigPort, ASetIsWrittenAndThePanelFollowsTheRadiosReport) {
  const ClientId fldigi = connect();
  EXPECT_EQ(ask(fldigi, post("rig.set_vfo", param("<double>7050000.000000</double>"))),
            flrigAnswer("<value></value>"));
  EXPECT_EQ(writes(), Writes{"FA00007050000;"});
  radioAnswersStatus({.hz = 7050000});
  // The panel shows tens of hertz: 7050000 Hz becomes 7.050.00, padded on the left to the ten
  // characters read here.
  EXPECT_EQ(row(4, 48, 10), "  7.050.00");
}

TEST_F(FlrigPort, AVerifySetIsAnsweredFromTheReportAfterItsOwnCommand) {
  const ClientId client = connect();
  // An empty answer means the call is still held. The set is followed by a query of its own, FA;,
  // and only the radio's reply to that lets the port answer.
  EXPECT_EQ(ask(client, post("rig.set_verify_frequency", param("<double>7050000</double>"))), "");
  EXPECT_EQ(writes(), Writes{"FA00007050000;FA;"});
  send("FA00007050000;");
  EXPECT_EQ(radio.takeClientAnswer(client), flrigAnswer("<value><i4>1</i4></value>"));
  reportAfterASecond({.hz = 7050000});
  // The radio kept its mode: the verify says so.
  EXPECT_EQ(ask(client, post("rig.set_verify_mode", param("FM"))), "");
  // A mode is verified through the status report instead of a query of its own. MD4; asks for FM,
  // the report below leaves the mode at its default, and so the answer is false. The frequency
  // verify answers with an i4, this one with a boolean.
  EXPECT_EQ(writes(), Writes{"MD4;FL;IF;"});
  radioAnswersStatus({.hz = 7050000});
  EXPECT_EQ(radio.takeClientAnswer(client), flrigAnswer("<value><boolean>0</boolean></value>"));
}

// Hamlib's FLRig backend sends the names the mode list gives for its PKTUSB and PKTLSB (a
// digital-mode program's Data/Pkt): the sidebands, read back under the data mode's name while
// the radio reports that sideband, as on the rigctl port.
TEST_F(FlrigPort, TheDataModesHamlibSendsSetTheSidebands) {
  const ClientId wsjtx = connect();
  EXPECT_EQ(ask(wsjtx, post("rig.set_modeA", param("USB-D"))),
            flrigAnswer("<value><i4>1</i4></value>"));
  EXPECT_EQ(writes(), Writes{"MD2;"});
  reportAfterASecond({.mode = '2'});
  EXPECT_EQ(ask(wsjtx, post("rig.get_modeA")), flrigAnswer("<value>USB-D</value>"));
  EXPECT_EQ(ask(wsjtx, post("rig.set_mode", param("LSB-D"))),
            flrigAnswer("<value><i4>1</i4></value>"));
  EXPECT_EQ(writes(), Writes{"MD1;"});
  reportAfterASecond({.mode = '1'});
  EXPECT_EQ(ask(wsjtx, post("rig.get_mode")), flrigAnswer("<value>LSB-D</value>"));
  EXPECT_EQ(ask(wsjtx, post("rig.get_sideband")), flrigAnswer("<value>L</value>"));
  EXPECT_EQ(textAndColours(screen(), 4, 72, "LSB  ", 14, 0), "ok");
  // A verify set of a data mode is verified against the sideband.
  EXPECT_EQ(ask(wsjtx, post("rig.set_verify_modeA", param("USB-D"))), "");
  EXPECT_EQ(writes(), Writes{"MD2;FL;IF;"});
  radioAnswersStatus({.mode = '2'});
  EXPECT_EQ(radio.takeClientAnswer(wsjtx), flrigAnswer("<value><boolean>1</boolean></value>"));
}

// One data mode for the clients of both ports, each naming it in its own words: a program on
// either port in Data/Pkt reads back the mode it or the other set, and a plain sideband set on
// either port ends it for both.
TEST_F(FlrigPort, ADataModeSetOnOnePortIsReadOnTheOther) {
  const ClientId fldigi = connect();
  const ClientId wsjtx = connect(kRigctlPort);
  EXPECT_EQ(ask(wsjtx, "M PKTUSB -1\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), Writes{"MD2;"});
  EXPECT_EQ(ask(fldigi, post("rig.get_modeA")), "");
  EXPECT_EQ(writes(), Writes{"FL;IF;"});
  radioAnswersStatus({});
  EXPECT_EQ(radio.takeClientAnswer(fldigi), flrigAnswer("<value>USB-D</value>"));
  const std::string info = ask(fldigi, post("rig.get_info"));
  EXPECT_NE(info.find("M:USB-D\n"), std::string::npos) << info;
  EXPECT_EQ(ask(fldigi, post("rig.get_sideband")), flrigAnswer("<value>U</value>"));

  EXPECT_EQ(ask(fldigi, post("rig.set_modeA", param("LSB-D"))),
            flrigAnswer("<value><i4>1</i4></value>"));
  EXPECT_EQ(writes(), Writes{"MD1;"});
  EXPECT_EQ(ask(wsjtx, "m\n"), "");
  EXPECT_EQ(writes(), Writes{"FL;IF;"});
  radioAnswersStatus({.mode = '1'});
  EXPECT_EQ(radio.takeClientAnswer(wsjtx), "PKTLSB\n500\n");

  EXPECT_EQ(ask(fldigi, post("rig.set_modeA", param("LSB"))),
            flrigAnswer("<value><i4>1</i4></value>"));
  EXPECT_EQ(writes(), Writes{"MD1;"});
  EXPECT_EQ(ask(wsjtx, "m\n"), "");
  EXPECT_EQ(writes(), Writes{"FL;IF;"});
  radioAnswersStatus({.mode = '1'});
  EXPECT_EQ(radio.takeClientAnswer(wsjtx), "LSB\n500\n");
  EXPECT_EQ(ask(fldigi, post("rig.get_modeA")), flrigAnswer("<value>LSB</value>"));
}

// Each VFO's own mode, as WSJT-X's split "Rig" needs it: the IF report tells only the mode of the
// VFO in use, so VFO B's is read with VFO B selected for a moment (split kept), and stays known
// until a mode is set; setting it keeps split too, and the panel's VFO B row shows it.
TEST_F(FlrigPort, VfoBsModeIsItsOwnAndSplitStaysOnWhenItIsReadAndSet) {
  const ClientId wsjtx = connect();
  EXPECT_EQ(ask(wsjtx, post("rig.set_split", param("<i4>1</i4>"))), flrigAnswer("<value></value>"));
  EXPECT_EQ(writes(), Writes{"FT1;"});
  EXPECT_EQ(ask(wsjtx, post("rig.get_modeA")), "");
  EXPECT_EQ(writes(), Writes{"FL;IF;"});
  radioAnswersStatus({.split = '1'});
  EXPECT_EQ(radio.takeClientAnswer(wsjtx), flrigAnswer("<value>USB</value>"));

  EXPECT_EQ(ask(wsjtx, post("rig.get_modeB")), "");
  EXPECT_EQ(writes(), Writes{"FR1;FL;IF;FR0;FT1;"});
  send("FL007009;" + ifAnswer({.hz = 7050000, .mode = '1', .function = '1'}) + ";");
  EXPECT_EQ(radio.takeClientAnswer(wsjtx), flrigAnswer("<value>LSB</value>"))
      << "VFO B's own mode, not VFO A's";
  radioReports({.split = '1'});
  // Where the radio stands after the moment on VFO B is asked; VFO B's mode is known.
  EXPECT_EQ(ask(wsjtx, post("rig.get_modeB")), "");
  EXPECT_EQ(writes(), Writes{"FL;IF;"});
  radioAnswersStatus({.split = '1'});
  EXPECT_EQ(radio.takeClientAnswer(wsjtx), flrigAnswer("<value>LSB</value>"));

  EXPECT_EQ(ask(wsjtx, post("rig.set_modeB", param("USB"))),
            flrigAnswer("<value><i4>1</i4></value>"));
  EXPECT_EQ(writes(), Writes{"FR1;MD2;FL;IF;FR0;FT1;"}) << "split set again after VFO B";
  EXPECT_EQ(ask(wsjtx, post("rig.get_split")), "");
  EXPECT_EQ(writes(), Writes{"FL;IF;"});
  send("FL007009;" + ifAnswer({.hz = 7050000, .mode = '2', .function = '1'}) + ";");
  EXPECT_EQ(radio.takeClientAnswer(wsjtx), "") << "the report of VFO B a moment is not the split";
  radioAnswersStatus({.split = '1'});
  EXPECT_EQ(radio.takeClientAnswer(wsjtx), flrigAnswer("<value><i4>1</i4></value>"));
  EXPECT_EQ(textAndColours(screen(), 5, 72, "USB  ", 10, 0), "ok");
  EXPECT_EQ(textAndColours(screen(), 3, 44, "SPLIT", 12, 0), "ok");
  EXPECT_EQ(row(4, 37, 1), "\x10") << "the marker back on VFO A";
  EXPECT_EQ(ask(wsjtx, post("rig.get_modeB")), flrigAnswer("<value>USB</value>"));
  EXPECT_EQ(writes(), Writes{}) << "VFO B's mode as it was set";
}

TEST_F(FlrigPort, AReadOfSeveralReportsAsksForThemInOneWrite) {
  const ClientId fldigi = connect();
  EXPECT_EQ(ask(fldigi, post("rig.set_vfo", param("<double>7050000</double>"))),
            flrigAnswer("<value></value>"));
  EXPECT_EQ(writes(), Writes{"FA00007050000;"});
  EXPECT_EQ(ask(fldigi, post("rig.get_update")), "");
  EXPECT_EQ(writes(), Writes{"FL;IF;SM;"});
  send("FL007009;" + ifAnswer({.hz = 7050000}) + ";SM0010;");
  EXPECT_EQ(radio.takeClientAnswer(fldigi),
            flrigAnswer("<value>S:   33\nR:TS-450S\nT:R\nFA:7050000\nM:USB\nL:CW\nU:\nN:0\n"
                        "Vol:0\nMic:0\nRfg:15\n</value>"));
  EXPECT_EQ(writes(), Writes{});
}

TEST_F(FlrigPort, WhatIsNotAnXmlRpcPostGetsAnHttpErrorAndTheConnectionCloses) {
  const ClientId browser = connect();
  const std::string answer = ask(browser, "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 405 Method Not Allowed\r\n")) << answer;
  EXPECT_NE(answer.find("\r\nAllow: POST\r\n"), std::string::npos) << answer;
  EXPECT_TRUE(radio.clientClosed(browser));
  EXPECT_EQ(writes(), Writes{});
}

TEST_F(FlrigPort, ACallAskingToCloseIsAnsweredAndTheRestIsNotRead) {
  const ClientId script = connect();
  // Both calls arrive in one send. Had the second been carried out, FA00007050000; would appear
  // among the writes, so the empty list below proves it was dropped.
  EXPECT_EQ(ask(script, post("rig.get_vfo", "", "Connection: close\r\n") +
                            post("rig.set_vfo", param("<double>7050000</double>"))),
            flrigAnswer("<value>14195000</value>", true));
  EXPECT_TRUE(radio.clientClosed(script));
  EXPECT_EQ(writes(), Writes{}) << "the call after the closing one is not carried out";
}

TEST_F(FlrigPort, SixtyFourConnectionsAreServedAndTheNextTakesThePlaceOfTheOneIdleLongest) {
  std::vector<ClientId> clients;
  for (int i = 0; i < 64; ++i) {
    clients.push_back(connect());
    wait(100ms);
  }
  // fldigi polls on its first connection: it keeps its place.
  EXPECT_EQ(ask(clients[0], post("rig.get_vfo")), flrigAnswer("<value>14195000</value>"));
  const ClientId next = connect();
  EXPECT_TRUE(radio.clientClosed(clients[1])) << "the one idle longest";
  for (int i = 2; i < 64; ++i) EXPECT_FALSE(radio.clientClosed(clients[i])) << i;
  EXPECT_EQ(ask(next, post("rig.get_vfo")), flrigAnswer("<value>14195000</value>"));
  EXPECT_EQ(ask(clients[0], post("rig.get_mode")), flrigAnswer("<value>USB</value>"));
  EXPECT_EQ(ask(clients[63], post("rig.get_vfo")), flrigAnswer("<value>14195000</value>"));
}

TEST_F(FlrigPort, ACallThatDoesNotArriveWholeWithinTenSecondsIsRefusedAndTheConnectionClosed) {
  const std::string call = post("rig.set_vfo", param("<double>7050000</double>"));
  const std::size_t headerEnd = call.find("\r\n\r\n") + 4;
  struct Case {
    std::string_view name;
    std::string sent;
    std::string_view status;
  };
  const Case cases[] = {
      {"a body shorter than its Content-length", call.substr(0, call.size() - 1),
       "400 Bad Request"},
      {"a header without its end", call.substr(0, headerEnd - 2), "408 Request Timeout"},
      {"a call behind one answered", post("rig.get_vfo") + call.substr(0, headerEnd + 10),
       "400 Bad Request"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ClientId client = connect();
    std::string answered;
    // A byte a second for its last bytes: they do not put the limit off.
    const std::size_t first = c.sent.size() - 5;
    answered += ask(client, c.sent.substr(0, first));
    for (std::size_t i = first; i < c.sent.size(); ++i) {
      wait(1s);
      answered += ask(client, c.sent.substr(i, 1));
    }
    wait(5s - 1ms);
    EXPECT_FALSE(radio.clientClosed(client)) << "not before its time";
    wait(1ms);
    answered += radio.takeClientAnswer(client);
    const std::string refusal = "HTTP/1.1 " + std::string(c.status) + "\r\n";
    const std::size_t at = answered.find(refusal);
    ASSERT_NE(at, std::string::npos) << answered;
    EXPECT_EQ(answered.substr(0, at),
              call.starts_with(c.sent) ? "" : flrigAnswer("<value>14195000</value>"));
    EXPECT_NE(answered.find("\r\nConnection: close\r\n", at), std::string::npos) << answered;
    EXPECT_TRUE(radio.clientClosed(client));
    EXPECT_EQ(writes(), Writes{}) << "nothing of the call is carried out";
  }
}

TEST_F(FlrigPort, ACallOfTheLargestBodyIsTakenAndAFloodBehindAWaitingCallIsCut) {
  const ClientId big = connect();
  // The 61440 blanks go inside the params element, where they add size but no argument, so the
  // call still reads as a plain rig.get_vfo.
  const std::string padding(60 * 1024, ' ');
  EXPECT_EQ(ask(big, post("rig.get_vfo", padding)), flrigAnswer("<value>14195000</value>"));
  // While a call waits for the radio, what follows it is held only up to a bound.
  const ClientId flood = connect();
  // The first call has to wait for the radio, which the test leaves unanswered. The 2000 calls
  // behind it are 204 bytes each, 408000 in all, and pile up until the port closes the connection.
  std::string calls = post("rig.get_vfoB");
  for (int i = 0; i < 2000; ++i) calls += post("rig.get_vfo");
  radio.clientSends(flood, calls);
  radio.settle();
  EXPECT_TRUE(radio.clientClosed(flood));
  // The cut touches only the flooding connection; the one opened before it is still served.
  EXPECT_EQ(ask(big, post("rig.get_mode")), flrigAnswer("<value>USB</value>"));
}

// --- the key of a connection that closed ----------------------------------------------------

TEST_F(FlrigPort, AKeyWhoseConnectionClosedIsReleasedWhenNoNewConnectionCallsWithinFiveSeconds) {
  const ClientId once = connect();
  const ClientId poller = connect();
  // The poller must make its first call before the key is pressed. That is what marks it as an
  // older connection, so its later call cannot take the key over.
  EXPECT_EQ(ask(poller, post("rig.get_vfo")), flrigAnswer("<value>14195000</value>"));
  keyWith(once);
  leave(once);
  EXPECT_EQ(writes(), Writes{}) << "not at once: the client may call again on a new connection";
  // One millisecond short of the five seconds, so that the next millisecond shows the exact limit.
  wait(4999ms);
  // A connection that had called before is not the one that keyed, and takes nothing over.
  ask(poller, post("rig.get_vfo"));
  EXPECT_EQ(writes(), Writes{});
  wait(1ms);
  EXPECT_EQ(writes(), Writes{"RX;"});
  EXPECT_EQ(row(25), kReleasedRow);
}

// A logger that opens a connection for every read, as a proxy made per call does, holds no key
// on the air: only a call that sets the PTT takes it over.
TEST_F(FlrigPort, ReadsOnANewConnectionEverySecondDoNotHoldTheKey) {
  const ClientId keyer = connect();
  keyWith(keyer);
  leave(keyer);
  for (int call = 0; call < 5; ++call) {
    const ClientId logger = connect();
    EXPECT_EQ(ask(logger, post(call % 2 == 0 ? "rig.get_vfo" : "rig.get_ptt")),
              flrigAnswer(call % 2 == 0 ? "<value>14195000</value>" : "<value><i4>1</i4></value>"));
    leave(logger);
    wait(call < 4 ? 1000ms : 999ms);
    EXPECT_EQ(writes(), Writes{}) << "after call " << call;
  }
  wait(1ms);
  EXPECT_EQ(writes(), Writes{"RX;"}) << "five seconds after the keyer left, however many read";
  EXPECT_EQ(row(25), kReleasedRow);
  EXPECT_EQ(coloursOfRun(screen(), 25, 18, 46, 15, 4), "ok");
}

// A call that sets the PTT, on a new connection within the handover.
struct PttCall {
  const char* method;
  int value;
  Writes written;  // what the call writes to the radio
  bool keyStands;  // the key is then the new connection's
};
void PrintTo(const PttCall& c, std::ostream* out) {
  *out << c.method << " " << c.value;
}

class FlrigKeyTakenOver : public FlrigPort, public ::testing::WithParamInterface<PttCall> {};

TEST_P(FlrigKeyTakenOver, ByTheNextCallThatSetsThePtt) {
  const PttCall& call = GetParam();
  const ClientId keyer = connect();
  keyWith(keyer);
  leave(keyer);
  wait(4000ms);
  const ClientId next = connect();
  ask(next, post(call.method, param("<i4>" + std::to_string(call.value) + "</i4>")));
  EXPECT_EQ(writes(), call.written);
  reportAfterASecond({.txRx = call.keyStands ? '1' : '0'});
  wait(10s);
  EXPECT_EQ(writes(), Writes{}) << "the handover is over: the key was taken, or released";
  EXPECT_EQ(row(25), std::string(80, ' ')) << "nobody left it: nothing to say";
  leave(next);
  wait(4999ms);
  EXPECT_EQ(writes(), Writes{});
  wait(1ms);
  // The new connection's own close hands its key on, as the keyer's did.
  EXPECT_EQ(writes(), call.keyStands ? Writes{"RX;"} : Writes{});
}

INSTANTIATE_TEST_SUITE_P(Calls, FlrigKeyTakenOver,
                         ::testing::Values(PttCall{"rig.set_ptt", 1, {"TX;"}, true},
                                           PttCall{"rig.set_ptt", 0, {"RX;"}, false},
                                           PttCall{"rig.set_ptt_fast", 1, {"TX;"}, true},
                                           PttCall{"rig.set_ptt_fast", 0, {"RX;"}, false}),
                         testing_support::CaseNameFromPrint());

TEST_F(FlrigPort, AReadOfTheKeyOnTheOtherPortHoldsNothingEither) {
  const ClientId keyer = connect();
  keyWith(keyer);
  leave(keyer);
  EXPECT_EQ(ask(connect(kRigctlPort), "t\n"), "1\n");
  wait(5000ms);
  EXPECT_EQ(writes(), Writes{"RX;"}) << "the rigctl client read, and took no key";
}

TEST_F(FlrigPort, AKeyReleasedByTheNextConnectionLeavesNothingToRelease) {
  const ClientId keyer = connect();
  keyWith(keyer);
  leave(keyer);
  EXPECT_EQ(ask(connect(), post("rig.set_ptt", param("<i4>0</i4>"))),
            flrigAnswer("<value></value>"));
  EXPECT_EQ(writes(), Writes{"RX;"});
  reportAfterASecond({});
  // Twice the waiting time, to show that the explicit release also ended the pending one;
  // otherwise a second RX; would follow.
  wait(10s);
  EXPECT_EQ(writes(), Writes{});
  EXPECT_NE(row(25), kReleasedRow);
}

TEST_F(FlrigPort, TheRigctlPortStillReleasesAtOnce) {
  const ClientId hamlib = connect(kRigctlPort);
  EXPECT_EQ(ask(hamlib, "T 1\n"), "RPRT 0\n");
  // Discards what the key itself wrote, so the check below sees only the release.
  writes();
  leave(hamlib);
  EXPECT_EQ(writes(), Writes{"RX;"});
}

TEST_F(FlrigPort, AKeyLeftWhenTheProgramEndsIsReleased) {
  const ClientId keyer = connect();
  keyWith(keyer);
  leave(keyer);
  // The program is ended inside the five seconds, so the release cannot be the timer's.
  type("q");
  EXPECT_EQ(writes(), Writes{"RX;"});
}

// --- the transmit time limit ---------------------------------------------------------------

// fldigi keeps its connection open and its key standing: the limit ends the transmission.
TEST_F(FlrigPort, AKeyIsEndedAtTheTransmitLimitWhileItsConnectionStaysOpen) {
  const ClientId fldigi = connect();
  keyWith(fldigi);
  const auto keyedAt = radio.now() - 1s;
  wait(kDefaultTransmitLimit - 1s - 1ms);
  EXPECT_EQ(writes(), Writes{});
  wait(1ms);
  EXPECT_EQ(writes(), Writes{"RX;"});
  EXPECT_EQ(radio.lastRadioWriteAt(), keyedAt + kDefaultTransmitLimit);
  EXPECT_EQ(row(25),
            std::string(25, ' ') + " TRANSMIT TIME LIMIT: RX SENT " + std::string(25, ' '));
  EXPECT_EQ(coloursOfRun(screen(), 25, 26, 30, 15, 4), "ok");
  // fldigi's next read of the PTT asks the radio, which has taken the RX.
  EXPECT_EQ(ask(fldigi, post("rig.get_ptt")), "");
  EXPECT_EQ(writes(), Writes{"FL;IF;"});
  radioAnswersStatus({});
  EXPECT_EQ(radio.takeClientAnswer(fldigi), flrigAnswer("<value><i4>0</i4></value>"));
  leave(fldigi);
  wait(10s);
  EXPECT_EQ(writes(), Writes{}) << "the key went with the RX: nothing is left to release";
}

// --- raw CAT commands -----------------------------------------------------------------------

TEST_F(FlrigPort, RawCatCommandsAreRefusedUnlessTheSettingsAllowThem) {
  const ClientId client = connect();
  EXPECT_EQ(ask(client, post("rig.cat_string", param("FA00007000000;"))),
            flrigAnswer("<value><i4>0</i4></value>"));
  EXPECT_EQ(ask(client, post("rig.cat_priority", param("TX;"))),
            flrigAnswer("<value><i4>0</i4></value>"));
  EXPECT_EQ(writes(), Writes{});
}

// The same port with raw commands switched on. The setting is passed at construction, so it needs
// a fixture of its own rather than a step in the tests.
class FlrigPortWithCatStrings : public FlrigPort {
 protected:
  FlrigPortWithCatStrings() : FlrigPort(true) {}
};

TEST_F(FlrigPortWithCatStrings, ACatStringIsAnsweredWithTheRadiosOwnAnswer) {
  const ClientId client = connect();
  EXPECT_EQ(ask(client, post("rig.cat_string", param("FB;"))), "");
  EXPECT_EQ(writes(), Writes{"FB;"});
  send("SM0012;");
  EXPECT_EQ(radio.takeClientAnswer(client), "") << "an answer under another head is not its own";
  // The answer is matched by its two-letter head: SM0012; left the call waiting, FB ends it.
  send("FB00007050000;");
  EXPECT_EQ(radio.takeClientAnswer(client), flrigAnswer("<value>FB00007050000;</value>"));
  // In flrig's hex form, the answer comes back in hex.
  EXPECT_EQ(ask(client, post("rig.cat_string", param("x46x42x3B"))), "");
  send("FB00007050000;");
  // Each character becomes its ASCII code, with blanks between: F is 46, B is 42, 0 is 30 and the
  // closing semicolon is 3B.
  EXPECT_EQ(radio.takeClientAnswer(client),
            flrigAnswer("<value>46 42 30 30 30 30 37 30 35 30 30 30 30 3B</value>"));
}

TEST_F(FlrigPortWithCatStrings, TheRadiosRefusalAndItsSilenceAreFlrigsAnswers) {
  const ClientId client = connect();
  EXPECT_EQ(ask(client, post("rig.cat_string", param("FA00099999999;"))), "");
  send("?;");
  EXPECT_EQ(radio.takeClientAnswer(client), flrigAnswer("<value>?;</value>"));
  EXPECT_EQ(ask(client, post("rig.cat_string", param("ID;"))), "");
  // The radio says nothing, and after two seconds the call is answered with a text in place of the
  // radio's answer, so the client is not left waiting.
  wait(2s);
  EXPECT_EQ(radio.takeClientAnswer(client), flrigAnswer("<value>No response: TS-450S</value>"));
}

TEST_F(FlrigPortWithCatStrings, AKeyByACatStringIsGuardedAsAnyOther) {
  const ClientId client = connect();
  // The key goes out as a raw command rather than through rig.set_ptt. The hub must still
  // recognise TX; as keying, or nothing would be released after the client leaves.
  ask(client, post("rig.cat_priority", param("TX;")));
  EXPECT_EQ(writes(), Writes{"TX;"});
  reportAfterASecond({.txRx = '1'});
  leave(client);
  wait(5s);
  EXPECT_EQ(writes(), Writes{"RX;"});
}

}  // namespace
}  // namespace quorvan::testing
