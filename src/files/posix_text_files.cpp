// Text files on Linux.
#include "files/posix_text_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace quorvan {

namespace {

struct ErrnoCode {
  int error;
  FailureCode code;
};

// clang-format off
constexpr std::array kErrnoCodes = {
    ErrnoCode{ENOSPC, FailureCode::DiskFull},
    ErrnoCode{EDQUOT, FailureCode::DiskFull},
    ErrnoCode{EFBIG, FailureCode::DiskFull},
    ErrnoCode{EIO, FailureCode::DeviceIoError},
    ErrnoCode{EACCES, FailureCode::DiskNotReady},
    ErrnoCode{EPERM, FailureCode::DiskNotReady},
    ErrnoCode{EROFS, FailureCode::DiskNotReady},
    ErrnoCode{ENODEV, FailureCode::DiskNotReady},
    ErrnoCode{ENXIO, FailureCode::DiskNotReady},
    ErrnoCode{ENOMEDIUM, FailureCode::DiskNotReady},
    ErrnoCode{ENOTDIR, FailureCode::DiskNotReady},
    ErrnoCode{EISDIR, FailureCode::DiskNotReady},
    ErrnoCode{ENAMETOOLONG, FailureCode::DiskNotReady},
    ErrnoCode{ELOOP, FailureCode::DiskNotReady},
    ErrnoCode{EMFILE, FailureCode::DiskNotReady},
    ErrnoCode{ENFILE, FailureCode::DiskNotReady},
    ErrnoCode{EBUSY, FailureCode::DiskNotReady},
    ErrnoCode{ETXTBSY, FailureCode::DiskNotReady},
    ErrnoCode{ESTALE, FailureCode::DiskNotReady},
};
// clang-format on

[[noreturn]] void throwFileFailure(int error, const std::string& what, bool openingForReading) {
  throw Failure(fileFailureCode(error, openingForReading), what + ": " + std::strerror(error),
                FailureOrigin::File);
}

// Owns one descriptor from construction until close() or destruction. Reads go through buffer_,
// which readLine, readAll and readPiece share, so they can be mixed without losing bytes; writes
// go straight to the descriptor.
class PosixTextFile : public TextFile {
 public:
  PosixTextFile(int fd, std::string path, FileAccess access)
      : fd_(fd), path_(std::move(path)), access_(access) {}
  // Closes without synchronising and drops any error, so a writer that must know its data arrived
  // has to call close() first.
  ~PosixTextFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  PosixTextFile(const PosixTextFile&) = delete;
  PosixTextFile& operator=(const PosixTextFile&) = delete;

  std::optional<std::string> readLine() override {
    for (;;) {
      if (const auto lf = buffer_.find('\n'); lf != std::string::npos) {
        std::string line = buffer_.substr(0, lf);
        buffer_.erase(0, lf + 1);
        // Lines ending in CR LF come back without either character; only one CR is removed.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
      }
      if (!readMore()) break;
    }
    if (buffer_.empty()) return std::nullopt;
    // A last line without a line end.
    return std::exchange(buffer_, {});
  }

  // Returns the rest of the file, starting with whatever an earlier readLine left in the buffer.
  std::string readAll() override {
    while (readMore()) {
    }
    return std::exchange(buffer_, {});
  }

  // Bytes already buffered are handed out without reading further, so a piece can be shorter than
  // `most` before the end of the file. For a nonzero `most`, an empty piece means the end.
  std::string readPiece(std::size_t most) override {
    if (buffer_.empty()) readMore(most);
    std::string piece = buffer_.substr(0, most);
    buffer_.erase(0, piece.size());
    return piece;
  }

