// Text files kept in memory, for the program's memory files and logbook.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.hpp"
#include "platform/text_files.hpp"

namespace quorvan::testing {

// The steps of a file operation that a test can make fail.
enum class FileStep { Open, Read, Write, Close, Rename };

// Text files kept in memory. Like the Linux files, a failed write stores nothing of its text,
// and a file opened for writing is emptied at once.
class FakeTextFiles : public TextFiles {
 public:
  // --- the test's side ---
  void put(const std::string& name, std::string text);
  // The text of a file, or none when there is no such file.
  std::optional<std::string> text(const std::string& name) const;
  std::vector<std::string> names() const;
  // The next time the program takes this step on any file, it fails with this code.
  void failNext(FileStep step, FailureCode code);
  // How many characters the program has read from the file since the test put it.
  std::size_t charactersRead(const std::string& name) const;

  // --- the program's side ---
  std::unique_ptr<TextFile> open(const std::string& name, FileAccess access) override;
  void rename(const std::string& from, const std::string& to) override;
  void remove(const std::string& name) noexcept override;

 private:
  friend class FakeTextFile;
  // Throws the armed failure of this step, if any (the lock is held).
  void takeArmedFailure(FileStep step, const std::string& name);

  mutable std::mutex mutex_;
  std::map<std::string, std::string> files_;
  std::map<FileStep, FailureCode> armed_;
  std::map<std::string, std::size_t> read_;
};

}  // namespace quorvan::testing
