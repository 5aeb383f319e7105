// Memory files and the memory-database keys for the tests of the menu, the load and the editor.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "display/main_display.hpp"
#include "support/program_fixture.hpp"

namespace quorvan::testing {

inline constexpr const char* kEmptyRecord = ", ,,,,,,, ,";

// The text of a file: the lines, each ended by CR LF.
inline std::string fileOfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A file as the program writes it: 100 lines, the given ones filled, all others empty records.
inline std::string fullMemoryFile(const std::map<int, std::string>& filled) {
  std::vector<std::string> lines(100, kEmptyRecord);
  for (const auto& [k, line] : filled) lines[static_cast<std::size_t>(k)] = line;
  return fileOfLines(lines);
}

// The lines of a text, split at CR LF (a text not ending in CR LF keeps its last part).
inline std::vector<std::string> crLfLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// The MainDisplay as drawn afresh, before any answer has filled its fields.
inline Screen freshMainDisplay() {
  Screen s;
  redrawMainDisplay(s, "10   HZ");
  return s;
}

class MemoryDatabaseTest : public ProgramTest {
 protected:
  // Starts, lets the radio report once, and opens the menu with "U".
  void openMenu() {
    startOnCom1();
    radioReports({});
    writes();
    type("U");
  }
  // At the file-name prompt: types the name and accepts it.
  void nameFile(const std::string& typed) {
    type(typed + "\r");
    type("Y");
  }
  // From the menu: loads a file and answers the closing key; the radio's record is left with
  // what the load and the main loop wrote.
  void loadFromMenu(const std::string& typed) {
    type("1");
    nameFile(typed);
    type(" ");
  }
  FakeTextFiles& files() { return radio.files(); }
  std::vector<std::string> linesOf(const std::string& name) {
    const auto text = files().text(name);
    return text ? crLfLines(*text) : std::vector<std::string>{};
  }
};

}  // namespace quorvan::testing
