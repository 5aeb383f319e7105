// The keys the user types.
#pragma once

#include <optional>

#include "base/key_code.hpp"

namespace quorvan {

class KeyInput {
 public:
  virtual ~KeyInput() = default;

  // The next key typed, without waiting; empty when none is waiting.
  virtual std::optional<KeyCode> readKey() = 0;
};

}  // namespace quorvan
