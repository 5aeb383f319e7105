// Runs tests/adif_reader/read_adi.js under node and reads back its lines (one field a line, see
// the script's header): "header", "record" and "field" lines, the characters it escaped as
// \u{HEX} turned back into UTF-8.
#include "adif_parser_ts.hpp"

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "command_output.hpp"
#include "support/whole_file.hpp"
#include "terminal_harness.hpp"

namespace quorvan::e2e {
namespace {

namespace fs = std::filesystem;

const fs::path kReaderDirectory = fs::path(QUORVAN_SOURCE_DIR) / "tests/adif_reader";

// Puts the lead byte first, then six bits in each byte that follows. U+00FC lies below 0x800: 0xc0
// | 3 and 0x80 | 0x3c give the bytes C3 BC.
void appendUtf8(std::string& out, unsigned long cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xc0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xe0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  }
}

// The script's escaped text back as UTF-8.
std::string unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Near the end substr returns fewer than three characters, which cannot match, so a last
    // backslash is copied as it is.
    if (text.substr(i, 3) != "\\u{") {
      out += text[i];
      continue;
    }
    const std::size_t close = text.find('}', i);
    if (close == std::string_view::npos) throw std::runtime_error("an unclosed \\u{ from node");
    appendUtf8(out, std::stoul(std::string(text.substr(i + 3, close - i - 3)), nullptr, 16));
    // Stops on the closing brace; the loop's own step then moves past it.
    i = close;
  }
  return out;
}

}  // namespace

// Looks for node first, then for the package's own package.json; nothing is run to see whether the
// reader works.
std::string adifParserTsMissing() {
  if (commandOutput("command -v node").empty()) {
    return "node is not installed: apt-get install nodejs npm, then run npm ci --no-audit "
           "--no-fund in " +
           kReaderDirectory.string() + " (.ci/run does both; scripts/run-tests does the second)";
  }
  if (!fs::exists(kReaderDirectory / "node_modules/adif-parser-ts/package.json")) {
    return "adif-parser-ts is not installed: run npm ci --no-audit --no-fund in " +
           kReaderDirectory.string() + " (scripts/run-tests and .ci/run do it where npm is)";
  }
  return "";
}

bool adifParserTsRequired() {
  // Being set is what counts: the variable's value is not looked at, so even 0 makes the reader
  // required.
  return std::getenv("QUORVAN_REQUIRE_ADIF_READER") != nullptr;
}

testing::AdifFile readWithAdifParserTs(const fs::path& adi) {
  // Sits beside the ADI file, joined.node-errors for joined.adi. Node's messages go there so that
  // they cannot mix with the lines parsed below.
  const fs::path errors = fs::path(adi).replace_extension(".node-errors");
  int status = 0;
  const std::string output =
      commandOutput("node " + quoted((kReaderDirectory / "read_adi.js").string()) + " " +
                        quoted(adi.string()) + " 2>" + quoted(errors.string()),
                    status);
  if (status != 0) {
    throw std::runtime_error("read_adi.js exited with " + std::to_string(status) + ": " +
                             testing_support::readWholeFile(errors.string()));
  }
  testing::AdifFile file;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line == "record") {
      // Opens an empty record; the field lines that follow fill it until the next one.
      file.records.emplace_back();
      continue;
    }
    const std::size_t a = line.find('\t');
    // With no first tab the search starts at npos and finds nothing, so the one check of b covers
    // both tabs. Adding 1 to npos would wrap to 0 and search the line from its start.
    const std::size_t b = line.find('\t', a == std::string::npos ? a : a + 1);
    if (b == std::string::npos) throw std::runtime_error("a line from node of no form: " + line);
    const std::string kind = line.substr(0, a);
    // Unescaped only after the split, so an escaped tab cannot pass for a separator. In a line of
    // field, CALL and W1AW, a is 5 and b is 10: the name is the 4 characters from 6, the value all
    // from 11 on.
    const std::string name = unescaped(std::string_view(line).substr(a + 1, b - a - 1));
    const std::string value = unescaped(std::string_view(line).substr(b + 1));
    if (kind == "header") {
      file.hasHeader = true;
      if (name == "TEXT") {
        file.headerText = value;
      } else {
        file.header[name] = value;
      }
    } else if (kind == "field" && !file.records.empty()) {
      // A name repeated within a record keeps its last value. A field before any record line falls
      // through to the error below.
      file.records.back()[name] = value;
    } else {
      throw std::runtime_error("a line from node of no form: " + line);
    }
  }
  return file;
}

}  // namespace quorvan::e2e
