// The signal pipe: a caught signal makes the pipe readable (even one the thread had blocked),
// and the previous handlers come back when the pipe goes.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include "sim/signal_pipe.hpp"

namespace quorvan::sim {
namespace {

bool readableSoon(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 1000) == 1;
}

extern "C" void previousHandler(int) {}

TEST(SimSignalPipe, CaughtSignalMakesThePipeReadable) {
  SignalPipe pipe({SIGUSR1});
  EXPECT_FALSE(([&] {
    pollfd p{pipe.readFd(), POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
  }()));
  ASSERT_EQ(::raise(SIGUSR1), 0);
  ASSERT_TRUE(readableSoon(pipe.readFd()));
  char byte = 0;
  EXPECT_EQ(::read(pipe.readFd(), &byte, 1), 1);
  EXPECT_EQ(byte, SIGUSR1);
}

TEST(SimSignalPipe, BlockedSignalIsUnblocked) {
  sigset_t block;
  sigemptyset(&block);
  sigaddset(&block, SIGUSR2);
  ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &block, nullptr), 0);
  SignalPipe pipe({SIGUSR2});
  ASSERT_EQ(::raise(SIGUSR2), 0);
  EXPECT_TRUE(readableSoon(pipe.readFd()));
}

TEST(SimSignalPipe, PreviousHandlerComesBack) {
  struct sigaction previous {};
  previous.sa_handler = previousHandler;
  sigemptyset(&previous.sa_mask);
  ASSERT_EQ(::sigaction(SIGUSR1, &previous, nullptr), 0);
  { SignalPipe pipe({SIGUSR1}); }
  struct sigaction now {};
  ASSERT_EQ(::sigaction(SIGUSR1, nullptr, &now), 0);
  EXPECT_EQ(now.sa_handler, previousHandler);
  EXPECT_NO_THROW(SignalPipe({SIGUSR1}));  // the next one may be made
}

TEST(SimSignalPipe, OnlyOneAtATime) {
  SignalPipe first({SIGUSR1});
  EXPECT_THROW(SignalPipe({SIGUSR2}), std::logic_error);
}

}  // namespace
}  // namespace quorvan::sim
