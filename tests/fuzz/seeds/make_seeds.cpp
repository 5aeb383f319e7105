// Writes the seed corpora of the fuzz targets from real sessions: the whole program is run on
// the scripted platform through a list of user stories, with the simulated radio answering
// whatever it is sent. Each story gives a whole-program script (keys and the radio's answers as
// they came), the radio's side of it alone, the commands the program sent, and the memory and
// logbook files the program wrote. Run by "scripts/fuzz seeds"; the output is kept in the tree.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "flow/program.hpp"
#include "harness/sample_files.hpp"
#include "harness/script.hpp"
#include "harness/scripted_platform.hpp"
#include "harness/share_script.hpp"
#include "logbook/logbook_file.hpp"
#include "sim/simulated_radio.hpp"

namespace fs = std::filesystem;
using namespace quorvan;
using namespace quorvan::fuzz;

namespace {

// Keys of a story, and the other things that happen in it.
Step keys(std::string_view text) {
  return Step::typed(text);
}
Step pressed(std::uint8_t scanCode) {
  return Step::key(KeyCode::extended(scanCode));
}
Step trouble(PortTrouble t) {
  Step step;
  step.kind = Step::Kind::Trouble;
  step.trouble = t;
  return step;
}
Step fileFails(FileStep fileStep, FailureCode code) {
  Step step;
  step.kind = Step::Kind::FileFailure;
  step.fileStep = fileStep;
  step.fileCode = code;
  return step;
}

struct Story {
  const char* name;
  std::vector<Step> steps;
};

std::vector<Story> stories() {
  using namespace quorvan::scan;
  return {
      {"tuning",
       {keys("1"), pressed(kUp), pressed(kUp), pressed(kDown), pressed(kRight), pressed(kRight),
        pressed(kUp), pressed(kLeft), keys("="), pressed(kDown), keys("Q")}},
      {"selections", {keys("1"),    pressed(kF1), keys("1"),    pressed(kF2),  keys("0"),
                      pressed(kF3), keys("05"),   pressed(kF4), keys("3"),     pressed(kF1),
                      keys("2"),    pressed(kF5), keys("X"),    pressed(kF6),  pressed(kF7),
                      pressed(kF8), pressed(kF9), pressed(kF9), pressed(kF10), pressed(kF10)}},
      {"frequencies",
       {keys("1"), keys("A"), keys("7.050\r"), keys("B"), keys("14.195\r"), keys("a"), keys(".5\r"),
        keys("b"), keys("29.6999\r"), pressed(kF1), keys("1")}},
      {"toggles_and_meters",
       {keys("1"), keys("I"), keys("L"), keys("L"), keys("W"), keys("M"), keys("S"), keys("S"),
        keys("R"), keys("V"), keys("Z"), keys("T"), keys("t"), pressed(kPageDown), pressed(kPageUp),
        pressed(kAltT), keys("q")}},
      {"filters_and_pitch",
       {keys("1"), keys("F"), keys("1"), keys("2"), keys("f"), keys("4"), keys("4"), keys("P"),
        keys("3"), pressed(kF4), keys("3"), keys("p"), keys("5")}},
      {"memory_write",
       {keys("1"), pressed(kF3), keys("12"), keys("C"), keys("D"), keys("N"), keys("c"), keys("K"),
        keys("7.1\r"), keys("3"), pressed(kF1), keys("2"), keys("C"), keys("d"), keys("y"),
        keys("n")}},
      {"load_memory_file",
       {keys("1"), keys("U"), keys("1"), keys("sample\r"), keys("y"), keys(" "), pressed(kF1),
        keys("2"), pressed(kF3), keys("01"), pressed(kF3), keys("04"), pressed(kF3), keys("07")}},
      {"create_memory_file",
       {keys("1"),  keys("U"),      keys("2"), keys("mine\r"), keys("y"),
        keys("05"), keys("7.05\r"), keys("3"), keys("0"),      keys("home net\r"),
        keys("12"), keys("14.2\r"), keys("2"), keys("1"),      keys("\r"),
        keys("99"), keys(".5\r"),   keys("5"), keys("0"),      keys("broadcast band\r"),
        keys("S")}},
      {"modify_memory_file",
       {keys("1"), keys("u"), keys("3"), keys("sample\r"), keys("N"), keys("sample\r"), keys("Y"),
        keys(" "), keys("07"), keys("21.3\r"), keys("1"), keys("1"), keys("dx\r"), keys("s"),
        keys("D"), keys("4")}},
      {"logbook",
       {keys("1"), pressed(kAltE), keys("DL1ABC\r"), keys("599\r"), keys("first one\r"),
        pressed(kAltE), keys("G4XYZ\r"), keys("59\r"), keys("\r"), pressed(kAltV), keys(" "),
        pressed(kAltA), pressed(kAltD), keys(" "), pressed(kAltA)}},
      {"client_list",
       {keys("1"), pressed(kAltC), pressed(kF10), keys("M"), pressed(kAltC), keys("q"), keys("Q")}},
      {"shell_and_restart",
       {keys("1"), pressed(kAltS), keys("!"), keys("2"), keys("M"), keys("Q")}},
      {"port_refused",
       {trouble(PortTrouble::RefuseNextOpen), keys("1"), keys("C"), keys("1"), keys("I")}},
      {"clear_to_send_off",
       {keys("1"), keys("M"), trouble(PortTrouble::ClearToSendOff), keys("V"),
        trouble(PortTrouble::ClearToSendOn), keys("C"), keys("1"), keys("Q")}},
      {"files_failing",
       {keys("1"), fileFails(FileStep::Open, FailureCode::FileNotFound), pressed(kAltD),
        keys("\x1b"), pressed(kAltE), keys("K1ABC\r"), keys("59\r"), keys("\r"),
        fileFails(FileStep::Write, FailureCode::DiskFull), pressed(kAltA), keys("\x1b"), keys("U"),
        keys("1"), keys("nothere\r"), keys("y"), keys("\x1b"), keys("sample\r"), keys("y"),
        keys(" ")}},
  };
}

// A story played against the simulated radio: the radio answers each write as it comes; its
// answers arrive in turns inside pauses and at key waits, some in two pieces.
class LiveSession : public StepSource {
 public:
  explicit LiveSession(std::vector<Step> story) : story_(std::move(story)) {}

