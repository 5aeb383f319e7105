/*
 * Keeps each file as one string in a map and serves the program through FakeTextFile handles. A
 * reader gets a copy of the text at open() and moves pos_ through it, while a writer appends
 * straight to the map, so its text shows before close(). Handles lock the store's own mutex and
 * refer back to the store, which must outlive them. failNext() arms one failure per step, and the
 * next such step takes and throws it.
 */
#include "support/fake_text_files.hpp"

#include <algorithm>
#include <utility>

namespace quorvan::testing {

using Lock = std::unique_lock<std::mutex>;

// One open file of FakeTextFiles: a reader works on the text as it was when it was opened.
class FakeTextFile : public TextFile {
 public:
  FakeTextFile(FakeTextFiles& owner, std::string name, FileAccess access, std::string text)
      : owner_(owner), name_(std::move(name)), access_(access), text_(std::move(text)) {}

  // With "ab\r\ncd" the first call finds the LF at 3, counts 4 characters and returns "ab"; the
  // second returns "cd" and counts 2, and the third returns none. A final LF gives no extra empty
  // line.
  std::optional<std::string> readLine() override {
    startReading();
    if (pos_ >= text_.size()) return std::nullopt;
    const auto lf = text_.find('\n', pos_);
    const auto end = lf == std::string::npos ? text_.size() : lf;
    std::string line = text_.substr(pos_, end - pos_);
    counted(end - pos_ + (lf == std::string::npos ? 0 : 1));
    pos_ = lf == std::string::npos ? text_.size() : lf + 1;
    // As on Linux, a CR is part of a line end only before its LF.
    if (lf != std::string::npos && !line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }

  std::string readAll() override {
    startReading();
    std::string rest = text_.substr(pos_);
    counted(rest.size());
    pos_ = text_.size();
    return rest;
  }

  std::string readPiece(std::size_t most) override {
    startReading();
    std::string piece = text_.substr(std::min(pos_, text_.size()), most);
    counted(piece.size());
    pos_ += piece.size();
    return piece;
  }

  void write(std::string_view text) override {
    Lock lock(owner_.mutex_);
    if (closed_ || access_ == FileAccess::Read) notOpenFor("writing");
    owner_.takeArmedFailure(FileStep::Write, name_);
    // Indexing by name means that a write after the file was removed or renamed starts a new entry
    // under the old name.
    owner_.files_[name_] += text;
  }

  void close() override {
    Lock lock(owner_.mutex_);
    if (closed_) return;
    // Set before the armed failure can throw: a close that fails still closes the file, and a
    // second close() does nothing.
    closed_ = true;
    owner_.takeArmedFailure(FileStep::Close, name_);
  }

 private:
  void counted(std::size_t characters) {
    Lock lock(owner_.mutex_);
    owner_.read_[name_] += characters;
  }
  void startReading() {
    Lock lock(owner_.mutex_);
    if (closed_ || access_ != FileAccess::Read) notOpenFor("reading");
    owner_.takeArmedFailure(FileStep::Read, name_);
  }
  [[noreturn]] void notOpenFor(const char* what) const {
    throw Failure(FailureCode::DeviceIoError, name_ + " is not open for " + what,
                  FailureOrigin::File);
  }

  FakeTextFiles& owner_;
  std::string name_;
  FileAccess access_;
  std::string text_;  // what a reader reads
  std::size_t pos_ = 0;
  bool closed_ = false;
};

void FakeTextFiles::put(const std::string& name, std::string text) {
  Lock lock(mutex_);
  files_[name] = std::move(text);
  read_[name] = 0;
}

std::size_t FakeTextFiles::charactersRead(const std::string& name) const {
  Lock lock(mutex_);
  const auto it = read_.find(name);
  return it == read_.end() ? 0 : it->second;
}

std::optional<std::string> FakeTextFiles::text(const std::string& name) const {
  Lock lock(mutex_);
  auto it = files_.find(name);
  if (it == files_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> FakeTextFiles::names() const {
  Lock lock(mutex_);
  std::vector<std::string> out;
  for (const auto& entry : files_) out.push_back(entry.first);
  return out;
}

void FakeTextFiles::failNext(FileStep step, FailureCode code) {
  Lock lock(mutex_);
  armed_[step] = code;
}

void FakeTextFiles::takeArmedFailure(FileStep step, const std::string& name) {
  auto it = armed_.find(step);
  if (it == armed_.end()) return;
  const FailureCode code = it->second;
  // Erased before the throw, so the step fails once and then works again.
  armed_.erase(it);
  throw Failure(code, name + ": failure made by the test", FailureOrigin::File);
}

std::unique_ptr<TextFile> FakeTextFiles::open(const std::string& name, FileAccess access) {
  Lock lock(mutex_);
  // Comes before the switch, so a failed opening for writing leaves the old text in place.
  takeArmedFailure(FileStep::Open, name);
  std::string text;
  switch (access) {
    case FileAccess::Read: {
      auto it = files_.find(name);
      if (it == files_.end()) {
        throw Failure(FailureCode::FileNotFound, name + ": no such file", FailureOrigin::File);
      }
      text = it->second;
      break;
    }
    case FileAccess::Write:
      files_[name].clear();
      break;
    case FileAccess::Append:
      // Indexing creates the file, empty, when it does not exist, and leaves existing text alone.
      files_[name];
      break;
  }
  return std::make_unique<FakeTextFile>(*this, name, access, std::move(text));
}

void FakeTextFiles::rename(const std::string& from, const std::string& to) {
  Lock lock(mutex_);
  takeArmedFailure(FileStep::Rename, to);
  auto it = files_.find(from);
  if (it == files_.end()) {
    throw Failure(FailureCode::DiskNotReady, from + ": no such file", FailureOrigin::File);
  }
  // The text is taken out and the old entry erased before it is stored again, so an existing
  // target is replaced and renaming a file to itself keeps its text.
  std::string text = std::move(it->second);
  files_.erase(it);
  files_[to] = std::move(text);
}

void FakeTextFiles::remove(const std::string& name) noexcept {
  Lock lock(mutex_);
  files_.erase(name);
}

}  // namespace quorvan::testing
