// Every option is documented where a user looks for it: each option and settings key of the
// option table in the manual page and the README, each option of ts450-sim in its manual page.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>

#include "cli/option_table.hpp"
#include "sim/sim_command_line.hpp"

namespace quorvan {
namespace {

std::string sourceFile(const std::string& path) {
  std::ifstream in(std::string(QUORVAN_SOURCE_DIR) + "/" + path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// "--com1" as roff writes it: "\-\-com1".
std::string inRoff(const std::string& option) {
  return std::regex_replace(option, std::regex("-"), "\\-");
}

TEST(Documentation, EveryOptionAndSettingsKeyIsInTheManualPageAndTheReadme) {
  const std::string manual = sourceFile("docs/quorvan.1");
  const std::string readme = sourceFile("README.md");
  ASSERT_FALSE(manual.empty());
  for (const OptionRow& option : optionTable()) {
    const std::string name = "--" + std::string(option.name);
    EXPECT_NE(manual.find(inRoff(name)), std::string::npos) << name << " in quorvan.1";
    EXPECT_NE(readme.find("`" + name), std::string::npos) << name << " in README.md";
    if (option.shortName != 0) {
      const std::string shortName = std::string("\\-") + option.shortName;
      EXPECT_NE(manual.find(shortName), std::string::npos) << shortName << " in quorvan.1";
    }
    if (option.inSettingsFile) {
      EXPECT_NE(manual.find(".BR " + inRoff(std::string(option.name))), std::string::npos)
          << "key " << option.name << " in the SETTINGS section";
      EXPECT_NE(readme.find("`" + std::string(option.name) + "`"), std::string::npos)
          << "key " << option.name << " in README.md";
    }
  }
}

TEST(Documentation, EveryOptionOfTheSimulatorIsInItsManualPage) {
  const std::string manual = sourceFile("docs/ts450-sim.1");
  ASSERT_FALSE(manual.empty());
  const std::string usage = sim::simUsage("ts450-sim");
  const std::regex option("--[a-z]+");
  for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option);
       it != std::sregex_iterator(); ++it) {
    EXPECT_NE(manual.find(inRoff(it->str())), std::string::npos) << it->str();
  }
}

}  // namespace
}  // namespace quorvan
