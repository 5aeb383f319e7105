// Sequential text files by name, as the memory files and the logbook are kept.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/failure.hpp"

namespace quorvan {

// One open text file of TextFiles. Destroying it closes it without a word; close() reports.
class TextFile {
 public:
  virtual ~TextFile() = default;

  // The next line without its line end (LF, or CR LF); none at the end of the file.
  virtual std::optional<std::string> readLine() = 0;
  // Everything from here to the end of the file.
  virtual std::string readAll() = 0;
  // Up to `most` characters from here on, lines or not, so that a file of any size can be read
  // in bounded memory; empty at the end of the file.
  virtual std::string readPiece(std::size_t most) = 0;
  // Writes the whole text. A write that fails leaves the file as it was before it.
  virtual void write(std::string_view text) = 0;
  // Closes the file once what was written has reached the disk.
  virtual void close() = 0;
};

enum class FileAccess {
  Read,    // from the start; a missing file is FileNotFound
  Write,   // a new, empty file replaces one of the same name
  Append,  // at the end; a missing file is created empty
};

// Sequential text files in the current directory, named by plain file names. Every failure is
// thrown as Failure with origin File and the code FileNotFound, DeviceIoError, DiskFull or
// DiskNotReady.
class TextFiles {
 public:
  virtual ~TextFiles() = default;

  virtual std::unique_ptr<TextFile> open(const std::string& name, FileAccess access) = 0;
  // Gives a file a new name, replacing a file that had that name.
  virtual void rename(const std::string& from, const std::string& to) = 0;
  // Removes a file if there is one; never fails.
  virtual void remove(const std::string& name) noexcept = 0;
};

// The file service of a machine without files.
class NoTextFiles : public TextFiles {
 public:
  std::unique_ptr<TextFile> open(const std::string& name, FileAccess) override {
    throw Failure(FailureCode::DiskNotReady, name + ": no files here", FailureOrigin::File);
  }
  void rename(const std::string&, const std::string& to) override { open(to, FileAccess::Write); }
  void remove(const std::string&) noexcept override {}
};

}  // namespace quorvan
