// src/trace, the byte trace: the trace file and the tap a source of bytes hands them to (this
// file), and the lines it writes (trace_lines).
//
// The byte trace (--trace FILE): every byte between the program and the radio and between the
// program and each client of its shared radio port, with the time, the party and the direction,
// as text a user can attach to a bug report. Each record is written to the file at once (no
// buffer of our own), so a crash loses nothing written before it. The file never grows past its
// bound: when the next line would pass it, the file is rewritten in place with its header, a
// note, and the newest lines that fill half the bound. Any source of bytes traces itself through
// a TraceTap, which names the source; the trace does not know the protocols.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "trace/trace_lines.hpp"

namespace quorvan {

class ByteTrace {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::size_t kDefaultLimitKib = 4096;
  static constexpr std::size_t kSmallestLimitKib = 16;

  // Creates the file, or empties it, and writes the header. Throws std::runtime_error naming
  // the file and the system's reason, also for a path that is not a plain file (a device or a
  // pipe could not be kept within the bound). Times count from the clock's reading now.
  ByteTrace(std::string path, std::size_t limitKib, std::string_view version,
            std::function<Clock::time_point()> clock = Clock::now);
  ~ByteTrace();
  ByteTrace(const ByteTrace&) = delete;
  ByteTrace& operator=(const ByteTrace&) = delete;

  // One record; nothing for empty bytes. A failed write stops the trace for good (the program
  // goes on): stopReason() then says why.
  void record(std::string_view party, TraceMark mark, std::string_view bytes);

  const std::string& path() const { return path_; }
  // Empty while the trace works; else what failed and the system's reason.
  const std::string& stopReason() const { return stopReason_; }

 private:
  void append(const std::string& text);
  void dropOlderHalf(std::chrono::milliseconds since);
  // Ends the trace after a failed step, with errno as the reason.
  void stop(const std::string& what);

  std::string path_;
  std::size_t limit_;
  std::function<Clock::time_point()> clock_;
  Clock::time_point start_;
  std::string header_;
  int fd_ = -1;
  std::size_t size_ = 0;  // bytes in the file, where the next line goes
  std::string stopReason_;
};

// What one source of bytes (the radio's port, the listener of a protocol's clients) hands its
// bytes to. It names the parties: the source's name, and "#N" for its client N. A tap made
// without a trace traces nothing, so a source keeps one whether or not a trace runs.
class TraceTap {
 public:
  TraceTap() = default;
  TraceTap(ByteTrace* trace, std::string source) : trace_(trace), source_(std::move(source)) {}

  void received(std::string_view bytes, std::optional<std::uint64_t> client = {}) const {
    if (trace_ != nullptr) trace_->record(party(client), TraceMark::Received, bytes);
  }
  void sent(std::string_view bytes, std::optional<std::uint64_t> client = {}) const {
    if (trace_ != nullptr) trace_->record(party(client), TraceMark::Sent, bytes);
  }
  void note(std::string_view text, std::optional<std::uint64_t> client = {}) const {
    if (trace_ != nullptr) trace_->record(party(client), TraceMark::Note, text);
  }

 private:
  std::string party(std::optional<std::uint64_t> client) const {
    return client ? source_ + "#" + std::to_string(*client) : source_;
  }

  ByteTrace* trace_ = nullptr;
  std::string source_;
};

}  // namespace quorvan
