// --list-ports: which serial devices a user can choose, and whether this user may open each.
// Pure: a device root is searched through DeviceFacts (what the system says of each device),
// and the listing is text; the Linux side of the facts is linux_devices. A serial device here is
// a name under serial/by-id (with the device it leads to), a ttyUSB or ttyACM device, or a ttyS
// device that the kernel has a port behind.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorvan {

struct DeviceAccess {
  bool userMayOpen = false;
  std::string group;               // the group that owns the device
  bool groupMayReadWrite = false;  // its group permissions allow reading and writing
  bool userListedInGroup = false;  // the group database names the user (perhaps since login)
  friend bool operator==(const DeviceAccess&, const DeviceAccess&) = default;
};

class DeviceFacts {
 public:
  virtual ~DeviceFacts() = default;
  // The names in a folder; none when there is no such folder.
  virtual std::vector<std::string> namesIn(const std::string& folder) const = 0;
  // The device a path leads to, links followed; none when it leads nowhere.
  virtual std::optional<std::string> resolve(const std::string& path) const = 0;
  // Whether the kernel has a port behind a ttyS device, by its name ("ttyS0").
  virtual bool hasHardware(const std::string& name) const = 0;
  virtual DeviceAccess access(const std::string& path) const = 0;
};

struct SerialPortEntry {
  std::string path;
  std::string leadsTo;  // for a name under serial/by-id: its device; else empty
  DeviceAccess access;
  friend bool operator==(const SerialPortEntry&, const SerialPortEntry&) = default;
};

// The serial devices under devRoot ("/dev"): the serial/by-id names first, then ttyUSB, ttyACM
// and the ttyS devices with hardware, each kind in the order of its number.
std::vector<SerialPortEntry> findSerialPorts(const std::string& devRoot, const DeviceFacts& facts);

// Whether, and if not why, the user may open a device, in words; when a group would let the
// user in, how to join it.
std::string accessText(const DeviceAccess& access);

// The listing --list-ports prints; it says so when there are none.
std::string portListingText(const std::vector<SerialPortEntry>& ports);

}  // namespace quorvan
