// A logbook file that holds a little of everything the ADIF export meets, in the bytes the program
// writes (the PC character set, CR LF): every mode and none, frequencies at and beside the band
// edges, callsigns, reports and notes with every character of the PC character set beyond ASCII
// and XML's own signs, times around the nights the clocks change under the zones the recorded
// exports use (and a second on either side), the first and last years ADIF carries, and every
// kind of damaged line, beside blank lines and the other line ends. Made by the same rules every
// time, so that an export of it can be recorded once and compared byte for byte later.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quorvan::testing {

namespace varied_logbook {

// Lines written by hand: each damage the export names, and the forms at the edges of a contact.
inline const std::vector<std::string>& handWrittenLines() {
  static const std::vector<std::string> lines = {
      "DL1ABC,  7.050.00,LSB,03-30-2025,12:00:00,59,plain notes",
      "   DL1ABC,   7.050.00,  LSB,  03-30-2025,  12:00:00,  59,   leading blanks go",
      "W1AW, 14.195.00,USB,03-30-2025,12:00:00,57,trailing blanks stay   ",
      "N0CALL,,,03-30-2025,12:00:00,5,before the radio reported",
      "N0CALL,0,,03-30-2025,12:00:00,5,a frequency of zero",
      "N0CALL, 14.195.00,,03-30-2025,12:00:00,5,no mode",
      "N0CALL,,CW,03-30-2025,12:00:00,5,no frequency",
      "N0CALL, 14.195.00,CW,03-30-2025,12:00:00,,no report",
      "N0CALL, 14.195.00,CW,03-30-2025,12:00:00,599,",
      "K1ABC,  7.05",                                    // two fields
      "K1ABC",                                           // one
      "W1AW, 14.195.00,USB,03-30-2025,12:00:00,57,a,b",  // eight
      "W1AW, 14.195.00,USB,03-30-2025,12:00:00,57",      // six
      ", 14.195.00,USB,03-30-2025,12:00:00,57,no call",
      "   , 14.195.00,USB,03-30-2025,12:00:00,57,a blank call",
      "W1AW, 14.19.500,USB,03-30-2025,12:00:00,57,",
      "W1AW, 14.195.0x,USB,03-30-2025,12:00:00,57,",
      "W1AW, 123.456.78,USB,03-30-2025,12:00:00,57,",
      "W1AW, 1.2345.00,USB,03-30-2025,12:00:00,57,",
      "W1AW, 14195,USB,03-30-2025,12:00:00,57,",
      "W1AW, 14.195.00,SSB,03-30-2025,12:00:00,57,",
      "W1AW, 14.195.00,usb,03-30-2025,12:00:00,57,",
      "W1AW, 14.195.00,USB,13-30-2025,12:00:00,57,",
      "W1AW, 14.195.00,USB,00-30-2025,12:00:00,57,",
      "W1AW, 14.195.00,USB,02-29-2025,12:00:00,57,",
      "W1AW, 14.195.00,USB,02-29-2100,12:00:00,57,",
      "W1AW, 14.195.00,USB,02-29-2400,12:00:00,57,a leap day of 2400",
      "W1AW, 14.195.00,USB,02-29-2024,12:00:00,57,a leap day of 2024",
      "W1AW, 14.195.00,USB,3-30-2025,12:00:00,57,",
      "W1AW, 14.195.00,USB,03/30/2025,12:00:00,57,",
      "W1AW, 14.195.00,USB,2025-03-30,12:00:00,57,",
      "W1AW, 14.195.00,USB,03-30-2025,24:00:00,57,",
      "W1AW, 14.195.00,USB,03-30-2025,12:60:00,57,",
      "W1AW, 14.195.00,USB,03-30-2025,12:00:60,57,",
      "W1AW, 14.195.00,USB,03-30-2025,1:00:00,57,",
      "W1AW, 14.195.00,USB,03-30-2025,12.00.00,57,",
      "W1AW, 14.195.00,USB,03-30-2025,12:00:00,57,a\ttab",
      "W1AW, 14.195.00,USB,03-30-2025,12:00:00,5\x7f,",
      "W1\x01"
      "AW, 14.195.00,USB,03-30-2025,12:00:00,57,",
      "W1AW, 14.195.00,USB,03-30-2025,12:00:00,57,\x1b[31mred",
      "W1AW, 14.195.00,USB,01-01-1929,12:00:00,57,before ADIF's days",
      "W1AW, 14.195.00,USB,01-01-1930,00:00:00,57,the first hour ADIF has",
      "W1AW, 14.195.00,USB,01-01-1930,12:00:00,57,",
      "W1AW, 14.195.00,USB,12-31-1929,23:30:00,57,the last hour before",
      "W1AW, 14.195.00,USB,12-31-9999,12:00:00,57,",
      "W1AW, 14.195.00,USB,12-31-9999,23:30:00,57,the last hour ADIF has",
      "W1AW, 14.195.00,USB,01-01-0000,00:00:00,57,the year nought",
      "W1AW, 14.195.00,USB,01-01-1970,00:00:00,57,",
      "W1AW, 14.195.00,USB,12-31-1969,23:59:59,57,",
      "W1AW, 14.195.00,USB,01-19-2038,03:14:07,57,",
      "W1AW, 14.195.00,USB,01-19-2038,03:14:08,57,",
      "W1AW, 14.195.00,CW,03-30-2025,12:00:00,599,XML's signs & < > \" ' &amp; ]]>",
      "DL/K1ABC/P, 14.195.00,CW,03-30-2025,12:00:00,599,a call with strokes",
      "dl1abc, 14.195.00,CW,03-30-2025,12:00:00,599,a call in small letters",
      "S\x99REN, 14.195.00,CW,03-30-2025,12:00:00,5\xf1,letters beyond ASCII in the call",
      "\x8e\x99\x9a, 14.195.00,CW,03-30-2025,12:00:00,\xab\xbb,",
      "W1AW, 14.195.00,CW,03-30-2025,12:00:00,599,"
      "sixty characters of notes, as many as Alt-E keeps: 0123456",
      "W1AW, 14.195.00,CW,03-30-2025,12:00:00,1234567890,a report of ten",
      std::string(255, 'K') + ", 14.195.00,CW,03-30-2025,12:00:00,599,the longest call",
      "W1AW, 14.195.00,CW,03-30-2025,12:00:00,599," + std::string(1990, 'n'),
      "W1AW, 14.195.00,CW,03-30-2025,12:00:00,599," + std::string(2100, 'n'),
      "W1AW, 14.195.00,CW,03-30-2025,12:00:00,599," + std::string(700, '\x81'),
      // Longer than the reader keeps only once in UTF-8, cut inside a character.
      "W1AW, 14.195.00,CW,03-30-2025,12:00:00,599,x" + std::string(1000, '\xdb'),
  };
  return lines;
}

inline const std::vector<std::string>& callsigns() {
  static const std::vector<std::string> calls = {"DL1ABC",
                                                 "W1AW",
                                                 "G4XYZ",
                                                 "JA1ZZZ",
                                                 "VK2\x8e"
                                                 "B",
                                                 "F5AAA",
                                                 "K1A",
                                                 "9A2AA",
                                                 "OH2BH"};
  return calls;
}

// The panel's forms: at, below and above the edges of the bands the radio reaches, and beyond.
inline const std::vector<std::string>& frequencies() {
  static const std::vector<std::string> frequencies = {
      " 14.195.00", "  7.050.00", "  1.800.00", "  1.799.99", "  2.000.00", "  2.000.01",
      "  3.500.00", "  4.000.00", "  5.060.00", "  7.000.00", "  7.300.00", "  7.300.01",
      " 10.100.00", " 10.150.00", " 10.150.01", " 14.000.00", " 14.350.00", " 18.068.00",
      " 18.168.00", " 21.000.00", " 21.450.00", " 24.890.00", " 24.990.00", " 28.000.00",
      " 29.700.00", " 29.700.01", " 50.100.00", " 99.999.99", "   .500.00", "   .502.00",
      "   .136.00", "5000",       "0",          "",           " 12.345.67", "  9.999.99",
  };
  return frequencies;
}

inline const std::vector<std::string>& modes() {
  static const std::vector<std::string> modes = {"LSB", "USB", "CW", "FM", "AM", "FSK", ""};
  return modes;
}

inline const std::vector<std::string>& reports() {
  static const std::vector<std::string> reports = {"59", "599", "5 9", "57", "5\xf1", "1"};
  return reports;
}

// Notes in the PC character set: plain, empty, and every byte from 128 to 255 across the lines.
inline std::vector<std::string> notes() {
  std::vector<std::string> notes = {"", "QTH JO62qm",
                                    "Gr\x81\xe1"
                                    "e aus K\x94ln",
                                    "\xab"
                                    "73\xbb & <cu> \xbd W",
                                    "ends with blanks  "};
  for (int from = 128; from < 256; from += 16) {
    std::string text = "bytes ";
    for (int b = from; b < from + 16; ++b) text += static_cast<char>(b);
    notes.push_back(text);
  }
  return notes;
}

// Dates on which one of the recorded zones changes its clocks (in the MM-DD-YYYY of the file),
// and a few more: a change on the evening before (a rule at hour -1), southern summers, 2038.
inline const std::vector<std::string>& datesOfChanges() {
  static const std::vector<std::string> dates = {
      "03-30-2025", "10-26-2025", "03-26-2000", "10-29-2000", "03-28-2038", "10-31-2038",
      "03-09-2025", "11-02-2025", "03-14-2038", "11-07-2038", "10-05-2025", "04-06-2025",
      "04-05-2026", "09-28-2025", "03-29-2025", "10-25-2025", "12-31-2099", "01-01-2100",
  };
  return dates;
}

// Times of the day around the hours at which clocks change, each edge and a second either side.
inline const std::vector<std::string>& timesOfChanges() {
  static const std::vector<std::string> times = {
      "00:00:00", "00:59:59", "01:00:00", "01:30:00", "01:59:59", "02:00:00",
      "02:00:01", "02:29:59", "02:30:00", "02:59:59", "03:00:00", "03:00:01",
      "03:30:00", "03:59:59", "04:00:00", "12:00:00", "21:59:59", "22:00:00",
      "22:30:00", "22:59:59", "23:00:00", "23:00:01", "23:30:00", "23:59:59",
  };
  return times;
}

}  // namespace varied_logbook

// The logbook's text. Most lines end in CR LF; a few in LF alone or CR alone, some are blank or
// hold blanks only, and the last has no line end.
inline std::string variedLogbook() {
  namespace v = varied_logbook;
  std::vector<std::string> lines = v::handWrittenLines();
  const std::vector<std::string> notes = v::notes();
  // The fields combined with strides that share no factor, so that each meets many others.
  std::size_t k = 0;
  for (const std::string& date : v::datesOfChanges()) {
    for (const std::string& time : v::timesOfChanges()) {
      lines.push_back(v::callsigns()[k % v::callsigns().size()] + "," +
                      v::frequencies()[k % v::frequencies().size()] + "," +
                      v::modes()[k % v::modes().size()] + "," + date + "," + time + "," +
                      v::reports()[k % v::reports().size()] + "," + notes[k % notes.size()]);
      ++k;
    }
  }
  const char* const ends[] = {"\r\n", "\r\n", "\r\n", "\r\n", "\r\n", "\r\n", "\n", "\r"};
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    if (i + 1 == lines.size()) break;
    text += ends[i % std::size(ends)];
    if (i % 37 == 5) text += "\r\n";
    if (i % 53 == 9) text += "     \r\n";
  }
  return text;
}

}  // namespace quorvan::testing
