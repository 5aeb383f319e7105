// The bash completion of both programs, as the build writes it from their option tables: the
// real script is run by bash with the words of a command line (COMP_WORDS, COMP_CWORD), and the
// completions it offers are checked: every option of the table, serial devices for the options
// that take one (from a device folder and a sysfs folder made here: by-id names, ttyUSB,
// ttyACM, and the ttyS ports with hardware behind them), the same devices as --list-ports
// lists, file names, and the words of --handshake.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/option_table.hpp"
#include "serial/linux_devices.hpp"
#include "serial/port_listing.hpp"
#include "sim/sim_command_line.hpp"

namespace quorvan {
namespace {

namespace fs = std::filesystem;
using Words = std::set<std::string>;

// Inside single quotes the shell takes every character as it stands except the quote itself, so
// that one is written as '\'' (close, escaped quote, reopen): it's becomes 'it'\''s'. The result
// is one shell word, and it can be quoted again, as completions() does with a whole script that
// already holds quoted paths.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs the command through the shell and gathers its standard output until the pipe ends. The exit
// status is dropped and a command that can't be started gives an empty string, so a caller sees a
// failure just as missing text.
std::string output(const std::string& command) {
  std::string text;
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    ::pclose(pipe);
  }
  return text;
}

class BashCompletion : public testing::Test {
 protected:
  void SetUp() override {
    if (output("command -v bash").empty()) GTEST_SKIP() << "no bash";
    folder_ = fs::temp_directory_path() / ("quorvan-completion-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    devices_ = folder_ / "dev";
    fs::create_directories(devices_ / "serial" / "by-id");
    for (const fs::path& device :
         {devices_ / "serial" / "by-id" / "usb-FTDI_FT232R_USB_UART_A1234-if00-port0",
          devices_ / "ttyUSB0", devices_ / "ttyACM1", devices_ / "ttyS0", devices_ / "ttyS1",
          devices_ / "ttyS2", devices_ / "ttyS3", devices_ / "ttyS12", devices_ / "ttySAC0",
          devices_ / "ttyUSBx", devices_ / "ttyprintk"}) {
      std::ofstream(device.string()) << "";
    }
    // What the kernel says of the ttyS ports: ttyS0 and ttyS12 are UARTs (types 4 and 1), ttyS1
    // is a port of no known type (0: no hardware), ttyS2 has no type but a driver bound, ttyS3
    // neither.
    sys_ = folder_ / "sys";
    const fs::path tty = sys_ / "class" / "tty";
    for (const auto& [name, type] : {std::pair{"ttyS0", "4"}, {"ttyS1", "0"}, {"ttyS12", "1"}}) {
      fs::create_directories(tty / name);
      std::ofstream((tty / name / "type").string()) << type << "\n";
    }
    fs::create_directories(tty / "ttyS2" / "device" / "driver");
    fs::create_directories(tty / "ttyS3" / "device");
    fs::create_directories(folder_ / "logs");
    std::ofstream((folder_ / "logs" / "logbook.lgb").string()) << "";
    std::ofstream((folder_ / "logs" / "old.lgb").string()) << "";
    for (const char* program : {"quorvan", "ts450-sim"}) {
      const std::string script = (folder_ / program).string();
      const int status = std::system((quoted(QUORVAN_BASH_COMPLETION) + " " + program + " " +
                                      quoted(devices_.string()) + " " + quoted(sys_.string()) +
                                      " " + quoted(script))
                                         .c_str());
      ASSERT_EQ(status, 0) << program;
    }
  }
  void TearDown() override {
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  // What the program's completion offers for the words, the cursor on the last one.
  Words completions(const std::string& program, const std::vector<std::string>& words) const {
    // Each word is quoted on its own, so an empty last word stays in the array as '' and the
    // cursor has a word to stand on.
    std::string array;
    for (const std::string& word : words) array += " " + quoted(word);
    // The completion function has underscores where the program has hyphens: ts450-sim is
    // completed by _ts450_sim.
    std::string function = "_" + program;
    std::replace(function.begin(), function.end(), '-', '_');
    // COMP_CWORD is the index of the last word, so words may not be empty: the unsigned size less
    // one would wrap round. The ";" before printf prints the replies whatever status the function
    // returns, which "&&" would not.
    const std::string script = "source " + quoted((folder_ / program).string()) +
                               " && COMP_WORDS=(" + array +
                               ") && COMP_CWORD=" + std::to_string(words.size() - 1) + " && " +
                               function + "; printf '%s\\n' \"${COMPREPLY[@]}\"";
    // The folder is made current so that relative words such as logs/l find the files made in
    // SetUp().
    std::istringstream lines(output("cd " + quoted(folder_.string()) +
                                    " && bash --norc --noprofile -c " + quoted(script)));
    Words offered;
    for (std::string line; std::getline(lines, line);) {
      // With no replies printf still prints its format once, which gives one empty line; it is no
      // offer.
      if (!line.empty()) offered.insert(line);
    }
    return offered;
  }

  // How bash registers the completion when the script is sourced.
  std::string registration(const std::string& program) const {
    // "complete -p" prints the registration as a command that could be entered again, and runs
    // only if the script could be sourced.
    return output(
        "bash --norc --noprofile -c " +
        quoted("source " + quoted((folder_ / program).string()) + " && complete -p " + program));
  }

  std::string device(const std::string& name) const { return (devices_ / name).string(); }

  fs::path folder_;
  fs::path devices_;
  fs::path sys_;
};

TEST_F(BashCompletion, EveryOptionOfTheTablesIsOffered) {
  // The expected words come from the same table the program reads its options from, so a new
  // option is expected here without a change to the test.
  Words quorvanOptions;
  for (const OptionRow& option : optionTable()) {
    quorvanOptions.insert("--" + std::string(option.name));
    // A short name of zero means that the option has none.
    if (option.shortName != 0) quorvanOptions.insert(std::string("-") + option.shortName);
  }
  // A lone "-" and an empty word both offer long and short options alike; "--" below narrows the
  // offer to the long ones.
  EXPECT_EQ(completions("quorvan", {"quorvan", "-"}), quorvanOptions);
  EXPECT_EQ(completions("quorvan", {"quorvan", ""}), quorvanOptions);
  Words simOptions;
  for (const sim::SimOptionRow& option : sim::simOptionTable()) {
    simOptions.insert("--" + std::string(option.name));
    if (option.shortName != 0) simOptions.insert(std::string("-") + option.shortName);
  }
  EXPECT_EQ(completions("ts450-sim", {"ts450-sim", "--"}), [&] {
    Words longOnly;
    for (const std::string& o : simOptions) {
      if (o.starts_with("--")) longOnly.insert(o);
    }
    return longOnly;
  }());
  EXPECT_EQ(registration("quorvan"), "complete -F _quorvan quorvan\n");
  EXPECT_EQ(registration("ts450-sim"), "complete -F _ts450_sim ts450-sim\n");
}

TEST_F(BashCompletion, EachValueCompletesAsItsOptionTakesIt) {
  const std::string byId =
      (devices_ / "serial" / "by-id" / "usb-FTDI_FT232R_USB_UART_A1234-if00-port0").string();
  const Words serialDevices = {byId,
                               device("ttyUSB0"),
                               device("ttyACM1"),
                               device("ttyS0"),
                               device("ttyS2"),
                               device("ttyS12")};
  struct Case {
    const char* program;
    std::vector<std::string> words;
    Words offered;
  };
  const Case cases[] = {
      {"quorvan", {"quorvan", "--com1", ""}, serialDevices},
      {"quorvan", {"quorvan", "--simulator", "--com2", device("ttyU")}, {device("ttyUSB0")}},
      {"quorvan", {"quorvan", "--com1", "=", ""}, serialDevices},
      {"quorvan", {"quorvan", "--com2", "="}, serialDevices},
      {"quorvan", {"quorvan", "--com1", "=", device("serial/")}, {byId}},
      {"quorvan", {"quorvan", "--com1", device("ttyS1")}, {device("ttyS12")}},
      {"quorvan",
       {"quorvan", "--probe", device("ttyS")},
       {device("ttyS0"), device("ttyS2"), device("ttyS12")}},
      {"quorvan", {"quorvan", "--hand"}, {"--handshake"}},
      {"quorvan", {"quorvan", "--handshake", ""}, {"rtscts", "none"}},
      {"quorvan", {"quorvan", "--handshake", "=", "n"}, {"none"}},
      {"quorvan", {"quorvan", "--export-adif", "logs/"}, {"logs/logbook.lgb", "logs/old.lgb"}},
      {"quorvan", {"quorvan", "--export-adx", "logs/o"}, {"logs/old.lgb"}},
      {"quorvan", {"quorvan", "--config", "logs/l"}, {"logs/logbook.lgb"}},
      {"quorvan", {"quorvan", "--share", ""}, {}},
      {"quorvan", {"quorvan", "--export-"}, {"--export-adif", "--export-adx"}},
      {"ts450-sim", {"ts450-sim", "--link", "logs/l"}, {"logs/logbook.lgb"}},
      {"ts450-sim", {"ts450-sim", "--delay", ""}, {}},
      {"ts450-sim", {"ts450-sim", "--pa"}, {"--pace", "--panel"}},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& word : c.words) line += word + " ";
    EXPECT_EQ(completions(c.program, c.words), c.offered) << line;
  }
}

// The completion offers for a device what --list-ports lists, read from the same folders by the
// program's own search.
TEST_F(BashCompletion, TheDevicesAreThoseThePortListingLists) {
  Words listed;
  for (const SerialPortEntry& port :
       findSerialPorts(devices_.string(), LinuxDeviceFacts(sys_.string()))) {
    listed.insert(port.path);
  }
  EXPECT_EQ(completions("quorvan", {"quorvan", "--com2", ""}), listed);
}

}  // namespace
}  // namespace quorvan
