// The folders of src/ are libraries, and src/CMakeLists.txt names the folders each one uses: the
// floors of the program form a tree on the ground floors, the Linux services, the command line
// and the simulated radio stand beside it, and main.cpp sits above everything. These tests read
// those lines and the includes of every source file, so that an include of a folder not linked,
// a link to a folder never included, a loop between folders or a file including itself round a
// cycle fails here; and they hold the README's layout tables to the same lines, so that the
// tables draw the graph the build enforces.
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

using Graph = std::map<std::string, std::set<std::string>>;

std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each library of src/CMakeLists.txt, `quorvan_floor(name USES a b ...)`, with the folders it
// uses.
Graph linkedFolders() {
  static const std::string kCall = "quorvan_floor(";
  std::string calls;  // the file without its comment lines
  std::istringstream lines(readFile(kSourceDir / "CMakeLists.txt"));
  for (std::string line; std::getline(lines, line);) {
    const auto first = line.find_first_not_of(' ');
    if (first == std::string::npos || line[first] != '#') calls += line + "\n";
  }
  Graph graph;
  for (auto at = calls.find(kCall); at != std::string::npos; at = calls.find(kCall, at + 1)) {
    const auto open = at + kCall.size();
    std::istringstream words(calls.substr(open, calls.find(')', open) - open));
    std::string name;
    words >> name;
    std::set<std::string>& uses = graph[name];
    std::string word;
    words >> word;
    if (word != "USES") continue;
    while (words >> word) uses.insert(word);
  }
  return graph;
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

// The folders each folder's files include (its own left out); main.cpp is above everything.
Graph includedFolders() {
  Graph graph;
  for (const fs::path& file : sourceFiles()) {
    const std::string name = relativeName(file);
    const std::string from = topFolderOf(name);
    if (from.empty()) continue;
    for (const std::string& included : includesOf(file)) {
      const std::string to = topFolderOf(included);
      if (!to.empty() && to != from) graph[from].insert(to);
    }
  }
  return graph;
}

// Each folder's floor: 1 on the ground, else one above the highest folder it uses. A loop
// between folders is a failure, and its folders get no floor.
std::map<std::string, int> floorsOf(const Graph& graph) {
  std::map<std::string, int> floors;
  std::set<std::string> onPath;
  std::function<int(const std::string&)> floorOf = [&](const std::string& folder) {
    if (const auto known = floors.find(folder); known != floors.end()) return known->second;
    if (!onPath.insert(folder).second) {
      ADD_FAILURE() << "the folders loop round " << folder;
      return 0;
    }
    int floor = 1;
    if (const auto uses = graph.find(folder); uses != graph.end()) {
      for (const std::string& used : uses->second) floor = std::max(floor, floorOf(used) + 1);
    }
    onPath.erase(folder);
    return floors[folder] = floor;
  };
  for (const auto& [folder, uses] : graph) floorOf(folder);
  return floors;
}

// A row of one of the README's layout tables: its folder, the floor it names (the tables beside
// the floors name none) and the folders in backticks in its last column.
struct ReadmeRow {
  int floor = 0;
  std::set<std::string> uses;
  bool operator==(const ReadmeRow&) const = default;
};

std::set<std::string> backtickedNames(const std::string& cell) {
  static const std::regex kName("`([a-z_]+)`");
  std::set<std::string> names;
  for (auto it = std::sregex_iterator(cell.begin(), cell.end(), kName);
       it != std::sregex_iterator(); ++it) {
    names.insert((*it)[1]);
  }
  return names;
}

// The rows `| floor | src/folder | holds | uses |` of the floors' table, in the README's order.
std::vector<std::pair<std::string, ReadmeRow>> readmeFloorRows() {
  static const std::regex kRow(R"re(^\|\s*(\d+)\s*\|\s*`src/([a-z_]+)`\s*\|.*\|([^|]*)\|\s*$)re");
  std::vector<std::pair<std::string, ReadmeRow>> rows;
  std::istringstream lines(readFile(kReadme));
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_search(line, m, kRow)) {
      rows.emplace_back(m[2], ReadmeRow{.floor = std::stoi(m[1]), .uses = backtickedNames(m[3])});
    }
  }
  return rows;
}

std::map<std::string, ReadmeRow> readmeFloors() {
  const auto rows = readmeFloorRows();
  return {rows.begin(), rows.end()};
}

