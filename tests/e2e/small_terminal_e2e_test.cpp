// The real program in a real terminal of 80x24, the size most terminal emulators open with:
// rows 1-24 as on 25 rows, and the notice of a silent radio on the spare row 14, where nothing
// stands, instead of the row the terminal does not have. Resizing moves it between the two
// places; a terminal smaller than 80x24 asks to be enlarged, and meanwhile the hidden panel takes
// no key while the radio and the clients of the shared ports are served.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "free_port.hpp"
#include "loopback_client.hpp"
#include "terminal_harness.hpp"

namespace quorvan::e2e {
namespace {

const std::string kNotice = " NO ANSWER FROM THE RADIO ";

bool noticeOnRow(const TermScreen& s, int row) {
  return s.text(row, 28, 26) == kNotice;
}

TEST(EndToEndSmallTerminal, EightyByTwentyFourShowsThePanelAndTheNoticeOnTheSpareRow) {
  RadioLine radio;
  TmuxTerminal term({QUORVAN_BINARY, "--com1", radio.slavePath()}, "", {80, 24});
  TermScreen s = term.waitFor([](const TermScreen& t) { return t.text(22, 4, 5) == "Which"; });
  ASSERT_EQ(s.text(22, 3, 22), " Which Comport is your") << s.dump();
  term.sendText("1");
  EXPECT_EQ(radio.receive(10s, "FL;PT;FS;IF;"), "AI1;AI1;PT;FL;MX;LK;FS;IF;FL;PT;FS;IF;");

  // The radio stays silent: after five seconds its notice stands on row 14.
  s = term.waitFor([](const TermScreen& t) { return noticeOnRow(t, 14); }, 15s);
  ASSERT_TRUE(noticeOnRow(s, 14)) << s.dump();
  EXPECT_EQ(s.colours(14, 28, 26, 15, 4), "ok") << "bright white on red";
  EXPECT_EQ(s.text(14, 1, 27), std::string(27, ' '));
  EXPECT_EQ(s.text(14, 54, 27), std::string(27, ' '));
  // Everything else where the 25-row screen has it.
  EXPECT_EQ(s.text(1, 1, 3), " ∙ ");
  EXPECT_EQ(s.colours(1, 1, 1, 1, 7), "ok") << "the grey panel";
  EXPECT_EQ(s.text(10, 26, 30), "KENWOOD HF TRANSCEIVER TS-450S");
  EXPECT_EQ(s.text(12, 28, 7), "QUORVAN");
  EXPECT_EQ(s.colours(12, 1, 80, 15, 1), "ok") << "the blue title bar";
  EXPECT_EQ(s.colours(13, 1, 80, 0, 3), "ok") << "the cyan prompt line";
  EXPECT_EQ(s.text(15, 2, 16), "F1:  RCVE SOURCE");
  EXPECT_EQ(s.text(24, 2, 14), "F10: XMIT/RCVE");
  EXPECT_EQ(s.text(24, 60, 20), "PAGE DN: NEXT SCREEN");

  // Help page 2 and back: the notice stays where it is.
  term.sendKey("PageDown");
  s = term.waitFor([](const TermScreen& t) { return t.text(15, 55, 9) == "ALT-A KEY"; });
  EXPECT_TRUE(noticeOnRow(s, 14)) << s.dump();

  // Enlarged to 25 rows, the screen is the 25-row one: the notice on row 25, row 14 empty.
  term.resize({80, 25});
  s = term.waitFor([](const TermScreen& t) { return noticeOnRow(t, 25); });
  ASSERT_TRUE(noticeOnRow(s, 25)) << s.dump();
  EXPECT_EQ(s.text(14), std::string(80, ' ')) << s.dump();
  term.resize({80, 24});
  s = term.waitFor([](const TermScreen& t) { return noticeOnRow(t, 14); });
  EXPECT_TRUE(noticeOnRow(s, 14)) << s.dump();

  // The radio's next character takes the notice away.
  radio.send("?;");
  s = term.waitFor([](const TermScreen& t) { return !noticeOnRow(t, 14); });
  EXPECT_EQ(s.text(14), std::string(80, ' ')) << s.dump();
  term.sendText("q");
  term.waitFor([&](const TermScreen&) { return term.paneDead(); });
  EXPECT_TRUE(term.paneDead());
}

// The radio's status report as it sends it: VFO A at the frequency given, receiving, USB.
std::string ifReport(const std::string& elevenDigits) {
  return "IF" + elevenDigits + "     +000000000020000080;";
}
// Its answers to the panel's poll: the filters, then the status.
std::string pollAnswers(const std::string& elevenDigits) {
  return "FL007009;" + ifReport(elevenDigits);
}

bool showsTooSmallNotice(const TermScreen& s) {
  return s.text(1, 1, 36) == "QUORVAN needs a terminal of at least";
}

// One request on a new connection to a shared port, and what the port answers within the time.
std::string askPort(int port, const std::string& request, const std::string& answerEnd) {
  const int fd = connectToLoopback(port);
  if (fd < 0) return "(no connection)";
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  const std::string answer = receiveFromLoopback(fd, answerEnd, 10s);
  ::close(fd);
  return answer;
}

std::string xmlRpcCall(const std::string& method) {
  const std::string body =
      "<?xml version=\"1.0\"?><methodCall><methodName>" + method + "</methodName></methodCall>";
  return "POST /RPC2 HTTP/1.1\r\nContent-Type: text/xml\r\nContent-length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST(EndToEndSmallTerminal, AHiddenPanelTakesNoKeyAndTheRadioAndItsClientsAreServed) {
  RadioLine radio;
  const int rigctl = freePort();
  int xmlrpc = freePort();
  while (xmlrpc == rigctl) xmlrpc = freePort();
  TmuxTerminal term({QUORVAN_BINARY, "--com1", radio.slavePath(), "--share", std::to_string(rigctl),
                     "--share-xmlrpc", std::to_string(xmlrpc)});
  TermScreen s = term.waitFor([](const TermScreen& t) { return t.text(22, 4, 5) == "Which"; });
  ASSERT_EQ(s.text(22, 3, 22), " Which Comport is your") << s.dump();
  term.sendText("1");
  EXPECT_EQ(radio.receive(10s, "FL;PT;FS;IF;"), "AI1;AI1;PT;FL;MX;LK;FS;IF;FL;PT;FS;IF;");
  radio.send(ifReport("00014195000"));
  s = term.waitFor([](const TermScreen& t) { return t.text(4, 48, 10) == " 14.195.00"; });
  ASSERT_EQ(s.text(4, 48, 10), " 14.195.00") << s.dump();
  // The questions for the rows out of use, asked once after the first IF report.
  EXPECT_EQ(radio.receive(10s, "FB;"), "MR0 00;FB;");

  // Hidden: F10 (transmit), Up (tune) and A (the frequency dialogue) are thrown away.
  term.resize({80, 20});
  s = term.waitFor(showsTooSmallNotice);
  ASSERT_TRUE(showsTooSmallNotice(s)) << s.dump();
  term.sendKey("F10");
  term.sendKey("Up");
  term.sendText("A");
  // The radio's report is still taken, and both ports answer from it.
  radio.send(pollAnswers("00007050000"));
  EXPECT_EQ(askPort(rigctl, "f\n", "\n"), "7050000\n");
  const std::string vfo = askPort(xmlrpc, xmlRpcCall("rig.get_vfo"), "</methodResponse>\r\n");
  EXPECT_NE(vfo.find("<value>7050000</value>"), std::string::npos) << vfo;
  EXPECT_EQ(radio.receive(2s), "") << "no key was carried out while the panel was hidden";

  // Shown again: the panel as it stands now, and the keys are not carried out later either.
  term.resize({80, 25});
  s = term.waitFor([](const TermScreen& t) { return t.text(4, 48, 10) == "  7.050.00"; });
  ASSERT_EQ(s.text(4, 48, 10), "  7.050.00") << s.dump();
  EXPECT_EQ(radio.receive(2s), "") << "no transmit, no retune";
  s = term.capture();
  EXPECT_EQ(s.text(13), std::string(80, ' ')) << "no dialogue was opened";
  EXPECT_EQ(s.text(8, 5, 4), "RCVE");

  // The same keys on the panel shown are carried out.
  term.sendKey("Up");
  EXPECT_EQ(radio.receive(5s, "IF;"), "fa00007050010;FL;PT;FS;IF;");
  term.sendKey("F10");
  EXPECT_EQ(radio.receive(5s, "IF;"), "tx;FL;PT;FS;IF;");
  radio.send("IF00007050000     +000000000120000080;");
  s = term.waitFor([](const TermScreen& t) { return t.text(8, 5, 4) == "XMIT"; });
  term.sendKey("F10");
  EXPECT_EQ(radio.receive(5s, "IF;"), "rx;FL;PT;FS;IF;");
  term.sendText("q");
  term.waitFor([&](const TermScreen&) { return term.paneDead(); });
  EXPECT_TRUE(term.paneDead());
}

TEST(EndToEndSmallTerminal, CtrlCOnTheHiddenPanelEndsTheProgram) {
  RadioLine radio;
  TmuxTerminal term({QUORVAN_BINARY, "--com1", radio.slavePath()});
  term.waitFor([](const TermScreen& t) { return t.text(22, 4, 5) == "Which"; });
  term.sendText("1");
  radio.receive(10s, "FL;PT;FS;IF;");
  term.resize({60, 20});
  TermScreen s = term.waitFor(showsTooSmallNotice);
  ASSERT_TRUE(showsTooSmallNotice(s)) << s.dump();
  term.sendKey("C-c");
  term.waitFor([&](const TermScreen&) { return term.paneDead(); });
  EXPECT_TRUE(term.paneDead());
}

TEST(EndToEndSmallTerminal, ATerminalSmallerThanEightyByTwentyFourIsAskedToGrow) {
  RadioLine radio;
  TmuxTerminal term({QUORVAN_BINARY, "--com1", radio.slavePath()}, "", {80, 23});
  TermScreen s = term.waitFor([](const TermScreen& t) { return t.text(1, 1, 7) == "QUORVAN"; });
  EXPECT_EQ(s.text(1, 1, 80),
            "QUORVAN needs a terminal of at least 80 columns and 24 rows; this one has 80x23.")
      << s.dump();
  EXPECT_EQ(s.text(2, 1, 33), "Please enlarge it (Ctrl-C quits).");
  term.resize({80, 24});
  s = term.waitFor([](const TermScreen& t) { return t.text(22, 4, 5) == "Which"; });
  EXPECT_EQ(s.text(22, 3, 22), " Which Comport is your") << s.dump();
  term.sendText("q");
  term.waitFor([&](const TermScreen&) { return term.paneDead(); });
  EXPECT_TRUE(term.paneDead());
}

}  // namespace
}  // namespace quorvan::e2e
