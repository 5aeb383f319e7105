// The folders of src/ form a one-way stack: a file includes only from its own floor and the
// floors below it. The Linux services, the command line and the simulated radio stand beside the
// stack; main.cpp sits above everything. These tests read the includes of every source file, so an
// include that runs upward, sideways into a neighbour, or round in a cycle fails here before
// anyone has to notice it in review.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = fs::path(QUORVAN_SOURCE_DIR) / "src";
const fs::path kReadme = fs::path(QUORVAN_SOURCE_DIR) / "README.md";

// The floors from the ground up.
const std::vector<std::string> kFloors = {"base",       "screen", "platform", "protocol",
                                          "context",    "share",  "display",  "link",
                                          "operations", "memdb",  "logbook",  "flow"};

// The folders beside the stack and the folders each may use: the Linux services, each a room of
// its own, the Linux platform that wires them together, the command line, and the simulator.
const std::map<std::string, std::set<std::string>> kBeside = {
    {"clock", {"base", "platform"}},
    {"trace", {"base", "clock"}},
    {"terminal", {"base", "screen"}},
    {"serial", {"base", "platform", "trace"}},
    {"network", {"platform", "trace"}},
    {"files", {"base", "platform"}},
    {"linux", {"base", "platform", "clock", "terminal", "serial", "network", "trace", "files"}},
    {"cli", {"base", "context", "trace", "serial", "network"}},
    {"sim", {}},
};

std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Paths relative to src/, "folder/file.hpp", of every quoted include of a file.
std::vector<std::string> includesOf(const fs::path& file) {
  static const std::regex kInclude(R"re(^\s*#\s*include\s+"([^"]+)")re");
  std::vector<std::string> found;
  std::istringstream lines(readFile(file));
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_search(line, m, kInclude)) found.push_back(m[1]);
  }
  return found;
}

std::string topFolderOf(const std::string& relative) {
  const auto slash = relative.find('/');
  return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

int floorOf(const std::string& folder) {
  const auto it = std::find(kFloors.begin(), kFloors.end(), folder);
  return it == kFloors.end() ? -1 : static_cast<int>(it - kFloors.begin());
}

// Whether a file of folder `from` may include from folder `to`.
bool mayInclude(const std::string& from, const std::string& to) {
  if (from == to) return true;
  if (const auto beside = kBeside.find(from); beside != kBeside.end()) {
    return beside->second.contains(to);
  }
  const int fromFloor = floorOf(from);
  const int toFloor = floorOf(to);
  return fromFloor >= 0 && toFloor >= 0 && toFloor < fromFloor;
}

std::vector<fs::path> sourceFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(kSourceDir)) {
    const auto ext = entry.path().extension();
    if (entry.is_regular_file() && (ext == ".cpp" || ext == ".hpp")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string relativeName(const fs::path& file) {
  return fs::relative(file, kSourceDir).generic_string();
}

TEST(Floors, EveryFolderOfTheSourcesHasItsPlace) {
  for (const auto& entry : fs::directory_iterator(kSourceDir)) {
    if (!entry.is_directory()) continue;
    const std::string folder = entry.path().filename().string();
    EXPECT_TRUE(floorOf(folder) >= 0 || kBeside.contains(folder))
        << "src/" << folder << " is neither a floor of the stack nor beside it";
  }
}

TEST(Floors, NoIncludeRunsUpwardOrSideways) {
  for (const fs::path& file : sourceFiles()) {
    const std::string name = relativeName(file);
    if (name == "main.cpp") continue;  // above everything
    const std::string from = topFolderOf(name);
    for (const std::string& included : includesOf(file)) {
      const std::string to = topFolderOf(included);
      if (to.empty()) continue;  // a file beside it in the same folder
      EXPECT_TRUE(mayInclude(from, to)) << name << " includes " << included;
    }
  }
}

TEST(Floors, NoFileIncludesItselfRoundACycle) {
  std::map<std::string, std::vector<std::string>> graph;
  for (const fs::path& file : sourceFiles()) {
    const std::string name = relativeName(file);
    for (std::string included : includesOf(file)) {
      if (topFolderOf(included).empty()) included = topFolderOf(name) + "/" + included;
      graph[name].push_back(included);
    }
  }
  enum class Mark { Unseen, OnPath, Done };
  std::map<std::string, Mark> marks;
  std::vector<std::string> path;
  std::function<void(const std::string&)> visit = [&](const std::string& node) {
    marks[node] = Mark::OnPath;
    path.push_back(node);
    for (const std::string& next : graph[node]) {
      if (marks[next] == Mark::OnPath) {
        std::string cycle;
        for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it) {
          cycle += *it + " -> ";
        }
        ADD_FAILURE() << "include cycle: " << cycle << next;
      } else if (marks[next] == Mark::Unseen) {
        visit(next);
      }
    }
    path.pop_back();
    marks[node] = Mark::Done;
  };
  for (const auto& [node, edges] : graph) {
    if (marks[node] == Mark::Unseen) visit(node);
  }
}

// The README's layout table names the floors from the ground up; it must say what the check
// enforces.
TEST(Floors, TheReadmeNamesTheFloorsInOrder) {
  static const std::regex kRow(R"re(^\|\s*\d+\s*\|\s*`src/([a-z_]+)`)re");
  std::vector<std::string> listed;
  std::istringstream lines(readFile(kReadme));
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_search(line, m, kRow)) listed.push_back(m[1]);
  }
  EXPECT_EQ(listed, kFloors);
}

// The README's table of the folders beside the stack names each of them with the folders it
// uses, in brackets after what it holds: it must say what the check enforces.
TEST(Floors, TheReadmeNamesWhatEachFolderBesideTheStackUses) {
  static const std::regex kRow(R"re(^\|\s*`src/([a-z_]+)`\s*\|(.*)\|\s*$)re");
  static const std::regex kUsed("`([a-z_]+)`");
  std::map<std::string, std::set<std::string>> listed;
  std::istringstream lines(readFile(kReadme));
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, kRow)) continue;
    const std::string holds = m[2];
    const auto open = holds.rfind('(');
    std::set<std::string>& uses = listed[m[1]];
    if (open == std::string::npos) continue;
    const std::string brackets = holds.substr(open);
    for (auto it = std::sregex_iterator(brackets.begin(), brackets.end(), kUsed);
         it != std::sregex_iterator(); ++it) {
      uses.insert((*it)[1]);
    }
  }
  for (const std::string& floor : kFloors) listed.erase(floor);
  EXPECT_EQ(listed, kBeside);
}

}  // namespace
