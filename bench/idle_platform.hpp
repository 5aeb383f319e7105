// A platform that does nothing, for benchmarks of the program's own work: no port traffic, no
// screen output, no waiting.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.hpp"

namespace quorvan::bench {

// Hands out do-nothing devices: the object itself serves as console, keys, waiter, clocks and
// shell, and port_ as the serial port. Because those bases are private, outside code reaches them
// only through the accessors, yet a derived class can still override a private virtual such as
// readKey or now.
class IdlePlatform : public Platform,
                     private Console,
                     private KeyInput,
                     private Waiter,
                     private Clocks,
                     private Shell {
 public:
  class NoPort : public SerialPort {
   public:
    void open(int) override {}
    void close() override {}
    bool isOpen() const override { return true; }
    void write(std::string_view) override {}
    std::size_t waiting() override { return 0; }
    std::string read(std::size_t) override { return {}; }
  };
  Console& console() override { return *this; }
  KeyInput& keys() override { return *this; }
  SerialPort& serial() override { return port_; }
  Waiter& waiter() override { return *this; }
  Clocks& clocks() override { return *this; }
  Shell& shell() override { return *this; }

 private:
  void present(const Screen&) override {}
  void beep() override {}
  std::optional<KeyCode> readKey() override { return std::nullopt; }
  // Returns at once whatever the time limit, so a caller looping on it spins instead of sleeping.
  void wait(WaitFor, std::optional<std::chrono::milliseconds>) override {}
  // Each call gives the clock's epoch, so measured time never advances unless a derived class
  // overrides this.
  std::chrono::steady_clock::time_point now() override { return {}; }
  LocalDateTime localDateTime() override { return {}; }
  void run() override {}

  NoPort port_;
};

}  // namespace quorvan::bench