  void heard(std::string_view written) {
    sent.emplace_back(written);
    queue(radio_.receive(written, now_));
  }

  std::optional<Step> next() override {
    if (pending_.empty() && at_ < story_.size()) {
      now_ += std::chrono::seconds(1);
      queue(radio_.advance(now_));
      return story_[at_++];
    }
    if (pending_.empty()) return std::nullopt;
    Step step = std::move(pending_.front());
    pending_.pop_front();
    return step;
  }

  std::vector<std::string> sent;

 private:
  void queue(const sim::SimulatedRadio::Answers& answers) {
    for (const std::string& answer : answers) {
      ++answers_;
      const bool early = answers_ % 2 == 0;
      if (answers_ % 3 == 0 && answer.size() > 2) {
        const std::size_t half = answer.size() / 2;
        pending_.push_back(Step::fromRadio(answer.substr(0, half), early));
        pending_.push_back(Step::fromRadio(answer.substr(half), early));
      } else {
        pending_.push_back(Step::fromRadio(answer, early));
      }
    }
  }

  std::vector<Step> story_;
  std::size_t at_ = 0;
  std::deque<Step> pending_;
  sim::SimulatedRadio radio_{3};
  sim::SimulatedRadio::TimePoint now_{};
  int answers_ = 0;
};

void writeSeed(const fs::path& folder, const std::string& name, const std::string& bytes) {
  fs::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary) << bytes;
}

// Commands for the simulator's target: per piece a control byte (kind 0, the length less one).
std::string simInput(const std::vector<std::string>& pieces) {
  std::string out;
  for (std::string_view piece : pieces) {
    while (!piece.empty()) {
      const std::size_t n = std::min<std::size_t>(piece.size(), 64);
      out += static_cast<char>(n - 1);
      out += piece.substr(0, n);
      piece.remove_prefix(n);
    }
  }
  return out;
}

// Front-panel lines (kind 2) and time passing (kind 3, in 100 ms) between commands.
std::string simPanelLine(std::string_view line) {
  return static_cast<char>(0x80 | (line.size() - 1)) + std::string(line);
}
std::string simTimePasses(int tenthsOfASecond) {
  return std::string(1, static_cast<char>(0xC0 | (tenthsOfASecond - 1)));
}

// Reads of terminal bytes for the key decoder's target: UTF-8, one read per text, close together.
std::string keyInput(const std::vector<std::string>& reads, bool latin1 = false) {
  std::string out(1, latin1 ? '\x01' : '\x00');
  for (const std::string& read : reads) {
    out += static_cast<char>(0x40 | (read.size() - 1));  // 10 ms after the read before
    out += read;
  }
  return out;
}

