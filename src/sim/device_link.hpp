// A symbolic link to the simulated radio's device (--link PATH): made when the simulator starts,
// replacing an older symbolic link but never a real file, and removed when the simulator ends if
// it still points to this simulator's device.
#pragma once

#include <filesystem>

namespace quorvan::sim {

class DeviceLink {
 public:
  // Throws std::runtime_error when something other than a symbolic link is at path, or the link
  // cannot be made.
  DeviceLink(std::filesystem::path path, std::filesystem::path target);
  ~DeviceLink();
  DeviceLink(const DeviceLink&) = delete;
  DeviceLink& operator=(const DeviceLink&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path target_;
};

}  // namespace quorvan::sim
