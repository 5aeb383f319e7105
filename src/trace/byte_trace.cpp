// Writing the trace file and holding its bound.
#include "trace/byte_trace.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "clock/utc_time.hpp"

namespace quorvan {

namespace {

// Writes all of text at the offset; false (errno set) when the system refuses.
bool writeAllAt(int fd, std::string_view text, std::size_t offset) {
  while (!text.empty()) {
    const ssize_t n = ::pwrite(fd, text.data(), text.size(), static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
    offset += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

ByteTrace::ByteTrace(std::string path, std::size_t limitKib, std::string_view version,
                     std::function<Clock::time_point()> clock)
    : path_(std::move(path)),
      limit_(limitKib * 1024),
      clock_(std::move(clock)),
      start_(clock_()),
      header_(traceHeader(version, utcNow(), limitKib)) {
  const auto cannot = [this](const std::string& why) {
    throw std::runtime_error("cannot write the trace " + path_ + ": " + why);
  };
  fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) cannot(std::strerror(errno));
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    cannot("not a plain file");
  }
  if (::ftruncate(fd_, 0) != 0 || !writeAllAt(fd_, header_, 0)) {
    const std::string why = std::strerror(errno);
    ::close(fd_);
    fd_ = -1;
    cannot(why);
  }
  size_ = header_.size();
}

ByteTrace::~ByteTrace() {
  if (fd_ >= 0) ::close(fd_);
}

void ByteTrace::stop(const std::string& what) {
  const int error = errno;
  stopReason_ = what + ": " + std::strerror(error);
  ::close(fd_);
  fd_ = -1;
}

void ByteTrace::append(const std::string& text) {
  if (fd_ < 0 || text.empty()) return;
  if (!writeAllAt(fd_, text, size_)) {
    // A write cut short by a full disk leaves part of a line: the file ends at the last whole
    // one.
    const int error = errno;
    [[maybe_unused]] const int cut = ::ftruncate(fd_, static_cast<off_t>(size_));
    errno = error;
    return stop("writing");
  }
  size_ += text.size();
}

void ByteTrace::record(std::string_view party, TraceMark mark, std::string_view bytes) {
  if (fd_ < 0) return;
  const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(clock_() - start_);
  std::string batch;
  for (const std::string& line : traceLines(since, party, mark, bytes)) {
    if (size_ + batch.size() + line.size() > limit_) {
      append(batch);
      batch.clear();
      dropOlderHalf(since);
      if (fd_ < 0) return;
    }
    batch += line;
  }
  append(batch);
}

// The header, a note of the drop, and the newest whole lines, which together fill at most half
// the bound, take the file's place; the file is rewritten from its start and cut to that length.
void ByteTrace::dropOlderHalf(std::chrono::milliseconds since) {
  std::string kept = header_;
  for (const std::string& line :
       traceLines(since, "trace", TraceMark::Note,
                  "older lines dropped to keep the trace within its bound")) {
    kept += line;
  }
  const std::size_t room = limit_ / 2 > kept.size() ? limit_ / 2 - kept.size() : 0;
  const std::size_t bodyStart = header_.size();
  const std::size_t from = size_ - std::min(room, size_ - bodyStart);
  std::vector<char> tail(size_ - from);
  std::size_t got = 0;
  while (got < tail.size()) {
    const ssize_t n =
        ::pread(fd_, tail.data() + got, tail.size() - got, static_cast<off_t>(from + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return stop("reading it back");
    }
    got += static_cast<std::size_t>(n);
  }
  // The first line may be cut: it starts after the first line end of the tail (unless the tail
  // begins right after one).
  std::size_t first = 0;
  if (from > bodyStart) {
    char before = 0;
    if (::pread(fd_, &before, 1, static_cast<off_t>(from - 1)) != 1) {
      return stop("reading it back");
    }
    if (before != '\n') {
      const auto end = std::find(tail.begin(), tail.end(), '\n');
      first = end == tail.end() ? tail.size() : static_cast<std::size_t>(end - tail.begin()) + 1;
    }
  }
  kept.append(tail.data() + first, tail.size() - first);
  if (!writeAllAt(fd_, kept, 0)) return stop("rewriting it");
  if (::ftruncate(fd_, static_cast<off_t>(kept.size())) != 0) return stop("cutting it short");
  size_ = kept.size();
}

}  // namespace quorvan
