// Test helper: reads a byte trace back as its header describes it ("TIME PARTY MARK BYTES",
// the bytes escaped with \\, \n, \r, \t and \xNN), without the program's own code, so that a
// test checks the form a user and a bug report see. A line that is not of that form is kept
// as malformed, for the test to report.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/whole_file.hpp"

namespace quorvan::testing_support {

struct TraceLine {
  long long ms = -1;
  std::string party;
  char mark = 0;
  std::string bytes;  // unescaped
};

struct TraceFile {
  std::vector<std::string> header;  // the "#" lines
  std::vector<TraceLine> lines;
  std::vector<std::string> malformed;

  // Everything under one party and mark, joined in order.
  std::string stream(const std::string& party, char mark) const {
    std::string joined;
    for (const TraceLine& line : lines) {
      if (line.party == party && line.mark == mark) joined += line.bytes;
    }
    return joined;
  }
  // The notes of a party, one text each.
  std::vector<std::string> notes(const std::string& party) const {
    std::vector<std::string> texts;
    for (const TraceLine& line : lines) {
      if (line.party == party && line.mark == '*') texts.push_back(line.bytes);
    }
    return texts;
  }
};

inline int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes of an escaped text; false when the text holds an escape the trace does not make.
inline bool unescapeTraceBytes(const std::string& text, std::string& bytes) {
  bytes.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\\') {
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
        return false;
      }
      bytes += c;
      continue;
    }
    if (++i >= text.size()) return false;
    switch (text[i]) {
      case '\\':
        bytes += '\\';
        break;
      case 'n':
        bytes += '\n';
        break;
      case 'r':
        bytes += '\r';
        break;
      case 't':
        bytes += '\t';
        break;
      case 'x': {
        const int high = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
        if (high < 0 || low < 0) return false;
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

inline TraceFile parseTrace(const std::string& text) {
  TraceFile trace;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("#")) {
      trace.header.push_back(line);
      continue;
    }
    // Blanks, the time, blanks, the party, blanks, the mark, one blank, the bytes.
    std::size_t at = line.find_first_not_of(' ');
    const std::size_t timeEnd = line.find(' ', at);
    const std::size_t partyAt = line.find_first_not_of(' ', timeEnd);
    const std::size_t partyEnd = line.find(' ', partyAt);
    const std::size_t markAt = line.find_first_not_of(' ', partyEnd);
    TraceLine parsed;
    bool good = at != std::string::npos && timeEnd != std::string::npos &&
                partyAt != std::string::npos && partyEnd != std::string::npos &&
                markAt != std::string::npos && markAt + 1 < line.size() &&
                line[markAt + 1] == ' ' &&
                line.substr(at, timeEnd - at).find_first_not_of("0123456789") == std::string::npos;
    if (good) {
      parsed.ms = std::stoll(line.substr(at, timeEnd - at));
      parsed.party = line.substr(partyAt, partyEnd - partyAt);
      parsed.mark = line[markAt];
      good = (parsed.mark == '<' || parsed.mark == '>' || parsed.mark == '*') &&
             unescapeTraceBytes(line.substr(markAt + 2), parsed.bytes);
    }
    if (good) {
      trace.lines.push_back(std::move(parsed));
    } else {
      trace.malformed.push_back(line);
    }
  }
  return trace;
}

// Reads the trace at `path` again and again (every 50 ms) until `expected` holds of it or the
// time is up; the last reading.
inline TraceFile waitForTrace(const std::string& path,
                              const std::function<bool(const TraceFile&)>& expected,
                              std::chrono::milliseconds within) {
  TraceFile file = parseTrace(readWholeFile(path));
  const auto end = std::chrono::steady_clock::now() + within;
  while (!expected(file) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    file = parseTrace(readWholeFile(path));
  }
  return file;
}

}  // namespace quorvan::testing_support