void writeSessionSeeds(const fs::path& corpus) {
  for (const Story& story : stories()) {
    LiveSession session(story.steps);
    ScriptedPlatform platform(session);
    platform.files().put(kSampleMemoryFileName, sampleMemoryFile());
    std::vector<Step> taken;
    platform.onStep = [&](const Step& step) { taken.push_back(step); };
    platform.serial().onWrite = [&](std::string_view text) { session.heard(text); };
    playUntilScriptEnds([&] { runProgram(platform); }, "the stories run through");

    const std::string name = std::string("seed-") + story.name;
    writeSeed(corpus / "whole_program", name, ProgramScript::encode(taken));
    if (const std::string radio = RadioScript::encode(taken); !radio.empty()) {
      writeSeed(corpus / "radio_answers", name, radio);
    }
    writeSeed(corpus / "sim_commands", name, simInput(session.sent));
    for (const std::string& file : platform.files().names()) {
      const std::string text = *platform.files().text(file);
      if (file.ends_with(".str") && text != sampleMemoryFile()) {
        writeSeed(corpus / "memory_file", name + "-" + file, text);
      }
      if (file == kLogbookFileName && !text.empty()) {
        writeSeed(corpus / "logbook_file", name, text);
      }
    }
  }
}

void writeFileSeeds(const fs::path& corpus) {
  writeSeed(corpus / "memory_file", "seed-sample", sampleMemoryFile());
  writeSeed(corpus / "memory_file", "seed-three-records",
            "0, ,05,00014195000,2,0,0,01, ,Net frequency\r\n"
            "1, ,06,00007050000,3,1,1,12, ,\r\n"
            ", ,,,,,,, ,\r\n");
  writeSeed(corpus / "memory_file", "seed-empty", "");
  writeSeed(corpus / "logbook_file", "seed-sample", sampleLogbook());
  writeSeed(corpus / "logbook_file", "seed-empty", "");
  std::string full;
  for (int i = 0; i < 205; ++i) {
    full += "K" + std::to_string(i) + "AB, 14.195.00,USB,03-15-2025,14:05:09,59,note " +
            std::to_string(i) + "\r\n";
  }
  writeSeed(corpus / "logbook_file", "seed-over-full", full);

  // The export's inputs begin with the byte that picks the time zone (0 UTC, 1 Central Europe,
  // 2 New York).
  writeSeed(corpus / "adif_export", "seed-sample", "\x01" + sampleLogbook());
  writeSeed(corpus / "adif_export", "seed-over-full", "\x02" + full);
  writeSeed(corpus / "adif_export", "seed-every-mode-and-band",
            "\x01"
            "DL1ABC,  1.836.00,LSB,03-30-2025,01:59:59,59,160 m before the clocks go on\r\n"
            "W1AW,  3.573.00,USB,03-30-2025,03:00:00,57,\r\n"
            "G4XYZ,  5.357.00,CW,10-26-2025,02:30:00,599,the hour that comes twice\r\n"
            "K1ABC, 29.600.00,FM,12-31-2025,23:59:59,5,\r\n"
            "F5AAA,   .500.00,AM,02-29-2024,12:00:00,5 9,no band\r\n"
            "JA1ZZZ, 14.080.00,FSK,03-15-2025,14:05:09,599,\r\n"
            "N0CALL,,,03-15-2025,14:05:09,5,before the radio reported\r\n"
            "VK2XX,5000,CW,03-15-2025,14:05:09,599,below 100 kHz\r\n");
  // Notes in the PC character set (an e acute and a box corner) and a damaged line of each kind.
  writeSeed(corpus / "adif_export", "seed-notes-and-damage",
            "\x00"
            "DL1ABC,  7.050.00,CW,03-15-2025,14:05:09,599,caf\x82 \xDA\r\n"
            "K1ABC,  7.05\r\n"
            "W1AW, 14.195.00,USB,03-15-2025,14:05:09,57,a,b\r\n"
            ", 14.195.00,USB,03-15-2025,14:05:09,57,no call\r\n"
            "W1AW, 14.19.500,SSB,13-30-2025,24:00:00,57,\r\n"
            "W1AW, 14.195.00,USB,01-01-1929,12:00:00,57,before 1930\r\n"
            "W1AW, 14.195.00,USB,12-31-9999,23:30:00,57,past 9999 in UTC\n"
            "W1AW, 14.195.00,USB,03-15-2025,14:05:09,5\t7,a tab\r"
            "   \r\n"
            "G4XYZ, 14.050.00,CW,03-15-2025,14:05:09,599,last");

  // Settings files begin with the byte that says which keys the command line gives (bits 0-3:
  // com1, com2, handshake, share).
  const std::string readme =
      "# ~/.config/quorvan/quorvan.conf\n"
      "com1 = /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1234-if00-port0\n"
      "com2 = tcp:shack.local:3001\n"
      "handshake = rtscts\n"
      "share = 4532\n";
  // No keys from the command line: a NUL, with which no C string can begin.
  const std::string kNoKeys(1, '\0');
  writeSeed(corpus / "settings_file", "seed-readme", '\x00' + readme);
  writeSeed(corpus / "settings_file", "seed-readme-under-a-command-line", '\x09' + readme);
  writeSeed(corpus / "settings_file", "seed-every-form",
            kNoKeys +
                "# the shack\r\n"
                "\r\n"
                "\tcom1=/dev/ttyUSB1   # the FTDI cable\r\n"
                "com2 = tcp:[fe80::1]:3001\r\n"
                "  # off: none\r\n"
                "handshake=none\r\n"
                "share = [::1]:4532 # a comment after a value\r\n"
                "trace = /tmp/trace#1");
  writeSeed(corpus / "settings_file", "seed-a-key-twice",
            kNoKeys + "com1 = /dev/ttyUSB0\nshare = 4532\n\n com1=/dev/ttyUSB1\n");
  writeSeed(corpus / "settings_file", "seed-long-lines",
            kNoKeys + "com2 = /dev/ttyUSB2 # " + std::string(9000, 'c') + "\n#" +
                std::string(9000, '#') + "\ncom1 = /dev/" + std::string(8200, 'd') + "\n");
  writeSeed(corpus / "settings_file", "seed-bytes-to-show",
            kNoKeys +
                "\xEF\xBB\xBF\xEF\xBB\xBF"
                "com1 = x\nhandshake = r\xE9\xC2\x9B\xE2\x80\xAE\n");
  writeSeed(corpus / "settings_file", "seed-mistakes",
            "\x04"
            "com1 = /dev/ttyUSB0\nhandshake = xonxoff\nspeed = 4800\n");
  writeSeed(corpus / "settings_file", "seed-no-equals-sign",
            std::string("\x00"
                        "com1 /dev/ttyUSB0",
                        18));
}

