// What Linux says of device nodes, for the port listing and for the hint when a port cannot be
// opened: folder listings, links, the device's group and permissions from stat() and the group
// database, the user's access from access(), and whether a ttyS port has hardware from sysfs
// (its "type" is not 0, the kernel's "unknown port"; without a type, a driver is bound).
#pragma once

#include <string>

#include "serial/port_listing.hpp"

namespace quorvan {

class LinuxDeviceFacts : public DeviceFacts {
 public:
  // sysRoot: where sysfs is ("/sys"; a folder of the same shape in tests).
  explicit LinuxDeviceFacts(std::string sysRoot = "/sys") : sysRoot_(std::move(sysRoot)) {}

  std::vector<std::string> namesIn(const std::string& folder) const override;
  std::optional<std::string> resolve(const std::string& path) const override;
  bool hasHardware(const std::string& name) const override;
  DeviceAccess access(const std::string& path) const override;

 private:
  std::string sysRoot_;
};

// For a device the user may not open: what would let them in ("join the group dialout (sudo
// usermod -aG dialout "$USER", then log out and in again)"), or empty when no group would.
std::string permissionHint(const std::string& path);

}  // namespace quorvan
