// The byte-level work the ADIF export does for speed, against plain definitions: the questions
// asked of a text eight bytes at a time (printable ASCII, XML as it stands, control characters)
// for every byte value at every place and every pair of neighbours, and records whose every
// byte becomes as much text as any can (an & is &amp;, « is &lt;&lt;, a byte of no UTF-8 is
// U+FFFD), up to the longest line, in both forms, read back by the strict readers. Under
// AddressSanitizer a record that outgrew the room made for it would stop the test.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "logbook/adif_export.hpp"
#include "logbook/adif_text.hpp"
#include "logbook/text_bytes.hpp"
#include "support/adif_reader.hpp"
#include "support/adx_reader.hpp"

namespace quorvan::testing {
namespace {

bool printableByte(unsigned char c) {
  return c >= 0x20 && c <= 0x7E;
}
bool plainXmlByte(unsigned char c) {
  return printableByte(c) && c != '&' && c != '<' && c != '>';
}
bool controlByte(unsigned char c) {
  return c < 0x20 || c == 0x7F;
}

template <class ByteTest>
bool everyByte(std::string_view text, ByteTest test) {
  for (const char c : text) {
    if (!test(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Each question as the export asks it and by its plain definition, for one text.
void expectSameAnswers(const std::string& text) {
  ASSERT_EQ(isPrintableAscii(text), everyByte(text, printableByte))
      << ::testing::PrintToString(text);
  ASSERT_EQ(isPlainXml(text), everyByte(text, plainXmlByte)) << ::testing::PrintToString(text);
  ASSERT_EQ(holdsControlByte(text),
            !everyByte(text, [](unsigned char c) { return !controlByte(c); }))
      << ::testing::PrintToString(text);
}

TEST(ExportTextBytes, EveryByteAtEveryPlaceOfTextsUpToSeventeenBytes) {
  for (std::size_t length = 0; length <= 17; ++length) {
    expectSameAnswers(std::string(length, 'a'));
    for (std::size_t at = 0; at < length; ++at) {
      for (int byte = 0; byte < 256; ++byte) {
        std::string text(length, 'a');
        text[at] = static_cast<char>(byte);
        expectSameAnswers(text);
      }
    }
  }
}

// A borrow or carry from one byte into the next must not change the answer: every pair of
// neighbours, inside a word and across the edge of two.
TEST(ExportTextBytes, EveryPairOfNeighboursInsideAWordAndAcrossTwo) {
  for (const std::size_t at : {std::size_t{2}, std::size_t{7}}) {
    for (int first = 0; first < 256; ++first) {
      for (int second = 0; second < 256; ++second) {
        std::string text(12, 'a');
        text[at] = static_cast<char>(first);
        text[at + 1] = static_cast<char>(second);
        expectSameAnswers(text);
      }
    }
  }
}

AdifSetup inUtc() {
  return AdifSetup{"0.1.0", UtcDateTime{2025, 4, 1, 9, 8, 7},
                   [](const LocalDateTime& t) -> std::optional<UtcDateTime> {
                     return UtcDateTime{t.year, t.month, t.day, t.hour, t.minute, t.second};
                   }};
}

// The callsign, the report and the notes of a line that fills the longest line, given.
struct Stretched {
  const char* name;
  std::string callsign;
  std::string report;
  std::string notes;
};

std::string lineOf(const Stretched& s) {
  return s.callsign + ", 14.195.00,CW,03-30-2025,12:00:00," + s.report + "," + s.notes;
}

// Filled to the longest line with copies of the text.
std::string filled(std::string_view text, std::size_t used) {
  std::string out;
  while (out.size() + text.size() + used <= kLongestLogbookLine) out += text;
  return out;
}

TEST(ExportTextBytes, RecordsOfTheLongestLinesWhoseEveryByteGrowsTheMost) {
  const std::size_t around = lineOf({"", "K", "5", ""}).size();
  const Stretched cases[] = {
      {"ampersands in the notes", "K", "5", filled("&", around)},
      {"guillemets in the notes", "K", "5", filled("\u00ab", around)},
      {"signs in the notes", "K", "5", filled("\u2264>", around)},
      {"bytes of no UTF-8 in the notes", "K", "5", filled("\xff", around)},
      {"ampersands in the callsign", filled("&", around), "5", ""},
      {"guillemets in the report", "K", filled("\u00ab", around), ""},
  };
  for (const Stretched& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string line = lineOf(c);
    ASSERT_LE(line.size(), kLongestLogbookLine);
    ASSERT_GT(line.size() + 4, kLongestLogbookLine);

    const AdifExport adi = exportAdif(line + "\r\n", inUtc(), AdifForm::Adi);
    const AdifFile adiFile = readAdifStrictly(adi.text);
    ASSERT_EQ(adiFile.records.size(), 1u);
    const AdifFields& a = adiFile.records[0];
    EXPECT_EQ(a.at("CALL"), adifAscii(c.callsign));
    EXPECT_EQ(a.at("RST_SENT"), adifAscii(c.report));
    EXPECT_EQ(a.contains("COMMENT") ? a.at("COMMENT") : "", adifAscii(c.notes));

    const AdifExport adx = exportAdif(line + "\r\n", inUtc(), AdifForm::Adx);
    const AdifFile adxFile = readAdxStrictly(adx.text);
    ASSERT_EQ(adxFile.records.size(), 1u);
    const AdifFields& x = adxFile.records[0];
    EXPECT_EQ(x.at("CALL"), adifAscii(c.callsign));
    EXPECT_EQ(x.at("RST_SENT"), adifAscii(c.report));
    EXPECT_EQ(x.contains("COMMENT") ? x.at("COMMENT") : "", adifAscii(c.notes));
    // The whole text, a byte of no UTF-8 as U+FFFD.
    std::string whole;
    for (const char ch : c.notes)
      whole += ch == '\xff' ? std::string("\ufffd") : std::string(1, ch);
    EXPECT_EQ(x.contains("COMMENT_INTL") ? x.at("COMMENT_INTL") : "", whole);
  }
}

}  // namespace
}  // namespace quorvan::testing
