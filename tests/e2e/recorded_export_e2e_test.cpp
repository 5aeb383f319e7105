// quorvan --export-adif and --export-adx of a logbook that holds a little of everything
// (support/varied_logbook.hpp), under zones on both sides of UTC with and without daylight
// saving, compared byte for byte with the exports recorded in tests/e2e/recorded_exports: the
// records, the damaged lines told and their reasons, the lines told as written in ASCII and the
// exit status. The recordings were made by an earlier exporter that was simple rather than fast;
// a faster one must give the same bytes. Only the header's PROGRAMVERSION and CREATED_TIMESTAMP
// (the build and the moment) are left out of the comparison; other tests check them.
// The zones are POSIX rules, so that an update of the system's tzdata changes no recording.
// QUORVAN_RECORD_EXPORTS=1 writes the recordings anew instead of comparing.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "support/varied_logbook.hpp"
#include "support/whole_file.hpp"
#include "terminal_harness.hpp"

namespace quorvan::e2e {
namespace {

namespace fs = std::filesystem;

struct RecordedZone {
  const char* file;  // the recording's name in tests/e2e/recorded_exports
  const char* tz;
};

constexpr RecordedZone kZones[] = {
    {"utc", "UTC0"},
    {"central-europe", "CET-1CEST,M3.5.0,M10.5.0/3"},
    {"us-eastern", "EST5EDT,M3.2.0,M11.1.0"},
    {"lord-howe", "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0"},
    {"new-zealand", "NZST-12NZDT,M9.5.0,M4.1.0/3"},
    {"greenland", "<-02>2<-01>,M3.5.0/-1,M10.5.0/0"},  // changes on the evening before
    {"nepal", "<+0545>-5:45"},
    {"line-islands", "<+14>-14"},
    {"niue", "<-11>11"},
};

const fs::path kRecordings = fs::path(QUORVAN_SOURCE_DIR) / "tests/e2e/recorded_exports";

// The output without the header lines that name the build and the moment of the export.
std::string withoutBuildAndMoment(const std::string& output) {
  std::string kept;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("PROGRAMVERSION") != std::string::npos) continue;
    if (line.find("CREATED_TIMESTAMP") != std::string::npos) continue;
    kept += line + "\n";
  }
  return kept;
}

// The recordings are kept compressed (the same text nine times over, but for the dates and
// times); gzip is part of every Debian system.
std::string gunzipped(const fs::path& path) {
  std::string text;
  std::FILE* pipe = ::popen(("gzip -dc " + quoted(path.string())).c_str(), "r");
  if (pipe == nullptr) return text;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  ::pclose(pipe);
  return text;
}

void gzipInto(const fs::path& path, const std::string& text) {
  std::FILE* pipe = ::popen(("gzip -9n >" + quoted(path.string())).c_str(), "w");
  ASSERT_NE(pipe, nullptr);
  std::fwrite(text.data(), 1, text.size(), pipe);
  ASSERT_EQ(::pclose(pipe), 0);
}

// Where two texts first part, with a few lines of each from there on.
std::string firstDifference(const std::string& expected, const std::string& got) {
  std::size_t at = 0;
  while (at < expected.size() && at < got.size() && expected[at] == got[at]) ++at;
  const std::size_t lineStart = expected.rfind('\n', at == 0 ? 0 : at - 1);
  const std::size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
  const auto line = std::count(expected.begin(), expected.begin() + static_cast<long>(from), '\n');
  return "first difference in line " + std::to_string(line + 1) + "\nrecorded:\n" +
         expected.substr(from, 600) + "\nnow:\n" + got.substr(from, 600);
}

class RecordedExport : public ::testing::Test {
 protected:
  RecordedExport() {
    directory = fs::temp_directory_path() / ("quorvan-recorded-" + std::to_string(::getpid()));
    fs::remove_all(directory);
    fs::create_directories(directory);
    std::ofstream(directory / "logbook.lgb", std::ios::binary) << testing::variedLogbook();
  }
  ~RecordedExport() override { fs::remove_all(directory); }

  // The exit status, standard error and standard output of one export, as one text.
  std::string transcript(const RecordedZone& zone, const char* option) const {
    const std::string command =
        "cd " + quoted(directory.string()) + " && env -u TERM TZ=" + quoted(zone.tz) + " " +
        quoted(QUORVAN_BINARY) + " " + option + " logbook.lgb </dev/null >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    return "quorvan " + std::string(option) + " logbook.lgb under TZ=" + zone.tz +
           "\nexit status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
           "\n--- standard error\n" +
           testing_support::readWholeFile((directory / "err.txt").string()) +
           "--- standard output\n" +
           withoutBuildAndMoment(testing_support::readWholeFile((directory / "out.txt").string()));
  }

  fs::path directory;
};

TEST_F(RecordedExport, BothFormsUnderEveryZoneGiveTheRecordedBytes) {
  const bool record = std::getenv("QUORVAN_RECORD_EXPORTS") != nullptr;
  for (const RecordedZone& zone : kZones) {
    for (const char* option : {"--export-adif", "--export-adx"}) {
      SCOPED_TRACE(std::string(option) + " under " + zone.tz);
      const fs::path recording =
          kRecordings / (std::string(zone.file) +
                         (std::string_view(option) == "--export-adif" ? ".adi.gz" : ".adx.gz"));
      const std::string now = transcript(zone, option);
      if (record) {
        fs::create_directories(kRecordings);
        gzipInto(recording, now);
        continue;
      }
      const std::string recorded = gunzipped(recording);
      ASSERT_FALSE(recorded.empty()) << "no recording " << recording;
      EXPECT_TRUE(now == recorded) << firstDifference(recorded, now);
    }
  }
}

}  // namespace
}  // namespace quorvan::e2e
