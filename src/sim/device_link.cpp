// Making and removing the device link.
#include "sim/device_link.hpp"

#include <unistd.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace quorvan::sim {

namespace fs = std::filesystem;

DeviceLink::DeviceLink(fs::path path, fs::path target)
    : path_(std::move(path)), target_(std::move(target)) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path_, error);
  if (fs::exists(status) && !fs::is_symlink(status)) {
    throw std::runtime_error(path_.string() + " exists and is not a symbolic link");
  }
  // Made beside the final name and renamed over it, so an old link is replaced in one step.
  fs::path temporary = path_;
  temporary += ".tmp" + std::to_string(::getpid());
  fs::remove(temporary, error);
  fs::create_symlink(target_, temporary, error);
  if (!error) fs::rename(temporary, path_, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw std::runtime_error("cannot make the link " + path_.string() + ": " + error.message());
  }
}

DeviceLink::~DeviceLink() {
  std::error_code error;
  if (fs::read_symlink(path_, error) == target_ && !error) fs::remove(path_, error);
}

}  // namespace quorvan::sim