  void write(std::string_view text) override {
    requireOpen();
    if (access_ == FileAccess::Read) fail(EBADF);
    // A failed write is undone, so that a full disk never leaves half a line behind.
    const off_t before = endOfWrittenPart();
    while (!text.empty()) {
      const ssize_t n = ::write(fd_, text.data(), text.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // The error is saved before ftruncate and lseek can overwrite errno. A write that takes
        // nothing counts as a full disk, since retrying it could loop forever.
        const int error = n < 0 ? errno : ENOSPC;
        // Truncating does not move the file offset, so in Write mode it is set back too; otherwise
        // the next write would leave a gap of zero bytes. Append needs no such step, as O_APPEND
        // writes at the end.
        if (before >= 0 && ::ftruncate(fd_, before) == 0 && access_ == FileAccess::Write) {
          ::lseek(fd_, before, SEEK_SET);
        }
        fail(error);
      }
      // A write may take only part of the text; the loop goes on with the remainder.
      text.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  void close() override {
    if (fd_ < 0) return;
    int error = 0;
    // Devices and pipes cannot be synchronised; that is no failure of the file.
    if (access_ != FileAccess::Read && ::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) {
      error = errno;
    }
    // An interrupted close is not retried, because Linux has already released the descriptor. An
    // earlier fsync error takes precedence over one from close.
    if (::close(fd_) != 0 && errno != EINTR && error == 0) error = errno;
    // Cleared before fail() throws, so that the destructor cannot close the same number again; a
    // second close() does nothing.
    fd_ = -1;
    if (error != 0) fail(error);
  }

 private:
  // Reads the next piece of at most `most` bytes onto the buffer; false at the end of the file.
  bool readMore(std::size_t most = kPieceBytes) {
    requireOpen();
    if (access_ != FileAccess::Read) fail(EBADF);
    const std::size_t before = buffer_.size();
    buffer_.resize(before + most);
    for (;;) {
      const ssize_t n = ::read(fd_, buffer_.data() + before, most);
      if (n < 0 && errno == EINTR) continue;
      // Cut back to the bytes that arrived, before a failure is thrown, so that no filler bytes
      // stay in the buffer. With 10 bytes held and 5 read, the size goes from 4106 to 15.
      buffer_.resize(before + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
      if (n < 0) fail(errno);
      return n > 0;
    }
  }

  static constexpr std::size_t kPieceBytes = 4096;

  // Where the next write starts; -1 when the system cannot say.
  off_t endOfWrittenPart() const {
    // In Write mode the offset marks the end of what was written. Append takes the file size
    // instead, since its writes go to the end wherever the offset stands.
    if (access_ == FileAccess::Write) return ::lseek(fd_, 0, SEEK_CUR);
    struct stat st {};
    return ::fstat(fd_, &st) == 0 ? st.st_size : -1;
  }

  void requireOpen() const {
    if (fd_ < 0) fail(EBADF);
  }

  // Passes false because the file is already open: ENOENT here would mean disk not ready, not file
  // not found.
  [[noreturn]] void fail(int error) const { throwFileFailure(error, path_, false); }

  int fd_;
  std::string path_;
  FileAccess access_;
  std::string buffer_;  // read but not yet taken
};

}  // namespace

// ENOENT is handled ahead of the table because its code depends on the purpose of the call.
FailureCode fileFailureCode(int error, bool openingForReading) {
  if (error == ENOENT) {
    return openingForReading ? FailureCode::FileNotFound : FailureCode::DiskNotReady;
  }
  for (const ErrnoCode& entry : kErrnoCodes) {
    if (entry.error == error) return entry.code;
  }
  return FailureCode::DeviceIoError;
}

PosixTextFiles::PosixTextFiles(std::string directory) : directory_(std::move(directory)) {}

std::string PosixTextFiles::pathOf(const std::string& name) const {
  if (directory_.empty()) return name;
  // "/" and "dir/" take the name without a second slash, so that messages show the path a
  // user would write.
  return directory_.ends_with('/') ? directory_ + name : directory_ + "/" + name;
}

std::unique_ptr<TextFile> PosixTextFiles::open(const std::string& name, FileAccess access) {
  const std::string path = pathOf(name);
  // O_CLOEXEC keeps the descriptor from being inherited by programs this process executes.
  int flags = O_CLOEXEC;
  switch (access) {
    case FileAccess::Read:
      flags |= O_RDONLY;
      break;
    case FileAccess::Write:
      flags |= O_WRONLY | O_CREAT | O_TRUNC;
      break;
    case FileAccess::Append:
      flags |= O_WRONLY | O_CREAT | O_APPEND;
      break;
  }
  int fd = -1;
  do {
    fd = ::open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throwFileFailure(errno, path, access == FileAccess::Read);
  return std::make_unique<PosixTextFile>(fd, path, access);
}

void PosixTextFiles::rename(const std::string& from, const std::string& to) {
  if (std::rename(pathOf(from).c_str(), pathOf(to).c_str()) != 0) {
    // The message names the target path, even when the source is what failed.
    throwFileFailure(errno, pathOf(to), false);
  }
}

void PosixTextFiles::remove(const std::string& name) noexcept {
  ::unlink(pathOf(name).c_str());
}

}  // namespace quorvan
