// --list-ports: which devices are listed, in what order, and what each says about access; first
// on made-up facts, then the Linux facts on a folder tree shaped like /dev and /sys.
#include "serial/port_listing.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "serial/linux_devices.hpp"

namespace quorvan {
namespace {

// In order: whether the user may open the device, its group, whether that group may read and write
// it, and whether the user was put into the group after logging in. The constants lead accessText
// to its different answers.
const DeviceAccess kOpen{true, "dialout", true, false};
const DeviceAccess kJoinDialout{false, "dialout", true, false};
// Differs from kJoinDialout in the last field alone. A login session keeps the groups it started
// with, so the advice has to change from joining to logging in again.
const DeviceAccess kAddedSinceLogin{false, "dialout", true, true};
const DeviceAccess kOwnerOnly{false, "dialout", false, false};
// Like kJoinDialout but for the group's name, yet it must get the same answer as kOwnerOnly:
// nobody is to be told to join root.
const DeviceAccess kRootGroup{false, "root", true, false};

// Device facts held in memory, so findSerialPorts can be tried without touching /dev. A test fills
// the public members it needs; anything not filled in gives an empty list, no target, no hardware
// or a default DeviceAccess.
class MadeUpFacts : public DeviceFacts {
 public:
  std::map<std::string, std::vector<std::string>> folders;
  std::map<std::string, std::string> links;
  // Bare names such as "ttyS0", whereas the maps are keyed by full paths.
  std::vector<std::string> withHardware;
  std::map<std::string, DeviceAccess> accessOf;