void writeRadioSeeds(const fs::path& corpus) {
  // What the simulator knows, asked and set, in both letter cases.
  writeSeed(corpus / "sim_commands", "seed-every-command",
            simInput({"AI1;AI;AI0;", "FA;FA00007050000;FB;FB00014195000;", "FL;FL007009;fl;",
                      "FR;FR1;FR2;FT;FT0;", "FS;FS1;ID;IF;LK;LK1;LK0;", "MC;MC 05;MC005;MC05;",
                      "MD;MD3;md2;", "MR0 05;MR1 05;", "MW0 050001419500020001 ;MW  ;",
                      "MX;MX1;PT;PT06;RC;RD;RU;RM;RM1;RT;RT1;RX;", "SC;SC1;SH;SH05;SL;SL05;SM;",
                      "TN;TN08;TO;TO1;TX;VR;XT;XT1;UP;DN;?;;x;"}));
  writeSeed(corpus / "sim_commands", "seed-front-panel-and-scan",
            simInput({"AI1;"}) + simPanelLine("a 7.050") + simPanelLine("b 14.2") +
                simPanelLine("mode cw") + simPanelLine("vfo b") + simPanelLine("vfo mem") +
                simPanelLine("ch 05") + simPanelLine("tx") + simPanelLine("rx") +
                simPanelLine("mode fskr") + simPanelLine("a") + simPanelLine("c 12") +
                simInput({"SC1;"}) + simTimePasses(10) + simTimePasses(64) +
                simInput({"IF;SC0;FR0;SC1;"}) + simTimePasses(30) + simInput({"TX;RM;SM;RX;"}));
  writeSeed(corpus / "radio_answers", "seed-garbled",
            RadioScript::encode(std::vector<Step>{
                Step::fromRadio("FL007009;PT05;"), Step::fromRadio("?;;;"),
                Step::fromRadio("IF00007050000     -01501100520308000;"),
                Step::fromRadio("SM0030;RM10025;RM2;ID009;ID004;MR0 0500014195000200108 ;", true),
                Step::fromRadio("IF0001419500000000+99999111992222999999;MX1;LK1;FS1;")}));
  // Answers the radio never gives in that shape, each after a good one of its kind: the program
  // must keep the good one.
  writeSeed(corpus / "radio_answers", "seed-malformed",
            RadioScript::encode(std::vector<Step>{
                Step::fromRadio("IF00007050000     +000000000030000080;FL007009;PT06;SM0012;"),
                Step::fromRadio("IF0002101234;"),
                Step::fromRadio("IF00021012340" + std::string(89, '1') + ";"),
                Step::fromRadio("IF00021012340     +00000000002000008;"),
                Step::fromRadio("IF00021012340     +0000000000200000800;"),
                Step::fromRadio("IF000210123A0     +000000000020000080;"),
                Step::fromRadio("IF00007050000     +000000000080000080;"),
                Step::fromRadio("FL00700;FL00200299;PT1;PT0600;SM009;SM00x7;RM1003;RM40010;", true),
                Step::fromRadio("MR0 100002962000040112;ID0095;MX1X;LK11;")}));
  writeSeed(corpus / "key_decoder", "seed-function-keys",
            keyInput({"\x1bOP", "\x1bOQ", "\x1b[15~", "\x1b[21~", "\x1b[[A", "\x1b[A", "\x1bOB",
                      "\x1b[5~", "\x1b[6~", "\x1b[1;5C", "\x1b[Z", "\x1b[2$", "\x1bOp"}));
  writeSeed(corpus / "key_decoder", "seed-typing",
            keyInput({"7.050\r\n", "\x7f", "\x08", "\x1b", "\x1bt", "\x1bO",
                      "abc\xc3\xa9\xe2\x96\xa0", "\xf0\x9f\x98\x80", "\x1b[200~pasted\x1b[201~"}));
  writeSeed(corpus / "key_decoder", "seed-latin1", keyInput({"\xe9\xa0\x80", "\x1b\xe9"}, true));
}