// The rows `| src/folder | holds | uses |` of the table beside the floors.
std::map<std::string, ReadmeRow> readmeBeside() {
  static const std::regex kRow(R"re(^\|\s*`src/([a-z_]+)`\s*\|.*\|([^|]*)\|\s*$)re");
  std::map<std::string, ReadmeRow> rows;
  std::istringstream lines(readFile(kReadme));
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_search(line, m, kRow)) rows[m[1]] = {.uses = backtickedNames(m[2])};
  }
  return rows;
}

TEST(Floors, EveryFolderOfTheSourcesIsALibrary) {
  const Graph linked = linkedFolders();
  std::set<std::string> folders;
  for (const auto& entry : fs::directory_iterator(kSourceDir)) {
    if (entry.is_directory()) folders.insert(entry.path().filename().string());
  }
  std::set<std::string> libraries;
  for (const auto& [name, uses] : linked) {
    libraries.insert(name);
    for (const std::string& used : uses) {
      EXPECT_TRUE(linked.contains(used)) << name << " uses " << used << ", which is no library";
    }
  }
  EXPECT_EQ(folders, libraries);
}

TEST(Floors, AFolderIncludesOnlyTheFoldersItLinks) {
  const Graph linked = linkedFolders();
  for (const fs::path& file : sourceFiles()) {
    const std::string name = relativeName(file);
    const std::string from = topFolderOf(name);
    if (from.empty()) continue;  // main.cpp, above everything
    const auto uses = linked.find(from);
    for (const std::string& included : includesOf(file)) {
      const std::string to = topFolderOf(included);
      if (to.empty() || to == from) continue;
      EXPECT_TRUE(uses != linked.end() && uses->second.contains(to))
          << name << " includes " << included << ", but src/CMakeLists.txt does not link " << from
          << " to " << to;
    }
  }
}

TEST(Floors, AFolderLinksOnlyTheFoldersItIncludes) {
  const Graph included = includedFolders();
  for (const auto& [folder, uses] : linkedFolders()) {
    const auto found = included.find(folder);
    for (const std::string& used : uses) {
      EXPECT_TRUE(found != included.end() && found->second.contains(used))
          << "src/CMakeLists.txt links " << folder << " to " << used << ", but no file of src/"
          << folder << " includes it";
    }
  }
}

TEST(Floors, NoFolderLoopsRoundToItself) {
  floorsOf(linkedFolders());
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

// The README's floors' table draws the tree: each floor with the folders it uses, at its height
// above the ground. The program runs on the platform's interfaces, so a floor uses floors alone.
TEST(Floors, TheReadmeDrawsTheFloorsAsLinked) {
  const Graph linked = linkedFolders();
  const std::map<std::string, int> floors = floorsOf(linked);
  const std::map<std::string, ReadmeRow> listed = readmeFloors();
  std::map<std::string, ReadmeRow> expected;
  for (const auto& [folder, row] : listed) {
    const auto uses = linked.find(folder);
    if (uses == linked.end()) continue;  // a folder that is no library: EXPECT_EQ names it
    expected[folder] = {.floor = floors.at(folder), .uses = uses->second};
    for (const std::string& used : uses->second) {
      EXPECT_TRUE(listed.contains(used))
          << "the floor " << folder << " uses " << used << ", which stands beside the floors";
    }
  }
  EXPECT_EQ(listed, expected);
}

TEST(Floors, TheReadmeListsTheFloorsFromTheGroundUp) {
  int below = 0;
  for (const auto& [folder, row] : readmeFloorRows()) {
    EXPECT_GE(row.floor, below) << "src/" << folder << " is listed above a higher floor";
    below = row.floor;
  }
}

// The README's table beside the floors names each other folder with the folders it uses, and
// between the two tables every library has one row.
TEST(Floors, TheReadmeNamesWhatEachFolderBesideTheFloorsUses) {
  const std::map<std::string, ReadmeRow> floors = readmeFloors();
  const std::map<std::string, ReadmeRow> listed = readmeBeside();
  std::map<std::string, ReadmeRow> expected;
  for (const auto& [folder, uses] : linkedFolders()) {
    EXPECT_NE(floors.contains(folder), listed.contains(folder))
        << "src/" << folder << " needs one row in the README's layout tables";
    if (!floors.contains(folder)) expected[folder] = {.uses = uses};
  }
  EXPECT_EQ(listed, expected);
}

}  // namespace
