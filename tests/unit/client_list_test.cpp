// Alt-C lists who uses the shared radio: the clients of both shared ports with their protocol,
// address, time of connection, number of requests, last set and key, and who holds the
// transmitter. The list is read back cell by cell while clients connect, set and key, and the
// clients are served beneath it as under the MainDisplay.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/key_code.hpp"
#include "display/client_list.hpp"
#include "display/main_display.hpp"
#include "support/case_names.hpp"
#include "support/program_fixture.hpp"
#include "support/xmlrpc_posts.hpp"

namespace quorvan::testing {
namespace {

using Writes = std::vector<std::string>;
using namespace std::chrono_literals;

const std::string kPrompt = "PRESS ANY KEY TO RETURN TO RADIO DISPLAY";
const std::string kTitle = " SHARED RADIO CLIENTS ";
const std::string kNobodyKeyed = "NOT KEYED BY A CLIENT OR BY F10";

// A row of 80 cells with the texts given at their columns, blanks elsewhere.
std::string rowOf(std::vector<std::pair<int, std::string>> items) {
  std::string row(80, ' ');
  for (const auto& [col, text] : items)
    row.replace(static_cast<std::size_t>(col - 1), text.size(), text);
  return row;
}

LocalDateTime at(int hour, int minute, int second) {
  return {2025, 3, 15, hour, minute, second};
}

std::string multicallOf(const std::vector<std::pair<std::string, std::string>>& calls) {
  std::string items;
  for (const auto& [method, value] : calls) {
    items += "<value><struct><member><name>methodName</name><value>" + method +
             "</value></member><member><name>params</name><value><array><data><value>" + value +
             "</value></data></array></value></member></struct></value>";
  }
  return post("system.multicall", param("<array><data>" + items + "</data></array>"));
}

class ClientList : public ProgramTest {
 protected:
  void SetUp() override { startSharingOnCom1(); }
  void openList() { pressScan(scan::kAltC); }
  // The list's fixed rows: the title with the number of clients, the prompt bar.
  void expectFrame(const Screen& s, int clients) {
    const std::string connected = " " + std::to_string(clients) + " CONNECTED ";
    const int countColumn = 81 - static_cast<int>(connected.size());
    EXPECT_EQ(textAndColours(s, 1, 1, kTitle, 15, 4), "ok");
    EXPECT_EQ(coloursOfRun(s, 1, 23, countColumn - 23, 0, 0), "ok") << "row 1 between";
    EXPECT_EQ(textAndColours(s, 1, countColumn, connected, 15, 4), "ok");
    EXPECT_EQ(textAndColours(s, 2, 1, std::string(19, ' '), 3, 3), "ok");
    EXPECT_EQ(textAndColours(s, 2, 20, kPrompt, 15, 3), "ok");
    EXPECT_EQ(textAndColours(s, 2, 60, std::string(21, ' '), 3, 3), "ok");
  }
  void expectHeadings(const Screen& s) {
    const std::vector<std::pair<int, std::string>> headings = {{1, "CLIENT"},    {15, "PROTOCOL"},
                                                               {29, "ADDRESS"},  {53, "SINCE"},
                                                               {62, "REQUESTS"}, {72, "KEY"}};
    EXPECT_EQ(s.rowText(3), rowOf(headings));
    for (const auto& [col, text] : headings) {
      EXPECT_EQ(textAndColours(s, 3, col, text, 7, 0), "ok");
    }
  }
  void expectTransmitter(const Screen& s, const std::string& text, int fg) {
    EXPECT_EQ(textAndColours(s, 24, 1, "TRANSMITTER: ", 15, 0), "ok");
    EXPECT_EQ(textAndColours(s, 24, 14, text, fg, 0), "ok");
    EXPECT_EQ(s.rowText(24, 14 + static_cast<int>(text.size())),
              std::string(67 - text.size(), ' '));
  }
  // The set row of the client whose row is given: "nothing yet", or the set's time and text.
  std::string setRow(int clientRow) { return row(clientRow + 1, 11); }
  // The MainDisplay as every way back from a full-screen sub-screen draws it.
  void expectMainDisplay(const std::string& stepLabel = "10   HZ") {
    Screen expected;
    redrawMainDisplay(expected, stepLabel);
    EXPECT_EQ(sameMainDisplay(screen(), expected), "ok");
  }
  void later(std::chrono::milliseconds by) {
    radio.advanceClock(by);
    radio.settle();
  }
};

TEST_F(ClientList, EachClientOfBothPortsHasARowInItsColoursAndARowForItsLastSet) {
  radio.setLocalDateTime(at(14, 5, 9));
  const ClientId rigctl = connect(kRigctlPort, "127.0.0.1:53412");
  radio.setLocalDateTime(at(14, 6, 0));
  EXPECT_EQ(ask(rigctl, "F 14074000\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), Writes{"FA00014074000;"});
  radioReports({.hz = 14074000});
  radio.setLocalDateTime(at(14, 7, 30));
  const ClientId flrig = connect(kFlrigPort, "[::1]:40022");
  radio.setLocalDateTime(at(14, 8, 1));
  EXPECT_EQ(ask(flrig, post("rig.set_vfoA", param("<double>7074000</double>"))).substr(0, 15),
            "HTTP/1.1 200 OK");
  EXPECT_EQ(writes(), Writes{"FA00007074000;"});
  EXPECT_EQ(ask(flrig, post("rig.get_xcvr")).substr(0, 15), "HTTP/1.1 200 OK");
  radio.setLocalDateTime(at(14, 9, 0));
  const int beeps = radio.beeps();

  openList();
  const Screen s = screen();
  expectFrame(s, 2);
  expectHeadings(s);
  // The names are the trace's: the protocol and the connection's number.
  EXPECT_EQ(s.rowText(4), rowOf({{1, "rigctl#" + std::to_string(rigctl)},
                                 {15, "Hamlib rigctl"},
                                 {29, "127.0.0.1:53412"},
                                 {53, "14:05:09"},
                                 {62, "1"}}));
  EXPECT_EQ(textAndColours(s, 4, 1, "rigctl#1", 13, 0), "ok");
  EXPECT_EQ(textAndColours(s, 4, 15, "Hamlib rigctl", 10, 0), "ok");
  EXPECT_EQ(textAndColours(s, 4, 29, "127.0.0.1:53412", 11, 0), "ok");
  EXPECT_EQ(textAndColours(s, 4, 53, "14:05:09", 14, 0), "ok");
  EXPECT_EQ(textAndColours(s, 4, 62, "1", 10, 0), "ok");
  EXPECT_EQ(s.rowText(5), rowOf({{1, "LAST SET: "}, {11, "14:06:00"}, {21, "F 14074000"}}));
  EXPECT_EQ(textAndColours(s, 5, 1, "LAST SET: ", 15, 0), "ok");
  EXPECT_EQ(textAndColours(s, 5, 11, "14:06:00", 14, 0), "ok");
  EXPECT_EQ(textAndColours(s, 5, 21, "F 14074000", 15, 0), "ok");

  EXPECT_EQ(s.rowText(6), rowOf({{1, "flrig#" + std::to_string(flrig)},
                                 {15, "flrig XML-RPC"},
                                 {29, "[::1]:40022"},
                                 {53, "14:07:30"},
                                 {62, "2"}}));
  EXPECT_EQ(textAndColours(s, 6, 1, "flrig#2", 13, 0), "ok");
  EXPECT_EQ(textAndColours(s, 6, 15, "flrig XML-RPC", 10, 0), "ok");
  EXPECT_EQ(textAndColours(s, 6, 29, "[::1]:40022", 11, 0), "ok");
  EXPECT_EQ(s.rowText(7),
            rowOf({{1, "LAST SET: "}, {11, "14:08:01"}, {21, "rig.set_vfoA 7074000.0"}}));
  EXPECT_EQ(textAndColours(s, 7, 21, "rig.set_vfoA 7074000.0", 15, 0), "ok");

  for (int r = 8; r <= 23; ++r) {
    EXPECT_EQ(textAndColours(s, r, 1, std::string(80, ' '), 0, 0), "ok") << "row " << r;
  }
  expectTransmitter(s, kNobodyKeyed, 7);
  EXPECT_EQ(textAndColours(s, 25, 1, std::string(80, ' '), 0, 0), "ok");
  EXPECT_EQ(radio.beeps(), beeps + 2);
  EXPECT_EQ(writes(), Writes{}) << "the list asks the radio nothing";
}

TEST_F(ClientList, AnyKeyGoesBackToTheMainDisplayDrawnAsAfterTheOtherListings) {
  pressScan(scan::kRight);
  connect();
  writes();
  openList();
  EXPECT_EQ(row(1, 1, 22), kTitle);
  // The key that ends the list is no command key: "M" sends no S-meter query.
  type("M");
  expectMainDisplay("100  HZ");
  EXPECT_EQ(writes(), Writes{kPoll});
  radioReports({.hz = 7050000, .mode = '1'});
  EXPECT_EQ(row(4, 48, 10), "  7.050.00");
}

TEST_F(ClientList, WithNoClientConnectedItSaysSo) {
  openList();
  const Screen s = screen();
  expectFrame(s, 0);
  EXPECT_EQ(textAndColours(s, 3, 1, std::string(80, ' '), 0, 0), "ok") << "no headings";
  EXPECT_EQ(textAndColours(s, 4, 1, "NO CLIENT CONNECTED", 15, 0), "ok");
  EXPECT_EQ(s.rowText(4, 20), std::string(61, ' '));
  for (int r = 5; r <= 23; ++r) {
    EXPECT_EQ(textAndColours(s, r, 1, std::string(80, ' '), 0, 0), "ok") << "row " << r;
  }
  expectTransmitter(s, kNobodyKeyed, 7);
}

TEST_F(ClientList, AClientGoneIsGoneFromTheListAndOneComingIsListed) {
  const ClientId first = connect(kRigctlPort, "127.0.0.1:50001");
  const ClientId second = connect(kRigctlPort, "127.0.0.1:50002");
  radio.disconnectClient(first);
  radio.settle();
  openList();
  expectFrame(screen(), 1);
  EXPECT_EQ(row(4, 1, 8), "rigctl#" + std::to_string(second));
  EXPECT_EQ(row(4, 29, 15), "127.0.0.1:50002");
  EXPECT_EQ(textAndColours(screen(), 6, 1, std::string(80, ' '), 0, 0), "ok");
}

// The list is shown in front of the panel, which goes on behind it: the clients are served as
// always (a set is carried out, not refused as while the memory screens hold the radio), the
// radio's reports are taken without painting over the list, and the list follows the clients.
TEST_F(ClientList, WhileTheListStandsTheClientsAreServedAndTheListFollowsThem) {
  radio.setLocalDateTime(at(14, 5, 9));
  const ClientId logger = connect(kRigctlPort, "127.0.0.1:50001");
  openList();
  EXPECT_EQ(setRow(4), "nothing yet" + std::string(59, ' '));

  radio.setLocalDateTime(at(14, 6, 0));
  EXPECT_EQ(ask(logger, "F 7050000\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), Writes{"FA00007050000;"});
  EXPECT_EQ(setRow(4), rowOf({{1, "14:06:00"}, {11, "F 7050000"}}).substr(0, 70));
  EXPECT_EQ(row(4, 62, 8), "1       ");

  // The read after the set asks the radio, and is answered from its answer, which paints
  // nothing over the list.
  EXPECT_EQ(ask(logger, "f\n"), "");
  EXPECT_EQ(writes(), Writes{"FL;IF;"});
  radioAnswersStatus({.hz = 7050000, .mode = '1'});
  EXPECT_EQ(radio.takeClientAnswer(logger), "7050000\n");
  EXPECT_EQ(row(4, 1, 8), "rigctl#1");
  EXPECT_EQ(row(4, 62, 8), "2       ");

  radio.setLocalDateTime(at(14, 7, 0));
  const ClientId fldigi = connect(kFlrigPort, "127.0.0.1:50002");
  expectFrame(screen(), 2);
  EXPECT_EQ(row(6), rowOf({{1, "flrig#" + std::to_string(fldigi)},
                           {15, "flrig XML-RPC"},
                           {29, "127.0.0.1:50002"},
                           {53, "14:07:00"},
                           {62, "0"}}));
  radio.disconnectClient(logger);
  radio.settle();
  expectFrame(screen(), 1);
  EXPECT_EQ(row(4, 1, 7), "flrig#2");

  type("x");
  expectMainDisplay();
  // The panel kept the radio's report it took behind the list.
  EXPECT_EQ(writes(), Writes{kPoll});
  radioReports({.hz = 7050000, .mode = '1'});
  EXPECT_EQ(row(4, 48, 10), "  7.050.00");
}

// What counts as a client's last set: a request that asks to change the radio, once its
// command is written to the radio, in the client's own words.
struct SetCase {
  const char* name;
  SharedPort port;
  std::vector<std::string> requests;
  std::string shown;  // from column 11 of the set row
};

void PrintTo(const SetCase& c, std::ostream* out) {
  *out << c.name;
}

class LastSet : public ClientList, public ::testing::WithParamInterface<SetCase> {};

const std::string kNothingYet = "nothing yet";

TEST_P(LastSet, IsShownInTheClientsWords) {
  radio.setLocalDateTime(at(14, 6, 0));
  const ClientId client = connect(GetParam().port);
  for (const std::string& request : GetParam().requests) radio.clientSends(client, request);
  radio.settle();
  openList();
  const std::string shown = GetParam().shown;
  const std::string expected = shown == kNothingYet ? shown : "14:06:00  " + shown;
  EXPECT_EQ(setRow(4), expected + std::string(70 - expected.size(), ' '));
  EXPECT_EQ(textAndColours(screen(), 5, 1, "LAST SET: ", 15, 0), "ok");
}

INSTANTIATE_TEST_SUITE_P(
    Requests, LastSet,
    ::testing::Values(
        SetCase{"Frequency", kRigctlPort, {"F 14074000\n"}, "F 14074000"},
        SetCase{"LongFormWithBlanksAround",
                kRigctlPort,
                {"  \\set_freq 7074000 \n"},
                "\\set_freq 7074000"},
        SetCase{"ExtendedForm", kRigctlPort, {"+M USB 2400\n"}, "+M USB 2400"},
        SetCase{"VfoOperation", kRigctlPort, {"G UP\n"}, "G UP"},
        SetCase{"TheLastOfTwo", kRigctlPort, {"F 14074000\n", "M CW 500\n", "f\n"}, "M CW 500"},
        SetCase{"ReadsAreNoSet", kRigctlPort, {"f\n", "m\n", "\\dump_state\n"}, kNothingYet},
        SetCase{"ASetTheRadioCannotTakeWritesNothing", kRigctlPort, {"F 99000000\n"}, kNothingYet},
        SetCase{"AReadThatSelectsTheOtherVfoForAMomentIsNoSet", kRigctlPort, {"x\n"}, kNothingYet},
        SetCase{"FlrigFrequency",
                kFlrigPort,
                {post("rig.set_vfoA", param("<double>14074000</double>"))},
                "rig.set_vfoA 14074000.0"},
        SetCase{"FlrigFraction",
                kFlrigPort,
                {post("main.set_frequency", param("<double>7050000.5</double>"))},
                "main.set_frequency 7050000.5"},
        SetCase{"FlrigMode", kFlrigPort, {post("rig.set_mode", param("CW"))}, "rig.set_mode CW"},
        SetCase{"FlrigReads", kFlrigPort, {post("rig.get_vfo"), post("rig.get_mode")}, kNothingYet},
        // The calls of a multicall that set, and the text shortened to the row.
        SetCase{"FlrigMulticall",
                kFlrigPort,
                {multicallOf({{"rig.set_vfoA", "<double>14074000</double>"},
                              {"rig.get_vfo", "<string></string>"},
                              {"rig.set_mode", "USB"},
                              {"rig.set_vfoB", "<double>7074000</double>"}})},
                "rig.set_vfoA 14074000.0; rig.set_mode USB; rig.set_vfoB 7..."}),
    testing_support::CaseNameFromPrint());

TEST_F(ClientList, TheClientThatKeyedTheTransmitterIsMarkedAndNamed) {
  const ClientId listener = connect();
  const ClientId keyer = connect();
  EXPECT_EQ(ask(keyer, "T 1\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), Writes{"TX;"});
  // A second later the radio is asked what became of the set.
  later(1s);
  EXPECT_EQ(writes(), Writes{"FL;IF;"});
  radioAnswersStatus({.txRx = '1'});
  openList();
  const Screen s = screen();
  EXPECT_EQ(s.rowText(4, 72), std::string(9, ' ')) << "rigctl#" << listener;
  EXPECT_EQ(textAndColours(s, 6, 72, "KEYED", 12, 0), "ok");
  expectTransmitter(s, "KEYED BY rigctl#" + std::to_string(keyer), 12);

  // Asked for another client after its set, the radio reports receiving (released on the
  // radio itself): no key stands any more.
  EXPECT_EQ(ask(listener, "F 7050000\nt\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), (Writes{"FA00007050000;", "FL;IF;"}));
  radioAnswersStatus({.hz = 7050000, .txRx = '0'});
  EXPECT_EQ(radio.takeClientAnswer(listener), "0\n");
  EXPECT_EQ(screen().rowText(6, 72), std::string(9, ' '));
  expectTransmitter(screen(), kNobodyKeyed, 7);
}

TEST_F(ClientList, TheOperatorsF10KeyIsShownAsTheOperators) {
  const ClientId keyer = connect();
  EXPECT_EQ(ask(keyer, "T 1\n"), "RPRT 0\n");
  radioReports({.txRx = '1'});
  // F10 while transmitting releases the client's key; F10 again keys as the operator.
  pressScan(scan::kF10);
  EXPECT_EQ(writes(), (Writes{"TX;", "rx;" + kPoll}));
  radioReports({.txRx = '0'});
  pressScan(scan::kF10);
  EXPECT_EQ(writes(), Writes{"tx;" + kPoll});
  radioReports({.txRx = '1'});
  openList();
  EXPECT_EQ(screen().rowText(4, 72), std::string(9, ' '));
  expectTransmitter(screen(), "KEYED BY THE OPERATOR (F10)", 12);

  type(" ");
  pressScan(scan::kF10);
  EXPECT_EQ(writes(), (Writes{kPoll, "rx;" + kPoll}));
  openList();
  expectTransmitter(screen(), kNobodyKeyed, 7);
}

TEST_F(ClientList, AKeyLeftByAClosedFlrigConnectionIsNamedUntilItIsReleased) {
  const ClientId keyer = connect(kFlrigPort);
  EXPECT_EQ(ask(keyer, post("rig.set_ptt", param("<i4>1</i4>"))).substr(0, 15), "HTTP/1.1 200 OK");
  EXPECT_EQ(writes(), Writes{"TX;"});
  radioReports({.txRx = '1'});
  radio.disconnectClient(keyer);
  radio.settle();
  openList();
  expectFrame(screen(), 0);
  expectTransmitter(screen(),
                    "KEYED BY flrig#" + std::to_string(keyer) + ", WHOSE CONNECTION CLOSED", 12);
  // No client takes it over: it is released, and the list says so.
  later(6s);
  EXPECT_EQ(writes(), Writes{"RX;"});
  expectTransmitter(screen(), kNobodyKeyed, 7);
}

// The list shows as many clients as its rows hold; with more, the last place says how many
// are not shown, and row 24 still names the client that holds the key.
struct CrowdCase {
  const char* name;
  int clients;
  int listed;
  std::string more;  // the line after the last client listed, if any
};

void PrintTo(const CrowdCase& c, std::ostream* out) {
  *out << c.name;
}

class Crowd : public ClientList, public ::testing::WithParamInterface<CrowdCase> {};

TEST_P(Crowd, TheListSaysHowManyMoreThereAre) {
  std::vector<ClientId> clients;
  for (int i = 0; i < GetParam().clients; ++i) {
    clients.push_back(connect(kRigctlPort, "127.0.0.1:" + std::to_string(50000 + i)));
  }
  EXPECT_EQ(ask(clients.back(), "T 1\n"), "RPRT 0\n");
  openList();
  const Screen s = screen();
  expectFrame(s, GetParam().clients);
  for (int i = 0; i < GetParam().listed; ++i) {
    const int r = 4 + 2 * i;
    EXPECT_EQ(textAndColours(s, r, 1, "rigctl#" + std::to_string(clients[i]), 13, 0), "ok");
    EXPECT_EQ(s.rowText(r, 29, 15), "127.0.0.1:" + std::to_string(50000 + i));
  }
  int r = 4 + 2 * GetParam().listed;
  if (!GetParam().more.empty()) {
    EXPECT_EQ(textAndColours(s, r, 1, GetParam().more, 14, 0), "ok");
    EXPECT_EQ(s.rowText(r, 1 + static_cast<int>(GetParam().more.size())),
              std::string(80 - GetParam().more.size(), ' '));
    ++r;
  }
  for (; r <= 23; ++r) {
    EXPECT_EQ(textAndColours(s, r, 1, std::string(80, ' '), 0, 0), "ok") << "row " << r;
  }
  expectTransmitter(s, "KEYED BY rigctl#" + std::to_string(clients.back()), 12);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, Crowd,
    ::testing::Values(CrowdCase{"Nine", 9, 9, ""}, CrowdCase{"AsManyAsTheRowsHold", 10, 10, ""},
                      CrowdCase{"OneTooMany", 11, 9, "AND 2 MORE CLIENTS, NOT SHOWN"},
                      CrowdCase{"Forty", 40, 9, "AND 31 MORE CLIENTS, NOT SHOWN"}),
    testing_support::CaseNameFromPrint());

// An address too long for its column keeps its port whole; the host is cut in front of it.
TEST_F(ClientList, ALongAddressKeepsItsPort) {
  connect(kRigctlPort, "[2001:db8:aaaa:bbbb:cccc:dddd:eeee:ffff]:53412");
  connect(kRigctlPort, "");
  openList();
  EXPECT_EQ(textAndColours(screen(), 4, 29, "[2001:db8:aaaa...:53412", 11, 0), "ok");
  EXPECT_EQ(row(4, 52, 1), " ");
  EXPECT_EQ(textAndColours(screen(), 6, 29, "?", 11, 0), "ok") << "an address not known";
}

// A client's words reach the screen as printable ASCII alone: a control character would be a
// glyph of code page 437 there, and so would the bytes of UTF-8.
TEST(ClientListPainting, ShowsAClientsWordsInPrintableCharactersOnly) {
  SharedRadioUse use;
  use.clients.push_back({.id = 7, .lastSet = "rig.set_mode U\tS\xc3\xa9\x7f!"});
  Screen s;
  paintClientList(s, use);
  EXPECT_EQ(s.rowText(5, 21, 24),
            "rig.set_mode U?S??"
            "?!    ");
}

class UnsharedRadio : public ProgramTest {};

TEST_F(UnsharedRadio, TheListSaysTheRadioIsNotShared) {
  startOnCom1();
  radioReports({});
  writes();
  pressScan(scan::kAltC);
  const Screen s = screen();
  EXPECT_EQ(textAndColours(s, 1, 1, kTitle, 15, 4), "ok");
  EXPECT_EQ(textAndColours(s, 1, 23, std::string(58, ' '), 0, 0), "ok") << "no count";
  EXPECT_EQ(textAndColours(s, 2, 20, kPrompt, 15, 3), "ok");
  EXPECT_EQ(textAndColours(s, 3, 1, std::string(80, ' '), 0, 0), "ok");
  const std::string notShared = "THE RADIO IS NOT SHARED (--share, --share-xmlrpc)";
  EXPECT_EQ(textAndColours(s, 4, 1, notShared, 15, 0), "ok");
  EXPECT_EQ(s.rowText(4, 1 + static_cast<int>(notShared.size())),
            std::string(80 - notShared.size(), ' '));
  for (int r = 5; r <= 25; ++r) {
    EXPECT_EQ(textAndColours(s, r, 1, std::string(80, ' '), 0, 0), "ok") << "row " << r;
  }
  type("q");
  Screen expected;
  redrawMainDisplay(expected, "10   HZ");
  EXPECT_EQ(sameMainDisplay(screen(), expected), "ok") << "q ends the list, not the program";
  EXPECT_FALSE(radio.ended());
  EXPECT_EQ(writes(), Writes{kPoll});
}

}  // namespace
}  // namespace quorvan::testing