// What Hamlib's rigctl (NET rigctl, model 2) sent through a relay to the program's shared port,
// one session per run of rigctl with the commands named.
const std::vector<std::vector<std::string>>& rigctlSessions() {
  static const std::vector<std::string> opening = {
      "\\chk_vfo\n", "\\dump_state\n", "v\n", "f\n", "f\n", "s\n", "m\n", "\\get_powerstat\n"};
  const auto session = [](std::vector<std::string> commands) {
    std::vector<std::string> lines = opening;
    lines.insert(lines.end(), commands.begin(), commands.end());
    lines.push_back("q\n");
    return lines;
  };
  static const std::vector<std::vector<std::string>> sessions = {
      session({"t\n"}),  // rigctl f m v t s
      session({"F 7074000.000000\n", "\\get_lock_mode\n", "M USB 2400\n"}),
      session({"T 1\n", "T 0\n", "V VFOB\n", "f\n", "V VFOA\n", "f\n", "S 1 VFOB\n", "S 0 VFOA\n",
               "I 14200000.000000\n", "i\n"}),
      session({"m\n", "J 0\n", "j\n", "Z 0\n", "z\n", "E 5\n", "e \n"}),
      session({"m\n", "l STRENGTH\n", "l RAWSTR\n", "U LOCK 1\n", "u LOCK\n", "U LOCK 0\n",
               "u RIT\n", "u XIT\n", "U AIP 1\n", "u AIP\n", "G UP\n", "G DOWN\n"}),
      session({"m\n", "_\n"}),
  };
  return sessions;
}

// What the development version of Hamlib's rigctl sent, recorded live (tests/rigctl/recorded/
// master/quorvan): the opening of 4.6 and later with the streams it asks for, a mode set after
// the lock, PTT, split mode, the offsets, the S-meter, rigctld's VFO mode; one session per run.
const std::vector<std::vector<std::string>>& newerRigctlSessions() {
  static const std::vector<std::string> opening = {
      "\\get_powerstat\n", "\\chk_vfo\n", "\\dump_state\n", "+\\stream_caps\n", "v\n", "f\n",
      "\\get_powerstat\n"};
  const auto session = [](std::vector<std::string> commands) {
    std::vector<std::string> lines = opening;
    lines.insert(lines.end(), commands.begin(), commands.end());
    lines.push_back("q\n");
    return lines;
  };
  static const std::vector<std::vector<std::string>> sessions = {
      session({"m\n", "t\n", "s\n"}),
      session({"\\get_lock_mode\n", "M USB 2400\n", "T 1\n", "T 0\n"}),
      session({"S 1 VFOB\n", "X USB 2700\n", "x\n", "f\n", "I 14074000.000000\n", "X USB 2700\n",
               "i\n", "x\n", "I 14075000.000000\n", "i\n", "s\n", "S 0 VFOA\n"}),
      session({"J 100\n", "j\n", "Z -200\n", "z\n", "J 0\n", "Z 0\n", "z\n"}),
      session({"l STRENGTH\n", "l RAWSTR\n"}),
      session({"\\set_vfo_opt 1\n", "f VFOB\n", "m VFOA\n", "m VFOB\n", "\\get_lock_mode\n",
               "M VFOA USB 2400\n", "T VFOA 1\n", "T VFOA 0\n", "l VFOA STRENGTH\n", "s VFOA\n",
               "S VFOA 1 VFOB\n", "X VFOA USB 2700\n", "x VFOA\n", "v\n", "V VFOB\n", "f VFOB\n",
               "V VFOA\n", "f VFOA\n"}),
      session({"m\n", "s\n", "f\n", "m\n", "\\get_lock_mode\n", "\\set_lock_mode 0\n",
               "\\get_powerstat\n"}),
  };
  return sessions;
}

