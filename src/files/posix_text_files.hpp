// Text files on Linux: plain names inside one directory (the current one for the program),
// read and written through POSIX file descriptors so that every failure keeps its errno, which
// is turned into the failure codes the program's routing tells apart.
#pragma once

#include <string>

#include "base/failure.hpp"
#include "platform/text_files.hpp"

namespace quorvan {

// The failure code of a failed file step, by errno:
//   ENOENT                  file not found (53) when opening for reading; otherwise the
//                           directory itself is gone: disk not ready (71)
//   ENOSPC, EDQUOT, EFBIG   disk full (61): the file cannot grow
//   EIO                     device I/O error (57)
//   EACCES, EPERM, EROFS, ENODEV, ENXIO, ENOMEDIUM, ENOTDIR, EISDIR, ENAMETOOLONG, ELOOP,
//   EMFILE, ENFILE, EBUSY, ETXTBSY, ESTALE
//                           disk not ready (71): the file or its drive cannot be used now
//   anything else           device I/O error (57)
FailureCode fileFailureCode(int error, bool openingForReading);

class PosixTextFiles : public TextFiles {
 public:
  // The files of the directory; "" is the current directory, whose files are named without it.
  explicit PosixTextFiles(std::string directory = ".");

  std::unique_ptr<TextFile> open(const std::string& name, FileAccess access) override;
  void rename(const std::string& from, const std::string& to) override;
  void remove(const std::string& name) noexcept override;

 private:
  std::string pathOf(const std::string& name) const;

  std::string directory_;
};

}  // namespace quorvan
