// Cuts the bytes arriving from the program into commands at each ';', however the bytes are split
// across reads. Empty commands vanish; a command growing past the limit without its ';' is
// reported once as overlong and the rest of it, up to its ';', is dropped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvan::sim {

inline constexpr std::size_t kMaxCommandLength = 64;

struct FramedCommand {
  std::string text;  // without the ';'
  bool overlong = false;

  bool operator==(const FramedCommand&) const = default;
};

class CommandFramer {
 public:
  std::vector<FramedCommand> feed(std::string_view bytes);

 private:
  std::string pending_;
  bool discarding_ = false;
};

}  // namespace quorvan::sim