void writeShareSeeds(const fs::path& corpus) {
  const fs::path folder = corpus / "rigctl";
  {
    // The sessions one after another, each command in a write of its own as rigctl sends it.
    ShareScriptWriter w;
    int client = 0;
    for (const auto& lines : rigctlSessions()) {
      w.connect();
      for (const std::string& line : lines) w.request(client, line, true);
      ++client;
    }
    writeSeed(folder, "seed-rigctl-sessions", w.bytes());
  }
  {
    // The same for the newer clients: sessions one after another, and two at once.
    ShareScriptWriter w;
    int client = 0;
    for (const auto& lines : newerRigctlSessions()) {
      w.connect();
      for (const std::string& line : lines) w.request(client, line, true);
      ++client;
    }
    writeSeed(folder, "seed-newer-rigctl-sessions", w.bytes());
    ShareScriptWriter both;
    both.connect(2);
    const auto& sessions = newerRigctlSessions();
    const auto& split = sessions[2];
    const auto& vfoMode = sessions[5];
    for (std::size_t i = 0; i < std::max(split.size(), vfoMode.size()); ++i) {
      if (i < split.size()) both.request(0, split[i], true);
      if (i < vfoMode.size()) both.request(1, vfoMode[i], true);
    }
    writeSeed(folder, "seed-split-beside-vfo-mode", both.bytes());
  }
  {
    // The blocks and listings in every form, and rigctld's VFO mode on and off again.
    ShareScriptWriter w;
    w.connect();
    for (const char* line : {"\\get_modes\n",
                             "+\\get_modes\n",
                             ";\\get_modes\n",
                             "\\get_rig_info\n",
                             ";\\get_rig_info\n",
                             "\\dump_caps\n",
                             "|\\dump_caps\n",
                             "\\get_vfo_list\n",
                             ";\\get_vfo_list\n",
                             ";\\get_lock_mode\n",
                             ",\\get_lock_mode\n",
                             "\\get_mode_bandwidths USB\n",
                             ";\\get_mode_bandwidths FM\n",
                             "\\get_mode_bandwidths PKTUSB\n",
                             "M ?\n",
                             "+X ?\n",
                             ";K ?\n",
                             "V ?\n",
                             "l ?\n",
                             "+l ?\n",
                             "L ?\n",
                             ";L ?\n",
                             "u ?\n",
                             "U ?\n",
                             "G ?\n",
                             "\\get_vfo_info ?\n",
                             "f ?\n",
                             "q ?\n",
                             "\\set_vfo_opt 1\n",
                             "f\n",
                             "+f VFOA\n",
                             ";\\dump_state\n",
                             "M VFOB ?\n",
                             "+l VFOA ?\n",
                             ";\\get_modes\n",
                             "+\\warp_drive 9\n",
                             "|V VFOB\n",
                             ",v\n",
                             "\\set_vfo_opt +0\n",
                             "+f\n",
                             "\\set_vfo_opt 01\n",
                             "+\\chk_vfo\n",
                             "\\set_vfo_opt 2\n",
                             ";s VFOA\n"}) {
      w.request(0, line, true);
    }
    writeSeed(folder, "seed-blocks-listings-vfo-mode", w.bytes());
  }
  {
    // Scripts' pipes: clients that send their lines and shut their sending side, one of them
    // with its last line unended, one in VFO mode, one while the radio is silent.
    ShareScriptWriter w;
    w.connect(4);
    w.request(0, "l STRENGTH\n").endsInput(0);
    w.request(1, "F 7100000\n").request(1, "f\n").endsInput(1);
    w.request(2, "M CW 0\n").request(2, "V VFOB\n").request(2, "f\n").sends(2, "V VFOA");
    w.endsInput(2);
    w.request(3, "\\set_vfo_opt 1\n").sends(3, "f VFOB\r").endsInput(3).request(3, "v\n");
    w.connect().world(kRadioFallsSilent).request(4, "i\n").endsInput(4).timePasses(2000);
    w.world(kRadioSpeaks).connect().sends(5, "+\\get_vfo_info VFOB").endsInput(5, true);
    writeSeed(folder, "seed-half-closed-clients", w.bytes());
  }
  {
    // Lines ended by CR alone, by CR LF and by LF, mixed and cut.
    ShareScriptWriter w;
    w.connect();
    w.sends(0, "f\r").sends(0, "m\rv\r").sends(0, "\\chk_vfo\r\n").sends(0, "+f\r");
    w.sends(0, "\n;m\r\r\nt\n\r").sends(0, "X USB 2700\rx\r").sends(0, "J 100\r").sends(0, "j\r");
    writeSeed(folder, "seed-carriage-returns", w.bytes());
  }
  {
    // Three loggers polling at once, one of them cut off mid-line.
    ShareScriptWriter w;
    w.connect(3);
    for (int round = 0; round < 4; ++round) {
      for (int client = 0; client < 3; ++client) {
        w.request(client, "f\n", true).request(client, "m\n", true);
      }
      w.timePasses(250, true).everyoneRequests("t\n", true).timePasses(100, true);
    }
    w.sends(1, "\\get_fr", true).hangUp(1, true).request(0, "v\n", true);
    writeSeed(folder, "seed-three-loggers", w.bytes());
  }
  {
    // Every answer form, and lines cut into pieces of one to three bytes.
    ShareScriptWriter w;
    w.connect();
    for (const char* line :
         {"+f\n", "+\\get_mode\n", ";\\get_freq\n", "|m\n", ",s\n", "+ f\n", "+\\dump_state\n",
          ";\\dump_state\n", "|\\get_split_vfo\n", "+\\set_freq 7000000\n", ";T 0\n"}) {
      w.request(0, line, true);
    }
    const std::string cut = "+\\get_level STRENGTH\r\nF 14074000\nbogus\n\n  \nq\n";
    for (std::size_t at = 0, n = 1; at < cut.size(); at += n, n = n % 3 + 1) {
      w.sends(0, cut.substr(at, n), true);
    }
    writeSeed(folder, "seed-answer-forms-and-cut-lines", w.bytes());
  }
  {
    // A client floods while a read waits for a silent radio; another floods a line without end.
    ShareScriptWriter w;
    w.connect(3).world(kRadioFallsSilent, true).request(0, "i\n", true);
    w.floods(0, "f\n", 200, true).floods(1, "x", 64, true).request(2, "\\chk_vfo\n", true);
    w.timePasses(2000).world(kRadioSpeaks).request(2, "f\n");
    writeSeed(folder, "seed-floods", w.bytes());
  }
  {
    // The panel's dialogues, the memory screens, a restart and a failing port while a client
    // reads and sets.
    ShareScriptWriter w;
    w.connect();
    w.panel("mode_cw").request(0, "f\n").request(0, "F 7000000\n").panelGoesOn();
    w.panel("memory_screens").request(0, "f\n").request(0, "F 7000000\n").request(0, "+i\n");
    w.panelGoesOn().request(0, "F 7000000\n");
    w.panel("log_entry").panelGoesOn().request(0, "v\n").panelGoesOn().panelGoesOn();
    w.request(0, "m\n").panelGoesOn();
    w.panel("restart").request(0, "i\n").sends(0, "\\get_").panelGoesOn().sends(0, "vfo\n");
    // The restart's key pressed while a read waits for the radio, with lines queued behind it.
    w.world(kRadioFallsSilent).request(0, "i\n", true).sends(0, "f\nv\n\\get_p", true);
    w.panel("restart").world(kRadioSpeaks, true).sends(0, "owerstat\n", true).panelGoesOn();
    w.panel("port_fails").panelGoesOn().request(0, "f\n").request(0, "T 1\n").panelGoesOn();
    w.panelGoesOn().request(0, "f\n").panelGoesOn();
    w.panel("receive_on_vfo_b").request(0, "s\n").panelGoesOn().request(0, "i\n");
    w.panel("tune_up").panel("rit_down").panel("s_meter").request(0, "l STRENGTH\n");
    writeSeed(folder, "seed-panel-while-served", w.bytes());
  }
  {
    // The radio tuned on its front panel and sending noise, while a client reads.
    ShareScriptWriter w;
    w.connect().world(kTuneVfoA, true).request(0, "f\n", true).world(kSwitchToVfoB, true);
    w.request(0, "v\n", true).world(kTuneVfoB, true).request(0, "i\n", true);
    w.world(kSwitchToMemory, true).request(0, "e\n", true).request(0, "s\n", true);
    w.noise("IF00014195000", true).request(0, "f\n", true).noise(";FB0001", true);
    w.request(0, "i\n", true).timePasses(5000);
    writeSeed(folder, "seed-front-panel-and-noise", w.bytes());
  }
  {
    // Clients that send half a line and fall silent, or dribble a line a byte a second until
    // its time is up, one that ends its line just in time, and idle connections far beyond the
    // port's limit, while others poll.
    ShareScriptWriter w;
    w.connect(4).request(0, "f\n").sends(1, "F 7074", true);
    for (const char c : std::string_view("\\get_vfo_info VFOB")) {
      w.sends(2, std::string(1, c), true).timePasses(1000, true).request(0, "t\n", true);
    }
    w.sends(3, "+\\get_fr", true).timePasses(5000, true).timePasses(2000, true);
    w.timePasses(1000, true).sends(3, "eq\n", true).request(0, "v\n");
    w.connect(70).everyoneRequests("t\n").sends(5, "\\get_").timePasses(5000);
    w.everyoneRequests("f\n").timePasses(5000).timePasses(5000);
    writeSeed(folder, "seed-idle-and-slow-clients", w.bytes());
  }
}

