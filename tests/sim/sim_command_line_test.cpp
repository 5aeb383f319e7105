// The options of ts450-sim as read from its command line.
#include <gtest/gtest.h>

#include <vector>

#include "sim/sim_command_line.hpp"

namespace quorvan::sim {
namespace {

using Action = SimCommandLine::Action;

// The vector is taken by value so that a test can write the words as a braced list. The words are
// views of string literals, so they stay valid after the vector is gone.
SimCommandLine parse(std::vector<std::string_view> words) {
  return parseSimCommandLine(words);
}

// An empty command line is valid: it starts serving, with every option at its default.
TEST(SimCommandLine, DefaultsServeAfterTheBuiltInDelay) {
  const SimCommandLine line = parse({});
  EXPECT_EQ(line.action, Action::Serve);
  EXPECT_EQ(line.options.answerDelay, std::chrono::milliseconds(300));
  EXPECT_FALSE(line.options.paced);
  EXPECT_FALSE(line.options.link);
  EXPECT_EQ(line.options.seed, 1u);
  EXPECT_FALSE(line.frontPanel);
}

TEST(SimCommandLine, ReadsEveryOptionInEitherForm) {
  // Both lists must read the same. Every value differs from the default checked above (0 ms
  // against 300, seed 77 against 1), so an option that is accepted but not stored fails here.
  for (const auto& words : std::vector<std::vector<std::string_view>>{
           {"--link", "/tmp/radio", "--delay", "0", "--pace", "--seed", "77", "--panel"},
           {"--link=/tmp/radio", "--delay=0", "--pace", "--seed=77", "--panel"}}) {
    const SimCommandLine line = parse(words);
    // Stops at once if the words were refused, since the options would then mean nothing, and
    // prints the reason.
    ASSERT_EQ(line.action, Action::Serve) << line.mistake;
    EXPECT_EQ(line.options.link, std::filesystem::path("/tmp/radio"));
    EXPECT_EQ(line.options.answerDelay, std::chrono::milliseconds(0));
    EXPECT_TRUE(line.options.paced);
    EXPECT_EQ(line.options.seed, 77u);
    EXPECT_TRUE(line.frontPanel);
  }
}

TEST(SimCommandLine, HelpAndVersionWinInTheirLongAndShortForms) {
  EXPECT_EQ(parse({"--delay", "5", "--help"}).action, Action::Help);
  EXPECT_EQ(parse({"-h"}).action, Action::Help);
  // The unknown word does not turn this into a mistake once --version has been given.
  EXPECT_EQ(parse({"--version", "--bogus"}).action, Action::Version);
  EXPECT_EQ(parse({"--pace", "-V"}).action, Action::Version);
}

TEST(SimCommandLine, MistakesAreNamed) {
  struct Case {
    std::vector<std::string_view> words;
    const char* mistake;
  };
  // Short options are not bundled, so "-hV" is one unknown word. An empty value after "=" counts
  // as missing, "-5" is taken as the delay's value and not as an option, and 60001 and 4294967296
  // are each one past the largest value allowed.
  for (const Case& c : std::vector<Case>{
           {{"--bogus"}, "unknown option '--bogus'"},
           {{"-x"}, "unknown option '-x'"},
           {{"-hV"}, "unknown option '-hV'"},
           {{"link"}, "extra argument 'link'"},
           {{"--link", "/tmp/a", "/tmp/b"}, "extra argument '/tmp/b'"},
           {{"--link"}, "--link needs a path"},
           {{"--link="}, "--link needs a path"},
           {{"--delay"}, "--delay needs milliseconds, 0 to 60000"},
           {{"--delay", "-5"}, "--delay needs milliseconds, 0 to 60000"},
           {{"--delay", "60001"}, "--delay needs milliseconds, 0 to 60000"},
           {{"--seed", "4294967296"}, "--seed needs a number, 0 to 4294967295"},
           {{"--pace=1"}, "option '--pace' takes no value"},
       }) {
    const SimCommandLine line = parse(c.words);
    EXPECT_EQ(line.action, Action::Mistake) << c.mistake;
    EXPECT_EQ(line.mistake, c.mistake);
  }
}

}  // namespace
}  // namespace quorvan::sim
