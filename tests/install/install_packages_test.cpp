// scripts/install-packages, which ./scripts/run-simulator, ./scripts/run-tests and .ci/run call
// so that a fresh Debian or Ubuntu machine needs nothing typed by hand, run against fake package
// tools: dpkg-query answers from a list of installed packages the test gives, and apt-get, sudo
// and id are stand-ins that write down what they were asked. The PATH holds the fakes alone
// (and bash and env), so that no real apt-get can run. What it would install, as root and as a
// user through sudo, with nothing missing, without sudo, with the install left to the user, and
// on a machine without dpkg.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace quorvan {
namespace {

namespace fs = std::filesystem;

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string readAll(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The packages of the groups, as scripts/packages lists them.
const std::string kRun = "cmake ninja-build g++ pkg-config libncurses-dev libtinyxml2-dev";
const std::string kTest =
    "libgtest-dev googletest libbenchmark-dev tmux locales tzdata ser2net dpkg-dev file "
    "libhamlib-utils python3 flrig fldigi xvfb xauth libxml2-dev lintian bash-completion nodejs "
    "npm wsjtx js8call gpredict xdotool";
const std::string kFuzz = "clang libclang-rt-14-dev";

// What dpkg-query -W -f='${Status}\t${Package}, ${Provides}\n' prints for a package.
std::string installed(const std::string& name, const std::string& provides = "") {
  return "install ok installed\t" + name + ", " + provides + "\n";
}

// Every package of a list of names, installed.
std::string allInstalled(const std::string& names) {
  std::string out;
  std::size_t start = 0;
  while (start < names.size()) {
    std::size_t end = names.find(' ', start);
    if (end == std::string::npos) end = names.size();
    out += installed(names.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

struct Machine {
  std::string uid = "1000";
  bool sudo = true;
  bool dpkg = true;
  std::string packages;  // dpkg-query's answer
  bool aptFails = false;
  bool skipInstall = false;
};

struct Outcome {
  int status = -1;
  std::string err;
  std::string asked;  // what apt-get and sudo were asked, a line each
};

class InstallPackages : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("quorvan-install-packages-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "bin");
  }
  void TearDown() override { fs::remove_all(root_); }

  void fake(const std::string& name, const std::string& body) const {
    const fs::path path = root_ / "bin" / name;
    std::ofstream(path) << "#!/bin/bash\n" << body;
    fs::permissions(path, fs::perms::owner_all);
  }

  Outcome run(const Machine& m, const std::string& groups) const {
    for (const char* tool : {"bash", "env"}) {
      for (const char* folder : {"/usr/bin/", "/bin/"}) {
        const fs::path real = std::string(folder) + tool;
        if (fs::exists(real) && !fs::exists(root_ / "bin" / tool)) {
          fs::create_symlink(real, root_ / "bin" / tool);
        }
      }
    }
    const std::string log = (root_ / "asked").string();
    fake("id", "[[ $1 == -u ]] && echo \"$FAKE_UID\"\n");
    fake("apt-get", "echo \"apt-get as $FAKE_UID, DEBIAN_FRONTEND=$DEBIAN_FRONTEND: $*\" >>" +
                        quoted(log) + "\n" + (m.aptFails ? "exit 100\n" : ""));
    if (m.sudo) {
      fake("sudo", "echo \"sudo $*\" >>" + quoted(log) + "\nFAKE_UID=0 exec \"$@\"\n");
    }
    if (m.dpkg) {
      std::ofstream(root_ / "status") << m.packages;
      fake("dpkg-query", "printf '%s\\n' \"$(<" + quoted((root_ / "status").string()) + ")\"\n");
    }
    const std::string command =
        "env -i PATH=" + quoted((root_ / "bin").string()) + " FAKE_UID=" + m.uid +
        (m.skipInstall ? " QUORVAN_SKIP_INSTALL=1 " : " ") +
        quoted(std::string(QUORVAN_SOURCE_DIR) + "/scripts/install-packages") + " " + groups +
        " 2>" + quoted((root_ / "err").string()) + " </dev/null";
    const int raw = std::system(command.c_str());
    Outcome o{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readAll(root_ / "err"), readAll(log)};
    fs::remove(log);
    for (const char* tool : {"sudo", "dpkg-query"}) fs::remove(root_ / "bin" / tool);
    return o;
  }

  fs::path root_;
};

// apt-get's two steps for the packages, as root or through sudo.
std::string aptSteps(const std::string& packages, bool throughSudo) {
  const std::string sudo =
      throughSudo ? "sudo env DEBIAN_FRONTEND=noninteractive apt-get update\n" : "";
  const std::string sudoInstall =
      throughSudo ? "sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y "
                    "--no-install-recommends " +
                        packages + "\n"
                  : "";
  return sudo + "apt-get as 0, DEBIAN_FRONTEND=noninteractive: update\n" + sudoInstall +
         "apt-get as 0, DEBIAN_FRONTEND=noninteractive: install -y --no-install-recommends " +
         packages + "\n";
}

TEST_F(InstallPackages, AFreshMachineGetsTheGroupsPackagesAsRootOrThroughSudo) {
  struct Case {
    const char* name;
    Machine machine;
    std::string groups;
    Outcome expected;
  };
  const Case cases[] = {
      {"root, nothing installed",
       Machine{"0", false, true, "", false, false},
       "run",
       {0, "install-packages: installing " + kRun + "\n", aptSteps(kRun, false)}},
      {"a user with sudo, the compiler there",
       Machine{"1000", true, true, installed("g++") + installed("cmake"), false, false},
       "run",
       {0,
        "install-packages: installing ninja-build pkg-config libncurses-dev libtinyxml2-dev "
        "with sudo apt-get (QUORVAN_SKIP_INSTALL=1 to do it yourself)\n",
        aptSteps("ninja-build pkg-config libncurses-dev libtinyxml2-dev", true)}},
      {"two groups, each package once, in the list's order",
       Machine{"0", false, true, allInstalled(kRun), false, false},
       "test run test",
       {0, "install-packages: installing " + kTest + "\n", aptSteps(kTest, false)}},
      {"every group",
       Machine{"0", false, true, allInstalled(kRun + " " + kTest), false, false},
       "run test fuzz",
       {0, "install-packages: installing " + kFuzz + "\n", aptSteps(kFuzz, false)}},
      // A node built elsewhere brings its own npm; a package removed but for its settings is not
      // installed.
      {"provided by another package, or removed",
       Machine{"0", false, true,
               allInstalled(kRun + " libgtest-dev googletest libbenchmark-dev locales tzdata "
                                   "ser2net dpkg-dev file libhamlib-utils python3 flrig fldigi "
                                   "xvfb xauth libxml2-dev lintian bash-completion wsjtx "
                                   "js8call gpredict xdotool") +
                   installed("nodejs", "npm (= 9.2.0), nodejs-doc") +
                   "deinstall ok config-files\ttmux, \n",
               false, false},
       "run test",
       {0, "install-packages: installing tmux\n", aptSteps("tmux", false)}},
      {"nothing missing",
       Machine{"1000", true, true, allInstalled(kRun + " " + kTest), false, false},
       "run test",
       {0, "", ""}},
      {"a user without sudo",
       Machine{"1000", false, true, allInstalled(kRun), false, false},
       "run test fuzz",
       {1,
        "install-packages: these packages are missing: " + kTest + " " + kFuzz +
            "; install them as root (apt-get install " + kTest + " " + kFuzz +
            "), or set QUORVAN_SKIP_INSTALL=1 to go on without\n",
        ""}},
      {"the install left to the user",
       Machine{"1000", true, true, "", false, true},
       "run",
       {0,
        "install-packages: QUORVAN_SKIP_INSTALL is set, so these missing packages are left to "
        "you: " +
            kRun + "\n",
        ""}},
      {"no dpkg",
       Machine{"0", false, false, "", false, false},
       "run",
       {0,
        "install-packages: not a Debian or Ubuntu system (no dpkg-query); install these or their "
        "equivalents yourself: " +
            kRun + "\n",
        ""}},
      {"apt-get fails",
       Machine{"0", false, true, allInstalled(kRun), true, false},
       "fuzz",
       {100, "install-packages: installing " + kFuzz + "\n",
        "apt-get as 0, DEBIAN_FRONTEND=noninteractive: update\n"}},
      {"a group that is not there",
       Machine{"0", false, true, "", false, false},
       "run tests",
       {2,
        "install-packages: no group 'tests' in scripts/packages (the groups are run test fuzz)\n",
        ""}},
  };
  for (const Case& c : cases) {
    const Outcome got = run(c.machine, c.groups);
    EXPECT_EQ(got.status, c.expected.status) << c.name;
    EXPECT_EQ(got.err, c.expected.err) << c.name;
    EXPECT_EQ(got.asked, c.expected.asked) << c.name;
  }
}

}  // namespace
}  // namespace quorvan