// Calls of flrig's clients cut short for the XML-RPC session's target: a body shorter than its
// Content-length, a header without its end, a call whole and the next half sent, each in pieces
// of one byte and of a kilobyte; and the call whole, after which the next one is taken.
void writeXmlRpcSessionSeeds(const fs::path& corpus) {
  const fs::path folder = corpus / "xmlrpc_session";
  const fs::path request =
      fs::path(QUORVAN_SOURCE_DIR) / "tests/flrig/recorded/calls/001-list-methods.request";
  std::ifstream in(request, std::ios::binary);
  const std::string call((std::istreambuf_iterator<char>(in)), {});
  const std::size_t headerEnd = call.find("\r\n\r\n") + 4;
  const std::pair<const char*, std::string> cuts[] = {
      {"short-body", call.substr(0, call.size() - 10)},
      {"unended-header", call.substr(0, headerEnd / 2)},
      {"whole-then-half", call + call.substr(0, headerEnd + 5)},
      {"whole", call},
  };
  for (const auto& [name, bytes] : cuts) {
    writeSeed(folder, std::string("seed-cut-") + name + "-bytewise",
              std::string{'\x00', '\x54'} + bytes);
    writeSeed(folder, std::string("seed-cut-") + name, std::string{'\x10', '\x54'} + bytes);
  }
}

}  // namespace

