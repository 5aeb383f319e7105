// stat(), access(), realpath(), the group database and sysfs.
#include "serial/linux_devices.hpp"

#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>

namespace quorvan {

namespace {

// stat() follows links, so a link whose target is gone counts as absent, as does a path that
// cannot be searched.
bool exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// The real user id is taken because ::access() also tests with the real one. A user without a
// password entry yields an empty name, which access() never matches to a member.
std::string userName() {
  const passwd* user = ::getpwuid(::getuid());
  return user != nullptr && user->pw_name != nullptr ? user->pw_name : "";
}

}  // namespace

std::vector<std::string> LinuxDeviceFacts::namesIn(const std::string& folder) const {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

// realpath() needs the whole path to exist, so a dangling link gives none; findSerialPorts()
// relies on that to skip it.
std::optional<std::string> LinuxDeviceFacts::resolve(const std::string& path) const {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return std::nullopt;
  return std::string(resolved);
}

bool LinuxDeviceFacts::hasHardware(const std::string& name) const {
  const std::string folder = sysRoot_ + "/class/tty/" + name;
  std::ifstream type(folder + "/type");
  int portType = 0;
  // A readable number decides alone: "4" gives true and "0" gives false without a look at the
  // driver. The driver link is tried when the file is absent or holds no number.
  if (type >> portType) return portType != 0;
  return exists(folder + "/device/driver");
}

DeviceAccess LinuxDeviceFacts::access(const std::string& path) const {
  DeviceAccess access;
  access.userMayOpen = ::access(path.c_str(), R_OK | W_OK) == 0;
  struct stat info {};
  // If stat() fails the group stays empty, which permissionHint() takes as no group to suggest.
  if (::stat(path.c_str(), &info) != 0) return access;
  // Both bits must be set: mode 0660 passes, while 0640 leaves 0040 and fails.
  access.groupMayReadWrite = (info.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
  if (const group* owner = ::getgrgid(info.st_gid)) {
    access.group = owner->gr_name != nullptr ? owner->gr_name : "";
    const std::string me = userName();
    for (char** member = owner->gr_mem; member != nullptr && *member != nullptr; ++member) {
      if (!me.empty() && me == *member) access.userListedInGroup = true;
    }
  } else {
    // A group id without an entry in the database is given as its number.
    access.group = std::to_string(info.st_gid);
  }
  return access;
}

std::string permissionHint(const std::string& path) {
  const DeviceAccess access = LinuxDeviceFacts().access(path);
  if (access.userMayOpen || !access.groupMayReadWrite || access.group.empty() ||
      access.group == "root") {
    return {};
  }
  // The database already names the user but opening is still refused: a process keeps the groups
  // it was given at login.
  if (access.userListedInGroup) {
    return "you were added to the group " + access.group +
           " after you logged in: log out and in again";
  }
  return "join the group " + access.group + " (sudo usermod -aG " + access.group +
         " \"$USER\", then log out and in again)";
}

}  // namespace quorvan
