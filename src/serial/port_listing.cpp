// Searching the device root and wording the listing.
#include "serial/port_listing.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace quorvan {

namespace {

// The device kinds under the root itself, in the order they are listed.
constexpr std::array<std::string_view, 3> kKinds = {"ttyUSB", "ttyACM", "ttyS"};

// The number of a name such as "ttyUSB12" of the kind, or none for another name.
std::optional<unsigned long> numberOf(std::string_view name, std::string_view kind) {
  // The bare kind, "ttyS" with no digits, is no device of that kind.
  if (!name.starts_with(kind) || name.size() == kind.size()) return std::nullopt;
  unsigned long number = 0;
  for (const char c : name.substr(kind.size())) {
    // The size is tested before the next digit is added, so number never exceeds 100000 * 10 + 9 =
    // 1000009 and cannot overflow. "ttyUSB12" goes 0, 1, 12; a name such as "ttySAC0" ends at its
    // first letter.
    if (c < '0' || c > '9' || number > 100000) return std::nullopt;
    number = number * 10 + static_cast<unsigned long>(c - '0');
  }
  return number;
}

// Shared by accessText() and portListingText(), so that a port's line and the commands below the
// list agree on when a group is the remedy. Joining root is not offered.
bool joiningHelps(const DeviceAccess& access) {
  return !access.userMayOpen && access.groupMayReadWrite && !access.group.empty() &&
         access.group != "root";
}

}  // namespace

// An adapter can be listed twice, once by its by-id name and once as its ttyUSB or ttyACM device;
// the two are not merged.
std::vector<SerialPortEntry> findSerialPorts(const std::string& devRoot, const DeviceFacts& facts) {
  std::vector<SerialPortEntry> ports;
  const std::string byId = devRoot + "/serial/by-id";
  std::vector<std::string> names = facts.namesIn(byId);
  // The facts promise no order of names, so sorting keeps the listing the same from run to run.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string path = byId + "/" + name;
    const auto device = facts.resolve(path);
    if (!device) continue;  // a link left behind by a device that is gone
    ports.push_back({path, *device, facts.access(*device)});
  }

  const std::vector<std::string> rootNames = facts.namesIn(devRoot);
  for (const std::string_view kind : kKinds) {
    // The number comes first in the pair so that it decides the sort: ttyUSB2 stands before
    // ttyUSB10, which sorting by text would reverse.
    std::vector<std::pair<unsigned long, std::string>> found;
    for (const std::string& name : rootNames) {
      if (const auto number = numberOf(name, kind)) found.emplace_back(*number, name);
    }
    std::sort(found.begin(), found.end());
    for (const auto& [number, name] : found) {
      // ttyS nodes can exist with no port behind them, so this kind alone is checked for hardware.
      if (kind == "ttyS" && !facts.hasHardware(name)) continue;
      const std::string path = devRoot + "/" + name;
      ports.push_back({path, "", facts.access(path)});
    }
  }
  return ports;
}

std::string accessText(const DeviceAccess& access) {
  if (access.userMayOpen) return "you may open it";
  if (joiningHelps(access) && access.userListedInGroup) {
    return "not yet: you were added to the group " + access.group +
           " after you logged in; log out and in again";
  }
  if (joiningHelps(access)) return "you may not open it: join the group " + access.group;
  // Reached when the group is root or unknown, or when its permissions lack reading or writing.
  return "you may not open it: its permissions let no group in (ask the administrator)";
}

std::string portListingText(const std::vector<SerialPortEntry>& ports) {
  if (ports.empty()) {
    return "No serial ports found: no /dev/serial/by-id/*, /dev/ttyUSB* or /dev/ttyACM*, and\n"
           "no /dev/ttyS* with a port behind it. A USB serial adapter appears once it is\n"
           "plugged in; a radio served on the network is reached with --com1 tcp:HOST:PORT.\n";
  }
  std::string text = "Serial ports (give one to --com1 or --com2):\n";
  std::vector<std::string> groupsToJoin;
  for (const SerialPortEntry& port : ports) {
    text += "  " + port.path + "\n      ";
    if (!port.leadsTo.empty()) text += "is " + port.leadsTo + "; ";
    text += accessText(port.access) + "\n";
    // Each group is kept once, in the order the ports first show it: two ports owned by dialout
    // give one command. Users already listed in the group are left out, since logging in again is
    // all they need.
    if (joiningHelps(port.access) && !port.access.userListedInGroup &&
        std::find(groupsToJoin.begin(), groupsToJoin.end(), port.access.group) ==
            groupsToJoin.end()) {
      groupsToJoin.push_back(port.access.group);
    }
  }
  for (const std::string& group : groupsToJoin) {
    text += "To join the group " + group + ": sudo usermod -aG " + group +
            " \"$USER\", then log out and in again.\n";
  }
  return text;
}

}  // namespace quorvan