// The requests flrig's clients made, as recorded beside flrig's answers (tests/flrig/recorded):
// each alone, arriving whole or byte by byte, and fldigi's calls in one kept-alive stream.
void writeXmlRpcSeeds(const fs::path& corpus) {
  const fs::path folder = corpus / "xmlrpc";
  const fs::path recorded = fs::path(QUORVAN_SOURCE_DIR) / "tests/flrig/recorded";
  std::string fldigiSession;
  int n = 0;
  for (const char* part : {"calls", "clients"}) {
    std::vector<fs::path> requests;
    for (const auto& entry : fs::directory_iterator(recorded / part)) {
      if (entry.path().extension() == ".request") requests.push_back(entry.path());
    }
    std::sort(requests.begin(), requests.end());
    for (const fs::path& request : requests) {
      std::ifstream in(request, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), {});
      const std::string stem = request.stem().string();
      // Pieces of one byte or of about a kilobyte; raw CAT text allowed for its own calls.
      const char piece = (n++ % 2) == 0 ? '\x00' : '\x10';
      const char settings = stem.find("cat") != std::string::npos ? '\x01' : '\x54';
      writeSeed(folder, "from-" + stem, std::string{piece, settings} + bytes);
      if (stem.rfind("fldigi-", 0) == 0) fldigiSession += bytes;
    }
  }
  writeSeed(folder, "fldigi-session", std::string{'\x10', '\x54'} + fldigiSession);
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS-FOLDER\n", argv[0]);
    return 2;
  }
  const fs::path corpus = argv[1];
  writeSessionSeeds(corpus);
  writeFileSeeds(corpus);
  writeRadioSeeds(corpus);
  writeShareSeeds(corpus);
  writeXmlRpcSeeds(corpus);
  writeXmlRpcSessionSeeds(corpus);
  return 0;
}