  // The names come back in the order the test wrote them, so any sorting seen in the result is the
  // work of findSerialPorts.
  std::vector<std::string> namesIn(const std::string& folder) const override {
    const auto found = folders.find(folder);
    return found == folders.end() ? std::vector<std::string>{} : found->second;
  }
  // No target means that the link leads nowhere. The first test gets that for usb-gone-if00-port0
  // by leaving it out of links.
  std::optional<std::string> resolve(const std::string& path) const override {
    const auto found = links.find(path);
    if (found == links.end()) return std::nullopt;
    return found->second;
  }
  bool hasHardware(const std::string& name) const override {
    return std::find(withHardware.begin(), withHardware.end(), name) != withHardware.end();
  }
  DeviceAccess access(const std::string& path) const override {
    const auto found = accessOf.find(path);
    return found == accessOf.end() ? DeviceAccess{} : found->second;
  }
};

TEST(PortListing, ListsByIdNamesThenUsbAcmAndRealSerialPortsInNumberOrder) {
  MadeUpFacts facts;
  facts.folders["/dev/serial/by-id"] = {"usb-Prolific-if00-port0", "usb-FTDI_A1234-if00-port0",
                                        "usb-gone-if00-port0"};
  facts.links["/dev/serial/by-id/usb-FTDI_A1234-if00-port0"] = "/dev/ttyUSB10";
  facts.links["/dev/serial/by-id/usb-Prolific-if00-port0"] = "/dev/ttyUSB2";
  // "ttyUSB" and "ttySX" lack a number, and "tty", "null", "serial" and "ttyprintk" are other
  // things altogether; none of them may be listed.
  facts.folders["/dev"] = {"tty",   "ttyS1",  "ttyUSB10", "ttyS0",  "ttyACM0", "ttyUSB2",  "ttyS31",
                           "ttySX", "ttyUSB", "null",     "serial", "ttyS10",  "ttyprintk"};
  // Hardware decides for the ttyS names alone: ttyS1 and ttyS31 drop out for want of it, while the
  // ttyUSB and ttyACM devices are listed without being named here.
  facts.withHardware = {"ttyS0", "ttyS10"};
  // Access is set for the devices and not for their by-id names, so a right answer for ports[0]
  // shows that the link was followed.
  facts.accessOf["/dev/ttyUSB10"] = kOpen;
  facts.accessOf["/dev/ttyUSB2"] = kJoinDialout;

  const std::vector<SerialPortEntry> ports = findSerialPorts("/dev", facts);
  std::vector<std::string> paths;
  for (const SerialPortEntry& port : ports) paths.push_back(port.path);
  // Devices sort by number, not as text: ttyUSB2 comes before ttyUSB10. The by-id names sort as
  // text, FTDI before Prolific, though the folder gave them the other way round. A device with a
  // by-id name is listed under both.
  EXPECT_EQ(paths, (std::vector<std::string>{"/dev/serial/by-id/usb-FTDI_A1234-if00-port0",
                                             "/dev/serial/by-id/usb-Prolific-if00-port0",
                                             "/dev/ttyUSB2", "/dev/ttyUSB10", "/dev/ttyACM0",
                                             "/dev/ttyS0", "/dev/ttyS10"}));
  EXPECT_EQ(ports[0].leadsTo, "/dev/ttyUSB10");
  EXPECT_EQ(ports[0].access, kOpen) << "a by-id name has the access of its device";
  EXPECT_EQ(ports[1].access, kJoinDialout);
  EXPECT_EQ(ports[2].leadsTo, "");
}

struct AccessCase {
  const char* name;
  DeviceAccess access;
  const char* text;
};

class PortAccess : public testing::TestWithParam<AccessCase> {};

TEST_P(PortAccess, SaysWhetherAndHowTheUserMayOpenIt) {
  EXPECT_EQ(accessText(GetParam().access), GetParam().text);
}

// The names go to GoogleTest unchanged, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PortAccess,
    testing::Values(
        AccessCase{"MayOpen", kOpen, "you may open it"},
        AccessCase{"JoinTheGroup", kJoinDialout, "you may not open it: join the group dialout"},
        AccessCase{"AddedSinceLogin", kAddedSinceLogin,
                   "not yet: you were added to the group dialout after you logged in; log out "
                   "and in again"},
        AccessCase{"GroupMayNotReadAndWrite", kOwnerOnly,
                   "you may not open it: its permissions let no group in (ask the administrator)"},
        AccessCase{"NeverAdviseJoiningRoot", kRootGroup,
                   "you may not open it: its permissions let no group in (ask the administrator)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PortListing, TheListingTellsHowToJoinEachGroupOnce) {
  // Two entries need the group dialout, yet the expected text explains how to join it once, at the
  // end. Only the entry with a device in its second field gets the "is /dev/ttyUSB0;" part.
  const std::vector<SerialPortEntry> ports = {
      {"/dev/serial/by-id/usb-FTDI-if00-port0", "/dev/ttyUSB0", kJoinDialout},
      {"/dev/ttyUSB0", "", kJoinDialout},
      {"/dev/ttyS0", "", kOpen},
  };
  EXPECT_EQ(portListingText(ports),
            "Serial ports (give one to --com1 or --com2):\n"
            "  /dev/serial/by-id/usb-FTDI-if00-port0\n"
            "      is /dev/ttyUSB0; you may not open it: join the group dialout\n"
            "  /dev/ttyUSB0\n"
            "      you may not open it: join the group dialout\n"
            "  /dev/ttyS0\n"
            "      you may open it\n"
            "To join the group dialout: sudo usermod -aG dialout \"$USER\", then log out and in "
            "again.\n");
}

TEST(PortListing, NoPortsIsSaid) {
  const std::string text = portListingText(findSerialPorts("/dev", MadeUpFacts{}));
  // rfind with position 0 looks at the very start and nowhere else, so this asks whether the text
  // begins with the words.
  EXPECT_EQ(text.rfind("No serial ports found", 0), 0u) << text;
  EXPECT_NE(text.find("tcp:HOST:PORT"), std::string::npos);
}

// The Linux facts on a tree of plain files and links shaped like /dev and /sys.
class LinuxDeviceTree : public testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test processes that run side by side out of each other's trees.
    root_ =
        std::filesystem::temp_directory_path() / ("quorvan-ports-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dev() / "serial" / "by-id");
    // Empty plain files will do, since the search goes by names. tty0 is there to be left out.
    for (const char* name : {"ttyUSB0", "ttyACM1", "ttyS0", "ttyS1", "ttyS2", "ttyS3", "tty0"}) {
      std::ofstream(dev() / name);
    }
    // A relative link counts from the folder it lies in: from serial/by-id two steps up is dev, so
    // it leads to dev/ttyUSB0.
    std::filesystem::create_symlink("../../ttyUSB0", dev() / "serial" / "by-id" / "usb-FTDI-port0");
    // No ttyUSB7 is made, so this link dangles and must not be listed.
    std::filesystem::create_symlink("../../ttyUSB7", dev() / "serial" / "by-id" / "usb-unplugged");
    sysPort("ttyS0", "4");  // a 16550A
    sysPort("ttyS1", "0");  // a place the kernel keeps for a port that is not there
    // Without a type the driver decides: ttyS2 has one and is listed, ttyS3 below has none and is
    // not.
    std::filesystem::create_directories(root_ / "sys/class/tty/ttyS2/device/driver");  // no type
    std::filesystem::create_directories(root_ / "sys/class/tty/ttyS3/device");  // nothing bound
  }
  // Runs after a failed assertion too. remove_all deletes links themselves and does not follow
  // them.
  void TearDown() override { std::filesystem::remove_all(root_); }

  std::filesystem::path dev() const { return root_ / "dev"; }
  void sysPort(const std::string& name, const std::string& type) {
    std::filesystem::create_directories(root_ / "sys/class/tty" / name);
    std::ofstream(root_ / "sys/class/tty" / name / "type") << type << "\n";
  }

  std::filesystem::path root_;
};

TEST_F(LinuxDeviceTree, FindsTheDevicesTheirLinksAndTheSerialPortsWithHardware) {
  const LinuxDeviceFacts facts((root_ / "sys").string());
  const std::vector<SerialPortEntry> ports = findSerialPorts(dev().string(), facts);
  std::vector<std::string> paths;
  for (const SerialPortEntry& port : ports) paths.push_back(port.path);
  const std::string d = dev().string();
  EXPECT_EQ(paths, (std::vector<std::string>{d + "/serial/by-id/usb-FTDI-port0", d + "/ttyUSB0",
                                             d + "/ttyACM1", d + "/ttyS0", d + "/ttyS2"}));
  // An EXPECT lets the test run on, so this must stop it before ports[0] reads from an empty list.
  ASSERT_FALSE(ports.empty());
  // The temporary folder may itself be reached through a link, so the expected path is resolved as
  // well.
  EXPECT_EQ(ports[0].leadsTo, std::filesystem::canonical(dev() / "ttyUSB0").string());
}

TEST_F(LinuxDeviceTree, AccessComesFromTheNodesPermissions) {
  const std::filesystem::path node = dev() / "ttyUSB0";
  std::filesystem::permissions(
      node, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read | std::filesystem::perms::group_write);
  const DeviceAccess access = LinuxDeviceFacts().access(node.string());
  EXPECT_TRUE(access.groupMayReadWrite);
  EXPECT_FALSE(access.group.empty());
  // The system's own answer is the measure, so the test holds for root and for ordinary users. The
  // :: is needed because the local variable hides the function.
  EXPECT_EQ(access.userMayOpen, ::access(node.c_str(), R_OK | W_OK) == 0);
  std::filesystem::permissions(node, std::filesystem::perms::owner_read);
  EXPECT_FALSE(LinuxDeviceFacts().access(node.string()).groupMayReadWrite);
}

}  // namespace
}  // namespace quorvan
