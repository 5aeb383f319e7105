// The Linux text-file reader, on files of any content: the memory-file loader reads them line
// by line and the logbook listing whole. Whatever the file holds:
//   - the lines read, joined again with the line feeds they were cut at, give back the text,
//     less the carriage return before each line feed and nothing else;
//   - the in-memory files the other targets run on read the same lines;
//   - reading the whole file gives the text unchanged.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "files/posix_text_files.hpp"
#include "harness/fuzz_check.hpp"
#include "support/fake_text_files.hpp"

using namespace quorvan;
using namespace quorvan::fuzz;

namespace {

constexpr const char* kName = "lines.txt";

// A folder of this process's own for the file, removed when the process ends. Never destroyed,
// so that it is still there for the removal.
const std::string& folder() {
  static const std::string* const path = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvan-fuzz-XXXXXX").string();
    check(mkdtemp(pattern.data()) != nullptr, "a temporary folder can be made");
    return new std::string(pattern);
  }();
  static const bool removedAtExit = std::atexit([] { std::filesystem::remove_all(*path); }) == 0;
  check(removedAtExit, "the temporary folder is removed at the end");
  return *path;
}

std::vector<std::string> linesOf(TextFiles& files) {
  std::vector<std::string> lines;
  auto file = files.open(kName, FileAccess::Read);
  while (auto line = file->readLine()) lines.push_back(*line);
  file->close();
  return lines;
}

// The text as the lines should come back: every CR LF and every bare LF ends a line.
std::string withoutCarriageReturnsBeforeLineFeeds(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  PosixTextFiles disk(folder());
  {
    auto file = disk.open(kName, FileAccess::Write);
    file->write(text);
    file->close();
  }
  const std::vector<std::string> lines = linesOf(disk);

  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    joined += lines[i];
    if (i + 1 < lines.size() || text.ends_with('\n')) joined += '\n';
  }
  check(joined == withoutCarriageReturnsBeforeLineFeeds(text),
        "the lines read are the text cut at its line feeds, less the CR before each",
        [&] { return printable(joined.substr(0, 200)); });

  testing::FakeTextFiles memory;
  memory.put(kName, text);
  check(linesOf(memory) == lines, "files in memory read the same lines as files on disk");

  auto whole = disk.open(kName, FileAccess::Read);
  check(whole->readAll() == text, "reading the whole file gives the text unchanged");
  return 0;
}
