// The signals the program reacts to: noted once each, woken through the pipe, and the ones the
// starter of the program ignored left ignored.
#include "linux/signals.hpp"

#include <gtest/gtest.h>
#include <poll.h>

namespace quorvan {
namespace {

// Waits up to one second without reading anything from the pipe, so the notification is still
// there for collect() afterwards.
bool pipeWakes(const SignalEvents& events) {
  pollfd p{events.fd(), POLLIN, 0};
  return ::poll(&p, 1, 1000) == 1;
}

TEST(PlatformSignals, EachSignalIsReportedOnce) {
  SignalEvents events;
  ::raise(SIGWINCH);
  ::raise(SIGHUP);
  // Both signals are raised before the pipe is looked at, so one wake-up has to lead to a
  // collect() that holds both.
  ASSERT_TRUE(pipeWakes(events));
  const auto first = events.collect();
  EXPECT_EQ(first.termination, SIGHUP);
  EXPECT_TRUE(first.resized);
  const auto second = events.collect();
  EXPECT_EQ(second.termination, 0);
  EXPECT_FALSE(second.resized);
  // A zero timeout asks for the state of this moment. A byte left behind would end the next wait
  // although nothing new had happened.
  pollfd p{events.fd(), POLLIN, 0};
  EXPECT_EQ(::poll(&p, 1, 0), 0) << "the pipe is drained";
}

TEST(PlatformSignals, BlockedSignalsAreUnblocked) {
  sigset_t term;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  // With SIGTERM blocked, the raise below would only stay pending. It can reach the pipe because
  // constructing SignalEvents unblocks it.
  ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &term, nullptr), 0);
  SignalEvents events;
  ::raise(SIGTERM);
  ASSERT_TRUE(pipeWakes(events));
  EXPECT_EQ(events.collect().termination, SIGTERM);
}

TEST(PlatformSignals, HangUpIgnoredAtStartStaysIgnored) {
  struct sigaction ignore {
  }, before{};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGHUP, &ignore, &before), 0);
  {
    // An ignored SIGHUP is discarded by the kernel. Had the constructor installed its handler,
    // collect() would return SIGHUP here instead of 0.
    SignalEvents events;
    ::raise(SIGHUP);
    EXPECT_EQ(events.collect().termination, 0);
  }
  // One call does two things: it puts back the disposition from before the test and reads the one
  // that was in force after SignalEvents was destroyed.
  struct sigaction after {};
  ::sigaction(SIGHUP, &before, &after);
  EXPECT_EQ(after.sa_handler, SIG_IGN) << "the earlier disposition is back";
}

TEST(PlatformSignals, EarlierHandlersComeBack) {
  struct sigaction before {};
  ::sigaction(SIGTERM, nullptr, &before);
  { SignalEvents events; }
  // The object above lived for one statement, so this reads what its destructor left behind.
  struct sigaction after {};
  ::sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace quorvan
