// The key decoder against the byte sequences real terminals send.
#include "terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "support/case_names.hpp"
#include "test_printers.hpp"

namespace quorvan {
namespace {

using namespace std::chrono_literals;
using TimePoint = KeyDecoder::TimePoint;

KeyCode ext(std::uint8_t scanCode) {
  return KeyCode::extended(scanCode);
}
KeyCode chr(char c) {
  return KeyCode::plain(c);
}
const KeyCode kEsc = KeyCode::plain(kEscape);
const KeyCode kCr = KeyCode::plain(kEnter);
const KeyCode kBs = KeyCode::plain(kBackspace);
const KeyCode kOutside = KeyCode::characterOutsideCodePage();

struct Feed {
  std::string bytes;
  // Counted from the start of the case, not from the previous feed: feeds at 0, 2 and 4 ms are 2
  // ms apart. They have to be listed in order of time.
  std::chrono::milliseconds at{0};
};

struct Case {
  const char* name;
  std::vector<Feed> feeds;
  // These must come out of the feeds alone, as releaseDue is not called before they are compared.
  std::vector<KeyCode> keysAtOnce;        // after the last feed
  // Input that could still go on is held back until then: ESC O may begin an SS3 key, so
  // Alt-Shift-O appears only here. Left empty, the field demands that whatever was held is dropped
  // without a key.
  std::vector<KeyCode> keysAfterDelay{};  // once the settle delay has passed
  KeyDecoder::Encoding encoding = KeyDecoder::Encoding::Utf8;
  // Such a terminal sends Alt as the letter's eighth bit: t is 74 in hex, with the bit f4, which
  // is the character ô and in UTF-8 the bytes c3 b4. With this set the key is also Alt-T; without
  // it, it is only the letter.
  bool metaKey = false;  // the terminal has a meta key (terminfo km)
};

// A character that is also the Alt key of a letter (a terminal's eighth-bit Alt).
KeyCode metaChr(char c, std::uint8_t altScan) {
  // One key carries both meanings: for ô the character is \x93 and the scan code 20, that of
  // Alt-T.
  return KeyCode::metaCharacter(c, altScan);
}
constexpr auto kUtf8 = KeyDecoder::Encoding::Utf8;
// In Latin-1 each byte is a whole character, so f4 is decoded at once. In UTF-8 f4 can only open a
// longer character, so on its own it is held for the delay and then taken as Alt-T, or taken
// sooner if a plain x follows.
constexpr auto kLatin1 = KeyDecoder::Encoding::Latin1;

// Empties the decoder of finished keys. Bytes it still holds back stay inside, so a second call
// after the delay shows just what the release brought out.
std::vector<KeyCode> takeAll(KeyDecoder& decoder) {
  std::vector<KeyCode> keys;
  while (auto k = decoder.takeKey()) keys.push_back(*k);
  return keys;
}

// GoogleTest finds this overload through the argument's type and prints the case with it. The test
// names are built from the same output, so two cases must not share a name.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

const std::vector<Case>& cases() {
  // Some byte strings are split into two literals because a hex escape takes in every hex digit
  // that follows it. In "\x1b" "e" the ESC and the letter are two bytes; written as one literal,
  // the e would become part of the escape. A new row needs the split before digits and the letters
  // a to f in either case, but not before t, as in \x1bt.
  static const std::vector<Case> table = {
      {"plain letters and digits", {{"aZ9 ;"}}, {chr('a'), chr('Z'), chr('9'), chr(' '), chr(';')}},
      {"control characters pass", {{"\x03\x11"}}, {chr('\x03'), chr('\x11')}},
      {"CR is Enter", {{"\r"}}, {kCr}},
      {"LF is Enter", {{"\n"}}, {kCr}},
      {"CR LF counts once", {{"\r\n"}}, {kCr}},
      {"CR LF in two feeds counts once", {{"\r"}, {"\n", 1ms}}, {kCr}},
      {"LF long after CR is a second Enter", {{"\r"}, {"\n", 500ms}}, {kCr, kCr}},
      {"CR CR is two Enters", {{"\r\r"}}, {kCr, kCr}},
      {"LF LF is two Enters", {{"\n\n"}}, {kCr, kCr}},
      {"DEL is Backspace", {{"\x7f"}}, {kBs}},
      {"BS is Backspace", {{"\x08"}}, {kBs}},
      // Function keys.
      {"xterm F1-F4", {{"\x1bOP\x1bOQ\x1bOR\x1bOS"}}, {ext(59), ext(60), ext(61), ext(62)}},
      {"vt F1-F5",
       {{"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~"}},
       {ext(59), ext(60), ext(61), ext(62), ext(63)}},
      {"F6-F10",
       {{"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"}},
       {ext(64), ext(65), ext(66), ext(67), ext(68)}},
      {"Linux console F1-F5",
       {{"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"}},
       {ext(59), ext(60), ext(61), ext(62), ext(63)}},
      {"Shift-F5 modifier ignored", {{"\x1b[15;2~"}}, {ext(63)}},
      {"modified xterm F1", {{"\x1b[1;5P"}}, {ext(59)}},
      {"rxvt Shift-F2 ends in $", {{"\x1b[12$"}}, {ext(60)}},
      {"rxvt Ctrl-F10 ends in ^", {{"\x1b[21^"}}, {ext(68)}},
      // Cursor and editing keys.
      {"CSI arrows", {{"\x1b[A\x1b[B\x1b[C\x1b[D"}}, {ext(72), ext(80), ext(77), ext(75)}},
      {"SS3 arrows", {{"\x1bOA\x1bOB\x1bOC\x1bOD"}}, {ext(72), ext(80), ext(77), ext(75)}},
      {"Ctrl-Up modifier ignored", {{"\x1b[1;5A"}}, {ext(72)}},
      {"Home and End, letter forms",
       {{"\x1b[H\x1b[F\x1bOH\x1bOF"}},
       {ext(71), ext(79), ext(71), ext(79)}},
      {"Home and End, tilde forms",
       {{"\x1b[1~\x1b[4~\x1b[7~\x1b[8~"}},
       {ext(71), ext(79), ext(71), ext(79)}},
      {"Insert Delete PageUp PageDown",
       {{"\x1b[2~\x1b[3~\x1b[5~\x1b[6~"}},
       {ext(82), ext(83), ext(73), ext(81)}},
      {"Ctrl-Delete modifier ignored", {{"\x1b[3;5~"}}, {ext(83)}},
      {"keypad application keys", {{"\x1bOp\x1bOy\x1bOM"}}, {chr('0'), chr('9'), kCr}},
      // Alt with a letter.
      {"Alt-T S E V A D",
       {{"\x1bt\x1bs\x1b"
         "e\x1bv\x1b"
         "a\x1b"
         "d"}},
       {ext(20), ext(31), ext(18), ext(47), ext(30), ext(32)}},
      {"Alt with capital letters",
       {{"\x1bT\x1bS\x1b"
         "E\x1bV\x1b"
         "A\x1b"
         "D"}},
       {ext(20), ext(31), ext(18), ext(47), ext(30), ext(32)}},
      {"Alt-Shift-O once the delay passes", {{"\x1bO"}}, {}, {ext(24)}},
      // ESC on its own.
      {"lone ESC only after the delay", {{"\x1b"}}, {}, {kEsc}},
      {"ESC then a key long after is two keys", {{"\x1b"}, {"x", 100ms}}, {kEsc, chr('x')}},
      {"ESC and [ in separate feeds", {{"\x1b"}, {"[", 2ms}, {"B", 4ms}}, {ext(80)}},
      {"sequence split over three feeds", {{"\x1b["}, {"1"}, {"5~"}}, {ext(63)}},
      {"ESC ESC is Esc then a pending ESC", {{"\x1b\x1b"}}, {kEsc}, {kEsc}},
      {"ESC then Enter", {{"\x1b\r"}}, {kEsc, kCr}},
      // Sequences that are no key of the program leave nothing behind.
      {"unknown tilde number", {{"\x1b[99~x"}}, {chr('x')}},
      {"unknown final letter", {{"\x1b[5;3Jx"}}, {chr('x')}},
      {"private report", {{"\x1b[?1;2cx"}}, {chr('x')}},
      {"unknown Linux console key", {{"\x1b[[Zx"}}, {chr('x')}},
      {"unknown SS3 key", {{"\x1bO~x"}}, {chr('x')}},
      {"Alt with a digit",
       {{"\x1b"
         "1x"}},
       {chr('x')}},
      {"cut-off sequence dropped after the delay", {{"\x1b[1;5"}}, {}, {}},
      {"sequence cut by another key", {{"\x1b[1\x1b[A"}}, {ext(72)}},
      {"endless parameters dropped", {{"\x1b[" + std::string(40, '1') + "~x"}}, {chr('x')}},
      // Characters beyond ASCII.
      {"UTF-8 e acute", {{"\xc3\xa9"}}, {chr('\x82')}},
      {"UTF-8 pound and micro", {{"\xc2\xa3\xc2\xb5"}}, {chr('\x9c'), chr('\xe6')}},
      {"UTF-8 box drawing", {{"\xe2\x94\x80"}}, {chr('\xc4')}},
      {"UTF-8 split between feeds", {{"\xc3"}, {"\xbc"}}, {chr('\x81')}},
      // A character the code page has no place for is a key of its own, which the line input
      // refuses with a beep: the euro sign, L with stroke, Cyrillic, an emoji.
      {"UTF-8 euro sign outside the code page",
       {{"\xe2\x82\xac"
         "a"}},
       {kOutside, chr('a')}},
      {"UTF-8 L with stroke and Cyrillic outside the code page",
       {{"\xc5\x81\xd0\x96"}},
       {kOutside, kOutside}},
      {"emoji outside the code page",
       {{"\xf0\x9f\x98\x80"
         "a"}},
       {kOutside, chr('a')}},
      {"Latin-1 currency sign outside the code page",
       {{"\xa4"}},
       {kOutside},
       {},
       KeyDecoder::Encoding::Latin1},
      {"UTF-8 C1 control dropped",
       {{"\xc2\x85"
         "a"}},
       {chr('a')}},
      {"stray continuation byte dropped",
       {{"\x80"
         "a"}},
       {chr('a')}},
      {"broken UTF-8 keeps the next key",
       {{"\xc3"
         "a"}},
       {chr('a')}},
      {"overlong UTF-8 dropped",
       {{"\xe0\x80\xa0"
         "a"}},
       {chr('a')}},
      {"incomplete UTF-8 dropped after the delay", {{"\xe2\x94"}}, {}, {}},
      {"Latin-1 e acute", {{"\xe9"}}, {chr('\x82')}, {}, KeyDecoder::Encoding::Latin1},
      // Alt with a letter as the terminals send it. ESC and the letter: VTE (GNOME Terminal and
      // the like), rxvt-unicode by default, tmux, and xterm once asked for it.
      {"VTE and rxvt-unicode Alt-T", {{"\x1bt"}}, {ext(20)}, {}, kUtf8, true},
      // xterm by default sets the letter's eighth bit: in UTF-8 Alt-T is c3 b4, "ô", which
      // is kept as the character and is also Alt-T.
      {"xterm Alt-T in UTF-8", {{"\xc3\xb4"}}, {metaChr('\x93', 20)}, {}, kUtf8, true},
      {"xterm Alt-S E V A D in UTF-8",
       {{"\xc3\xb3\xc3\xa5\xc3\xb6\xc3\xa1\xc3\xa4"}},
       {metaChr('\xa2', 31), metaChr('\x86', 18), metaChr('\x94', 47), metaChr('\xa0', 30),
        metaChr('\x84', 32)},
       {},
       kUtf8,
       true},
      {"xterm Alt-T in the C locale", {{"\xf4"}}, {metaChr('\x93', 20)}, {}, kLatin1, true},
      {"xterm Alt-Shift-T has no code-page-437 form and is Alt-T alone",
       {{"\xc3\x94"}},
       {ext(20)},
       {},
       kUtf8,
       true},
      {"without a meta key c3 b4 is only the letter", {{"\xc3\xb4"}}, {chr('\x93')}},
      {"rxvt-unicode eighth-bit Alt in UTF-8 is a byte of no UTF-8",
       {{"\xf4"}},
       {},
       {ext(20)},
       kUtf8,
       true},
      {"rxvt-unicode eighth-bit Alt then a key",
       {{"\xf4"
         "x"}},
       {ext(20), chr('x')},
       {},
       kUtf8,
       true},
      // Alt-C, the list of the shared radio's clients, in each form. The eighth-bit letter,
      // "ã", has no code-page-437 form: it is the Alt key alone, in a dialogue too.
      {"Alt-C and Alt-Shift-C as ESC and the letter",
       {{"\x1b"
         "c\x1b"
         "C"}},
       {ext(46), ext(46)},
       {},
       kUtf8,
       true},
      {"xterm Alt-C in UTF-8", {{"\xc3\xa3"}}, {ext(46)}, {}, kUtf8, true},
      {"xterm Alt-C in the C locale", {{"\xe3"}}, {ext(46)}, {}, kLatin1, true},
      {"rxvt-unicode eighth-bit Alt-C in UTF-8", {{"\xe3"}}, {}, {ext(46)}, kUtf8, true},
      {"rxvt-unicode eighth-bit Alt-C then a key",
       {{"\xe3"
         "x"}},
       {ext(46), chr('x')},
       {},
       kUtf8,
       true},
      {"eighth-bit form of a digit is no Alt key", {{"\xc2\xb1"}}, {chr('\xf1')}, {}, kUtf8, true},
      {"Latin-1 C1 control dropped",
       {{"\x85"
         "a"}},
       {chr('a')},
       {},
       KeyDecoder::Encoding::Latin1},
  };
  return table;
}

// The fixture holds nothing; each case builds its own decoder, so no held bytes pass from one case
// to the next.
class PlatformKeyDecoder : public testing::TestWithParam<Case> {};

TEST_P(PlatformKeyDecoder, DecodesBytesIntoKeys) {
  const Case& c = GetParam();
  KeyDecoder decoder(c.encoding, c.metaKey);
  const TimePoint start{};
  // The times are made up from a zero time point, so the test never sleeps and can check the delay
  // to the millisecond.
  TimePoint last = start;
  for (const Feed& feed : c.feeds) {
    last = start + feed.at;
    // The feed has to judge the time itself, since nothing releases held bytes between feeds. ESC
    // at 0 and x at 100 ms must give Esc and then x, not one Alt key.
    decoder.feed(feed.bytes, last);
  }
  EXPECT_EQ(takeAll(decoder), c.keysAtOnce);

  // One millisecond short of the delay nothing may come out, because a lone ESC could still turn
  // into an arrow key.
  decoder.releaseDue(last + KeyDecoder::kSettleDelay - 1ms);
  EXPECT_TRUE(takeAll(decoder).empty()) << "released before the delay";

  // Not each case has a deadline, since complete input leaves nothing to release. Where there is
  // one, it must count from the last feed.
  const bool waiting = decoder.releaseDeadline().has_value();
  if (waiting) {
    EXPECT_EQ(*decoder.releaseDeadline(), last + KeyDecoder::kSettleDelay);
  }
  // The deadline itself already counts as due. What was held now becomes a key, as a lone ESC
  // does, or is dropped, as \x1b[1;5 is.
  decoder.releaseDue(last + KeyDecoder::kSettleDelay);
  EXPECT_EQ(takeAll(decoder), c.keysAfterDelay);
  // Bytes dropped without giving a key must clear the deadline as well.
  EXPECT_FALSE(decoder.releaseDeadline().has_value()) << "bytes still waiting after the delay";
}

INSTANTIATE_TEST_SUITE_P(Sequences, PlatformKeyDecoder, testing::ValuesIn(cases()),
                         testing_support::CaseNameFromPrint());

// The suite has a name of its own because GoogleTest does not let a plain TEST share a suite with
// tests that use a fixture class.
TEST(PlatformKeyDecoderTiming, DeadlineFollowsTheLastByte) {
  KeyDecoder decoder;
  const TimePoint t0{};
  EXPECT_FALSE(decoder.releaseDeadline());
  decoder.feed("\x1b", t0);
  decoder.feed("[", t0 + 10ms);
  // The second byte moves the deadline to 10 ms plus the delay. Were it still counted from the
  // ESC, a sequence arriving slowly could be cut in two.
  EXPECT_EQ(decoder.releaseDeadline(), t0 + 10ms + KeyDecoder::kSettleDelay);
  decoder.feed("A", t0 + 20ms);
  // The A completes ESC [ A, so nothing is held any longer and the key can be taken without a call
  // to releaseDue.
  EXPECT_FALSE(decoder.releaseDeadline());
  EXPECT_EQ(decoder.takeKey(), KeyCode::extended(scan::kUp));
}

}  // namespace
}  // namespace quorvan
