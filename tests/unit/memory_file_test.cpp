// The text of a memory file, its records read back, the memory-write command of a record, and
// the channel map's places and texts.
#include "memdb/memory_file.hpp"
#include "protocol/memory_write_command.hpp"

#include <gtest/gtest.h>

#include "memdb/channel_map.hpp"

namespace quorvan {

// Records show as their file line in failure messages.
void PrintTo(const MemoryChannelRecord& record, std::ostream* os) {
  *os << '"' << recordLine(record) << '"';
}

namespace {

// A record from its fields in file order (the two reserved fields left out).
MemoryChannelRecord rec(std::string split = "", std::string channel = "",
                        std::string frequency = "", std::string mode = "", std::string lockout = "",
                        std::string toneFlag = "", std::string toneNumber = "",
                        std::string notes = "") {
  // The parameters are taken by value and moved in. Fields the caller leaves out end as empty
  // strings, and the two reserved fields cannot be set here.
  MemoryChannelRecord r;
  r.split = std::move(split);
  r.channel = std::move(channel);
  r.frequency = std::move(frequency);
  r.mode = std::move(mode);
  r.lockout = std::move(lockout);
  r.toneFlag = std::move(toneFlag);
  r.toneNumber = std::move(toneNumber);
  r.notes = std::move(notes);
  return r;
}

// Stands for channel 05, and so is put at table index 5 further down. The frequency is eleven
// digits in hertz: 00014195000 is 14.195 MHz.
const MemoryChannelRecord kNetRecord =
    rec("0", "05", "00014195000", "2", "0", "0", "01", "Net frequency");

// Checks each record three ways: written as a line, written as a command, and read back from the
// line. The command is MW, split, a blank, channel, frequency, mode, lockout, tone flag, tone
// number, a blank and the semicolon. For the net record that joins 05, 00014195000, 2, 0, 0 and 01
// into 050001419500020001. The notes are not sent.
TEST(MemoryFileRecord, LineAndCommandOfARecord) {
  struct Case {
    const char* name;
    MemoryChannelRecord record;
    const char* line;
    const char* command;
  };
  // An empty record still gets its nine commas and the blank in each reserved field, so a line has
  // ten fields whatever the record holds.
  const Case cases[] = {
      {"net", kNetRecord, "0, ,05,00014195000,2,0,0,01, ,Net frequency",
       "MW0 050001419500020001 ;"},
      {"empty", {}, ", ,,,,,,, ,", "MW  ;"},
      {"split, locked out, tone 38, no notes", rec("1", "99", "00029999990", "4", "1", "1", "38"),
       "1, ,99,00029999990,4,1,1,38, ,", "MW1 990002999999041138 ;"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(recordLine(c.record), c.line) << c.name;
    EXPECT_EQ(memoryWriteCommand(c.record), c.command) << c.name;
    EXPECT_EQ(readRecordLine(c.line), c.record) << c.name;
  }
}

// The radio takes a semicolon as the end of a command, so one inside a field would split the write
// and let the text after it run as a command. Here the frequency 0001;tx;5000 goes out as
// 0001tx5000 and the mode 2; as 2, leaving only the closing semicolon.
TEST(MemoryFileRecord, ASemicolonInAFieldCannotAddACommandForTheRadio) {
  const MemoryChannelRecord damaged = readRecordLine("0, ,05,0001;tx;5000,2;,0,0,01, ,notes");
  EXPECT_EQ(memoryWriteCommand(damaged), "MW0 050001tx500020001 ;");
}

TEST(MemoryFileRecord, ReadingSplitsAtCommasAndDropsLeadingBlanks) {
  struct Case {
    const char* line;
    MemoryChannelRecord record;
  };
  // The x in the first case stands in a reserved field and leaves no trace in the record that is
  // read.
  const Case cases[] = {
      {"  1,  ,  07,00007050000,   3,0,1,  12,x,   QRP calling",
       rec("1", "07", "00007050000", "3", "0", "1", "12", "QRP calling")},
      // Trailing blanks stay part of a field.
      {"0, ,45 ,00014195000,2,0,0,01, ,notes  ",
       rec("0", "45 ", "00014195000", "2", "0", "0", "01", "notes  ")},
      // A short line: the fields it does not reach are empty.
      {"0, ,12", rec("0", "12")},
      {"", {}},
      // Text after a tenth comma belongs to no field.
      {"0, ,05,00014195000,2,0,0,01, ,first,second",
       rec("0", "05", "00014195000", "2", "0", "0", "01", "first")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readRecordLine(c.line), c.record) << c.line;
  }
}

// A line's place in the file is its channel number, so empty entries must be written too: leaving
// one out would move the channels after it.
TEST(MemoryFileText, HasExactlyOneHundredCrLfLinesWhateverTheTableHolds) {
  MemoryTable table{};
  table[5] = kNetRecord;
  table[100] = kNetRecord;  // the entry past channel 99 is never written
  const std::string text = memoryFileText(table);

  std::vector<std::string> lines;
  std::size_t start = 0;
  // Cuts only at a full CR LF pair. After the loop, start is just past the last pair, so it equals
  // the text's size only if the file ends with one.
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "text after the last CR LF";
  ASSERT_EQ(lines.size(), 100u);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    EXPECT_EQ(lines[k], k == 5 ? "0, ,05,00014195000,2,0,0,01, ,Net frequency" : ", ,,,,,,, ,")
        << "line " << k;
  }
  // Compares the first line feed only; a bare one further on would be inside a line and fail the
  // comparison in the loop above.
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "a bare line feed";
}

TEST(ChannelMap, PlaceOfAChannel) {
  struct Case {
    const char* channel;
    std::optional<Position> place;
  };
  // Each column holds twenty channels from row 4 down: channel 45 is the sixth of the third
  // column, row 4 + 5 = 9, column 35. The columns start at 3, 19, 35, 50 and 65, which are not
  // evenly spaced, so one fixed step would misplace the last two.
  const Case cases[] = {
      {"00", Position{4, 3}},  {"07", Position{11, 3}},  {"19", Position{23, 3}},
      {"20", Position{4, 19}}, {"39", Position{23, 19}}, {"40", Position{4, 35}},
      {"45", Position{9, 35}}, {"60", Position{4, 50}},  {"79", Position{23, 50}},
      {"80", Position{4, 65}}, {"99", Position{23, 65}}, {"5", Position{9, 3}},
      {"100", std::nullopt},   {"", std::nullopt},       {"-1", std::nullopt},
      {"ab", Position{4, 3}},  // no digits: the number value 0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(channelMapPosition(c.channel), c.place) << c.channel;
  }
}

TEST(ChannelMap, FrequencyAndModeTexts) {
  struct FrequencyCase {
    const char* field;
    const char* shown;
  };
  // Leading zeros of the megahertz become blanks, even when none are left before the point, and
  // the last hertz digit is dropped: 00007050000 shows as 7.05000 behind two blanks.
  const FrequencyCase frequencies[] = {
      {"00000500000", "   .50000"}, {"00007050000", "  7.05000"},
      {"00014195000", " 14.19500"}, {"00029999990", " 29.99999"},
      {"00001800000", "  1.80000"}, {"", " .       "},  // nothing read: still nine characters
  };
  for (const FrequencyCase& c : frequencies) {
    EXPECT_EQ(channelMapFrequency(c.field), c.shown) << c.field;
  }
  struct ModeCase {
    const char* field;
    const char* shown;
  };
  // The whole field must be one known digit: 22 gives blanks, not USB. Each text is three
  // characters wide.
  const ModeCase modes[] = {{"1", "LSB"}, {"2", "USB"}, {"3", "CW "}, {"4", "FM "}, {"5", "AM "},
                            {"6", "FSK"}, {"7", "   "}, {"0", "   "}, {"", "   "},  {"22", "   "}};
  for (const ModeCase& c : modes) {
    EXPECT_EQ(channelMapMode(c.field), c.shown) << c.field;
  }
}

}  // namespace
}  // namespace quorvan
