// The logbook at sizes far beyond any station's: 1 and 4 million lines (about 57 and 230 MB),
// written into a temporary folder by the benchmark itself. Prints, for each size, the peak
// memory and the time of
//   - Alt-D's listing (the program's own listing code in a child process, paged to its end on a
//     platform that answers every key at once);
//   - the real quorvan --export-adif and --export-adx, their output into a file on the same
//     disk and into /dev/null, with the rate of the logbook read and of the ADIF written;
// next to the time a plain read of the logbook (as cat FILE >/dev/null, in 64 KiB pieces) and a
// plain copy of it take, which is what the disk (here most likely its page cache) allows. Each
// runs in a child process, whose peak resident memory the kernel reports, and each is run a few
// times: the least time is printed, as other work on the machine can only slow a run down. Not a
// test: figures only.
// Run: build/<preset>/bench/quorvan_logbook_bench [LINES...] (LOGBOOK_BENCH_DIR: where to write,
// default the temporary folder; LOGBOOK_BENCH_QUORVAN: another quorvan binary to export with;
// LOGBOOK_BENCH_BEFORE: a second binary, such as an earlier build, whose exports are measured
// beside; LOGBOOK_BENCH_TZ: the time zone of the exports, default Europe/Berlin;
// LOGBOOK_BENCH_RUNS: the runs of each, default 3).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "context/context.hpp"
#include "files/posix_text_files.hpp"
#include "idle_platform.hpp"
#include "logbook/logbook_file.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Figures {
  double seconds = 0;
  double peakMegabytes = 0;
  int status = -1;
};

// Runs the work in a child process and reports its time and peak resident memory.
Figures inChildOnce(const std::function<int()>& work) {
  std::fflush(stdout);  // the child leaves by _exit, which writes nothing of the buffer twice
  const auto start = Clock::now();
  const pid_t child = ::fork();
  if (child == 0) ::_exit(work());
  int status = 0;
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  Figures figures;
  figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  figures.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  figures.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return figures;
}

int runs() {
  const char* given = std::getenv("LOGBOOK_BENCH_RUNS");
  const int n = given != nullptr ? std::atoi(given) : 3;
  return n > 0 ? n : 1;
}

// The least time and the greatest peak of a few runs.
Figures inChild(const std::function<int()>& work) {
  Figures best = inChildOnce(work);
  for (int run = 1; run < runs(); ++run) {
    const Figures next = inChildOnce(work);
    best.seconds = std::min(best.seconds, next.seconds);
    best.peakMegabytes = std::max(best.peakMegabytes, next.peakMegabytes);
    if (next.status != 0) best.status = next.status;
  }
  return best;
}

// A line as Alt-A writes it, varied as a real log is: calls, bands, modes, dates over 25 years,
// notes now and then with letters of the PC character set beyond ASCII ("Grüße").
std::string logbookLine(long k) {
  static const char* const kModes[] = {"USB", "LSB", "CW", "FM", "AM", "FSK"};
  static const char* const kFrequencies[] = {" 14.195.00", "  7.050.00", "  3.573.00",
                                             " 21.074.00", " 28.450.00", "  1.840.00"};
  char line[160];
  const int n = std::snprintf(line, sizeof line,
                              "DL%ldABC,%s,%s,%02ld-%02ld-%04ld,%02ld:%02ld:%02ld,59%ld,%s\r\n",
                              k % 10, kFrequencies[k % 6], kModes[(k / 6) % 6], k % 12 + 1,
                              k % 28 + 1, 2000 + k % 25, k % 24, k % 60, (k * 7) % 60, k % 10,
                              k % 5 == 0 ? "Gr\x81\xe1"
                                           "e aus K\x94ln"
                                         : "QTH JO62qm");
  return std::string(line, static_cast<std::size_t>(n));
}

void writeLogbook(const fs::path& path, long lines) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    std::perror(path.c_str());
    std::exit(1);
  }
  for (long k = 0; k < lines; ++k) {
    const std::string line = logbookLine(k);
    std::fwrite(line.data(), 1, line.size(), out);
  }
  std::fclose(out);
}

int readFile(const fs::path& from) {
  const int in = ::open(from.c_str(), O_RDONLY);
  std::vector<char> buffer(64 * 1024);
  while (::read(in, buffer.data(), buffer.size()) > 0) {
  }
  return ::close(in) == 0 ? 0 : 1;
}

int copyFile(const fs::path& from, const fs::path& to) {
  const int in = ::open(from.c_str(), O_RDONLY);
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n <= 0) break;
    if (::write(out, buffer.data(), static_cast<std::size_t>(n)) != n) return 1;
  }
  ::close(in);
  return ::close(out) == 0 ? 0 : 1;
}

