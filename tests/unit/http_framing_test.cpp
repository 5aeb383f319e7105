// The XML-RPC port's HTTP framing without sockets: what a client's bytes become (requests with
// their bodies and whether the connection stays open, or the refusal that closes it), and the
// exact answers the port writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flrig/http_requests.hpp"
#include "flrig/http_responses.hpp"
#include "support/case_names.hpp"

namespace quorvan::share {
namespace {

// The head may carry header lines of its own, but each must end in CRLF, because Content-Type is
// appended straight after it. Content-Length is counted from the body, so a case that needs a
// wrong, missing or doubled length writes its request out by hand.
std::string post(const std::string& body, const std::string& head = "POST /RPC2 HTTP/1.1\r\n") {
  return head + "Content-Type: text/xml\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

// An event as a short text: "200 keep <body>", "200 close <body>" or "405".
std::string eventText(const HttpEvent& e) {
  // A refusal is reduced to its number, so its keepAlive and body are not compared in these tests.
  if (e.status != HttpStatus::Ok) return std::to_string(static_cast<int>(e.status));
  return std::string("200 ") + (e.keepAlive ? "keep " : "close ") + e.body;
}

// Takes whole requests until next() has none to give. An unfinished request stays in the framer,
// which is why it comes by reference: a later add() can complete it.
std::vector<std::string> eventsOf(HttpRequestFramer& framer) {
  std::vector<std::string> events;
  while (auto e = framer.next()) events.push_back(eventText(*e));
  return events;
}

// Feeds all of the input, taking events whenever the framer has no room, as a server does.
std::vector<std::string> frame(const std::string& input, std::size_t piece) {
  // The piece must be at least 1: with 0 nothing would ever be taken while room is left, and the
  // loop would not end.
  HttpRequestFramer framer;
  std::vector<std::string> events;
  std::string_view rest = input;
  while (!rest.empty() && !framer.finished()) {
    const std::size_t taken = framer.add(rest.substr(0, piece));
    // add() may take less than it was offered. Only what it took is dropped here, and the
    // remainder is offered again once the events below have made room.
    rest.remove_prefix(taken);
    for (auto& e : eventsOf(framer)) events.push_back(e);
    // Room is looked at after the events were taken. If there is still none and nothing went in,
    // another round would change nothing, so the loop gives up instead of spinning.
    if (taken == 0 && framer.room() == 0) break;
  }
  // With an empty input the loop never runs, and this is the only time the framer is asked.
  for (auto& e : eventsOf(framer)) events.push_back(e);
  return events;
}

// The expected events are written in eventText's form and in the order they come; input after a
// refusal or a closing request adds none.
struct FramingCase {
  std::string caseName;
  std::string input;
  std::vector<std::string> events;
};

void PrintTo(const FramingCase& c, std::ostream* os) {
  *os << c.caseName;
}

// The plain TESTs below can use the same suite name, since the instantiated cases run under
// "Cases/HttpFraming".
class HttpFraming : public ::testing::TestWithParam<FramingCase> {};

TEST_P(HttpFraming, GivesTheRequestsOrTheRefusalWhetherTheBytesComeAtOnceOrOneByOne) {
  const FramingCase& c = GetParam();
  EXPECT_EQ(frame(c.input, c.input.size()), c.events);
  // One byte at a time splits every line end, header name, number and body, so a framer that
  // relied on a CRLF or the blank line arriving in one piece would fail here.
  EXPECT_EQ(frame(c.input, 1), c.events);
}

const std::string kBody =
    "<?xml version=\"1.0\"?><methodCall><methodName>rig.get_vfo"
    "</methodName></methodCall>";

// Several cases stand in pairs around a bound. A body of 65536 bytes passes and one of 65537 gives
// 413. A length of digits alone that is too big for any integer type also gives 413, while "12a"
// and "-1" give 400. Content-Length 3 given twice is accepted, but 3 and then 4 is refused. The
// GET has no Content-Length either, yet gets 405 and not 411, so the method is judged first.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpFraming,
    ::testing::Values(
        FramingCase{"a POST with its body", post(kBody), {"200 keep " + kBody}},
        FramingCase{"lines ended by LF alone",
                    "POST /RPC2 HTTP/1.1\nContent-Length: 3\n\nabc",
                    {"200 keep abc"}},
        FramingCase{"two requests sent before the first answer",
                    post("one") + post("two"),
                    {"200 keep one", "200 keep two"}},
        FramingCase{"empty lines before a request are passed over",
                    "\r\n\r\n" + post("abc"),
                    {"200 keep abc"}},
        FramingCase{"any path is served", post("abc", "POST / HTTP/1.1\r\n"), {"200 keep abc"}},
        FramingCase{"HTTP/1.0 closes after its answer",
                    post("abc", "POST /RPC2 HTTP/1.0\r\n") + post("def"),
                    {"200 close abc"}},
        FramingCase{"HTTP/1.0 asking to keep the connection",
                    post("abc", "POST /RPC2 HTTP/1.0\r\nConnection: Keep-Alive\r\n"),
                    {"200 keep abc"}},
        FramingCase{
            "Connection close ends the connection after its answer",
            post("abc", "POST /RPC2 HTTP/1.1\r\nConnection: keep-alive, Close\r\n") + post("def"),
            {"200 close abc"}},
        FramingCase{"an empty body is a request", post(""), {"200 keep "}},
        FramingCase{"the same Content-Length twice",
                    "POST / HTTP/1.1\r\nContent-Length: 3\r\ncontent-length:  3 \r\n\r\nabc",
                    {"200 keep abc"}},
        FramingCase{"a body of exactly 64 KiB",
                    post(std::string(64 * 1024, 'x')),
                    {"200 keep " + std::string(64 * 1024, 'x')}},
        FramingCase{"GET is not allowed", "GET / HTTP/1.1\r\nHost: x\r\n\r\n", {"405"}},
        FramingCase{"PUT is not allowed", post("abc", "PUT /RPC2 HTTP/1.1\r\n"), {"405"}},
        FramingCase{"HTTP/2.0", post("abc", "POST /RPC2 HTTP/2.0\r\n"), {"505"}},
        FramingCase{"a request line that is not one", "hello\r\n\r\n", {"400"}},
        FramingCase{"a request line without its version", "POST /RPC2\r\n\r\n", {"400"}},
        FramingCase{"two blanks in the request line",
                    "POST  /RPC2 HTTP/1.1\r\nContent-Length: 0\r\n\r\n",
                    {"400"}},
        FramingCase{"no Content-Length", "POST /RPC2 HTTP/1.1\r\nHost: x\r\n\r\n" + kBody, {"411"}},
        FramingCase{"a Content-Length that is not a number",
                    "POST / HTTP/1.1\r\nContent-Length: 12a\r\n\r\n",
                    {"400"}},
        FramingCase{
            "a negative Content-Length", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", {"400"}},
        FramingCase{"two Content-Lengths that differ",
                    "POST / HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd",
                    {"400"}},
        FramingCase{"a body over 64 KiB", post(std::string(64 * 1024 + 1, 'x')), {"413"}},
        FramingCase{"a Content-Length too long to be a number",
                    "POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999999\r\n\r\n",
                    {"413"}},
        FramingCase{
            "a chunked body", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", {"501"}},
        FramingCase{"a header line without a colon",
                    "POST / HTTP/1.1\r\nContent-Length 3\r\n\r\nabc",
                    {"400"}},
        FramingCase{"a blank before the colon",
                    "POST / HTTP/1.1\r\nContent-Length : 3\r\n\r\nabc",
                    {"400"}},
        FramingCase{"a folded header line",
                    "POST / HTTP/1.1\r\nContent-Length: 3\r\n x\r\n\r\nabc",
                    {"400"}},
        FramingCase{
            "a header over 8 KiB",
            "POST / HTTP/1.1\r\nX: " + std::string(8 * 1024, 'a') + "\r\nContent-Length: 0\r\n\r\n",
            {"431"}},
        FramingCase{
            "a header that never ends", "POST / HTTP/1.1\r\n" + std::string(9000, 'a'), {"431"}},
        FramingCase{
            "nothing is taken after a refusal", "GET / HTTP/1.1\r\n\r\n" + post("abc"), {"405"}}),
    testing_support::CaseNameFromPrint());

TEST(HttpFraming, ABodyStillArrivingIsNoRequestYet) {
  HttpRequestFramer framer;
  const std::string request = post("abcdef");
  // All but the last two bytes: the header is whole and announces 6, but only "abcd" of the body
  // is there.
  framer.add(request.substr(0, request.size() - 2));
  EXPECT_EQ(eventsOf(framer), std::vector<std::string>{});
  framer.add(request.substr(request.size() - 2));
  EXPECT_EQ(eventsOf(framer), std::vector<std::string>{"200 keep abcdef"});
  EXPECT_EQ(framer.buffered(), 0u);
}

// What the framer holds once it has no whole request, and how a request whose rest is not
// waited for is refused: "" when nothing is held.
TEST(HttpFraming, ARequestCutShortIsRefusedByWhatOfItCame) {
  const std::string request = post("abcdef");
  // Index of the first body byte, just past the four characters of the blank line.
  const std::size_t headerEnd = request.find("\r\n\r\n") + 4;
  struct Case {
    std::string name;
    std::string input;
    // The status cutShort() must give, or "" when the framer should hold nothing.
    std::string cut;
  };
  // The end of the header decides the status: cut before it, the request gets 408; cut after it,
  // with the body short, 400. Cutting at headerEnd - 2 leaves off just the final CRLF. In the last
  // case the whole request is taken first, the empty line is passed over, and "POS" is what
  // remains.
  const Case cases[] = {
      {"nothing", "", ""},
      {"empty lines only", "\r\n\r\n", ""},
      {"a whole request", request, ""},
      {"part of its request line", "POST /RP", "408"},
      {"a header without its end", request.substr(0, headerEnd - 2), "408"},
      {"a header whole, no body", request.substr(0, headerEnd), "400"},
      {"a body short by one", request.substr(0, request.size() - 1), "400"},
      {"a request, then part of the next", request + "\r\n" + request.substr(0, 3), "408"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpRequestFramer framer;
    framer.add(c.input);
    // The events themselves are dropped; taking them leaves only an unfinished request for
    // holdsRequest() to report.
    eventsOf(framer);
    ASSERT_EQ(framer.holdsRequest(), !c.cut.empty());
    // cutShort() is called only while a request is held.
    if (c.cut.empty()) continue;
    EXPECT_EQ(eventText(framer.cutShort()), c.cut);
    EXPECT_TRUE(framer.finished());
    EXPECT_FALSE(framer.holdsRequest());
    framer.add(request);
    EXPECT_EQ(eventsOf(framer), std::vector<std::string>{}) << "nothing is taken after it";
  }
}

TEST(HttpFraming, AClientSendingWithoutPauseIsHeldToOneRequestsWorthUntilItIsTaken) {
  HttpRequestFramer framer;
  const std::string flood(300 * 1024, 'x');
  // The small request comes first, so it lies whole within what is taken, and only the flood
  // behind it is cut off.
  const std::size_t taken = framer.add(post(std::string(100, 'y')) + flood);
  EXPECT_EQ(taken, HttpRequestFramer::kMaxHeader + HttpRequestFramer::kMaxBody);
  EXPECT_EQ(framer.room(), 0u);
  const auto first = framer.next();
  // Stops the test before the dereference below if no request came.
  ASSERT_TRUE(first);
  EXPECT_EQ(first->body, std::string(100, 'y'));
  // The rest, a request line that never ends, is refused once it passes the header's bound.
  EXPECT_EQ(eventsOf(framer), std::vector<std::string>{"431"});
  // After a refusal room() stays 0 though nothing is buffered, so no room does not have to mean a
  // full buffer.
  EXPECT_EQ(framer.room(), 0u);
  EXPECT_EQ(framer.buffered(), 0u);
}

TEST(HttpResponses, AnAnswerHasFlrigsHeadersAndSaysWhenTheConnectionCloses) {
  EXPECT_EQ(httpXmlResponse("<x/>", false),
            "HTTP/1.1 200 OK\r\nServer: QUORVAN " QUORVAN_VERSION
            "\r\nContent-Type: text/xml\r\nContent-length: 4\r\n\r\n<x/>");
  // Only the closing answer carries a Connection header; without one, HTTP/1.1 keeps the
  // connection open by default.
  EXPECT_EQ(httpXmlResponse("<x/>", true),
            "HTTP/1.1 200 OK\r\nServer: QUORVAN " QUORVAN_VERSION
            "\r\nContent-Type: text/xml\r\nContent-length: 4\r\nConnection: close\r\n\r\n<x/>");
}

TEST(HttpResponses, ARefusalNamesItsStatusAndClosesTheConnection) {
  // The body is the reason phrase and a CRLF, and the length counts both: 18 + 2 = 20 here, 15 + 2
  // = 17 for 408 and 31 + 2 = 33 for 431. Of these three, only 405 has an Allow header, naming the
  // one method served.
  EXPECT_EQ(httpRefusal(HttpStatus::MethodNotAllowed),
            "HTTP/1.1 405 Method Not Allowed\r\nServer: QUORVAN " QUORVAN_VERSION
            "\r\nAllow: POST\r\nContent-Type: text/plain\r\nContent-length: 20\r\n"
            "Connection: close\r\n\r\nMethod Not Allowed\r\n");
  EXPECT_EQ(httpRefusal(HttpStatus::RequestTimeout),
            "HTTP/1.1 408 Request Timeout\r\nServer: QUORVAN " QUORVAN_VERSION
            "\r\nContent-Type: text/plain\r\nContent-length: 17\r\n"
            "Connection: close\r\n\r\nRequest Timeout\r\n");
  EXPECT_EQ(httpRefusal(HttpStatus::HeaderFieldsTooLarge),
            "HTTP/1.1 431 Request Header Fields Too Large\r\nServer: QUORVAN " QUORVAN_VERSION
            "\r\nContent-Type: text/plain\r\nContent-length: 33\r\n"
            "Connection: close\r\n\r\nRequest Header Fields Too Large\r\n");
}

}  // namespace
}  // namespace quorvan::share
