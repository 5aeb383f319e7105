// Runs a fuzz target over kept inputs without libFuzzer, so that any compiler builds it and the
// test run replays every corpus: each argument is an input file or a folder of them. Fails when
// no input is found; a broken promise aborts inside the target, and the input it broke on is
// named then.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Given by the sanitizers' runtime, when there is one.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace fs = std::filesystem;

namespace {

std::string current;  // the input being replayed

void nameTheInput() {
  const std::string line = "\nwhile replaying " + current + "\n";
  [[maybe_unused]] const auto written = ::write(STDERR_FILENO, line.data(), line.size());
}

void nameTheInputAndAbort(int) {
  nameTheInput();
  ::signal(SIGABRT, SIG_DFL);
  ::raise(SIGABRT);
}

std::vector<fs::path> inputsIn(const fs::path& place) {
  std::vector<fs::path> inputs;
  if (fs::is_directory(place)) {
    for (const auto& entry : fs::directory_iterator(place)) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
  } else if (fs::is_regular_file(place)) {
    inputs.push_back(place);
  }
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  ::signal(SIGABRT, nameTheInputAndAbort);
  if (__sanitizer_set_death_callback != nullptr) __sanitizer_set_death_callback(nameTheInput);
  std::size_t replayed = 0;
  for (int i = 1; i < argc; ++i) {
    for (const fs::path& input : inputsIn(argv[i])) {
      std::ifstream file(input, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
      current = input.string();
      LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      ++replayed;
    }
  }
  std::fprintf(stderr, "%zu inputs replayed\n", replayed);
  return replayed > 0 ? 0 : 1;
}