// A platform on which every key is answered at once: "C" at every page prompt, and a key to
// leave the listing. A key comes at every other look, so that the waits that first throw away
// keys typed ahead end; pauses end at once.
class PagingPlatform : public quorvan::bench::IdlePlatform {
 public:
  explicit PagingPlatform(const fs::path& folder) : files_(folder.string()) {}
  std::optional<quorvan::KeyCode> readKey() override {
    keyNow_ = !keyNow_;
    if (!keyNow_) return std::nullopt;
    return quorvan::KeyCode::plain('C');
  }
  quorvan::TextFiles& files() override { return files_; }
  // The clock runs on by a second at each look, so that every pause is over at once.
  std::chrono::steady_clock::time_point now() override {
    clock_ += std::chrono::seconds(1);
    return clock_;
  }

 private:
  quorvan::PosixTextFiles files_;
  bool keyNow_ = false;
  std::chrono::steady_clock::time_point clock_{};
};

int listLogbook(const fs::path& folder) {
  PagingPlatform platform(folder);
  quorvan::Context ctx(platform);
  quorvan::listLogbookFile(ctx);
  return 0;
}

int runQuorvan(const std::string& binary, const std::string& option, const fs::path& logbook,
               const std::string& output) {
  const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int none = ::open("/dev/null", O_RDWR);
  ::dup2(out, STDOUT_FILENO);
  ::dup2(none, STDERR_FILENO);
  ::dup2(none, STDIN_FILENO);
  const char* zone = std::getenv("LOGBOOK_BENCH_TZ");
  ::setenv("TZ", zone != nullptr ? zone : "Europe/Berlin", 1);
  ::execl(binary.c_str(), binary.c_str(), option.c_str(), logbook.c_str(),
          static_cast<char*>(nullptr));
  return 127;
}

double megabytes(std::uintmax_t bytes) {
  return static_cast<double>(bytes) / 1e6;
}

// A rate of 0 is left out: the listing reads a few pieces of the file whatever its size.
void print(const char* what, const Figures& f, double dataMegabytes) {
  const std::string status = f.status == 0 ? "" : "  (status " + std::to_string(f.status) + ")";
  char rate[32] = "             ";
  if (dataMegabytes > 0) std::snprintf(rate, sizeof rate, "%8.1f MB/s", dataMegabytes / f.seconds);
  std::printf("  %-40s %8.2f s  %s  peak %7.1f MB%s\n", what, f.seconds, rate, f.peakMegabytes,
              status.c_str());
  std::fflush(stdout);
}

void printOutput(const char* option, double writtenMegabytes, const Figures& intoNothing) {
  std::printf("  %-40s %8.1f MB  %8.1f MB/s of ADIF into /dev/null\n",
              (std::string(option) + " output").c_str(), writtenMegabytes,
              writtenMegabytes / intoNothing.seconds);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
  if (sizes.empty()) sizes = {1'000'000, 4'000'000};
  const char* dir = std::getenv("LOGBOOK_BENCH_DIR");
  const fs::path folder = fs::path(dir != nullptr ? dir : fs::temp_directory_path().string()) /
                          ("quorvan-logbook-bench-" + std::to_string(::getpid()));
  const char* other = std::getenv("LOGBOOK_BENCH_QUORVAN");
  struct Binary {
    std::string path;
    std::string label;  // after the option in the rows
  };
  std::vector<Binary> binaries = {{other != nullptr ? other : QUORVAN_BINARY, ""}};
  if (const char* before = std::getenv("LOGBOOK_BENCH_BEFORE")) {
    binaries.push_back({before, " (before)"});
  }
  fs::create_directories(folder);
  const fs::path logbook = folder / "logbook.lgb";
  const char* zone = std::getenv("LOGBOOK_BENCH_TZ");
  for (const Binary& binary : binaries) {
    std::printf("quorvan%s: %s\n", binary.label.c_str(), binary.path.c_str());
  }
  std::printf("folder: %s\nTZ: %s\nruns: the least time of %d\n", folder.c_str(),
              zone != nullptr ? zone : "Europe/Berlin", runs());
  std::fflush(stdout);

  for (const long lines : sizes) {
    writeLogbook(logbook, lines);
    const double size = megabytes(fs::file_size(logbook));
    std::printf("\n%ld lines, logbook %.1f MB\n", lines, size);
    print("read of the logbook (cat)", inChild([&] { return readFile(logbook); }), size);
    print("copy of the logbook (the disk)",
          inChild([&] { return copyFile(logbook, folder / "copy.lgb"); }), size);
    fs::remove(folder / "copy.lgb");
    print("Alt-D listing", inChild([&] { return listLogbook(folder); }), 0);
    for (const char* option : {"--export-adif", "--export-adx"}) {
      for (const Binary& binary : binaries) {
        const std::string row = option + binary.label;
        const std::string file = (folder / "out.adif").string();
        const Figures toFile =
            inChild([&] { return runQuorvan(binary.path, option, logbook, file); });
        const double written = megabytes(fs::file_size(file));
        fs::remove(file);
        print((row + " into a file").c_str(), toFile, size);
        const Figures toNothing =
            inChild([&] { return runQuorvan(binary.path, option, logbook, "/dev/null"); });
        print((row + " into /dev/null").c_str(), toNothing, size);
        printOutput(row.c_str(), written, toNothing);
      }
    }
  }
  fs::remove_all(folder);
  return 0;
}
