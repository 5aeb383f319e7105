// While the hold is on, everything the radio sends is read and dropped.
#include <gtest/gtest.h>

#include "context/context.hpp"
#include "display/main_display.hpp"
#include "link/receive_handler.hpp"
#include "support/fake_platform.hpp"
#include "support/radio_texts.hpp"

namespace quorvan::testing {
namespace {

class ReceiveHold : public ::testing::Test {
 protected:
  ReceiveHold() : ctx(platform) {
    platform.serial().open(1);
    ctx.installRadioDataHandler(onRadioData);
    ctx.screen().setColours(0, 0);
    ctx.screen().clear();
    drawMainDisplay(ctx.screen(), "10   HZ");
  }
  // Puts the text at the fake port and lets the context read it, so the characters go through the
  // handler installed in the constructor.
  void radioSends(std::string_view text) {
    platform.radioSends(text);
    ctx.serviceRadio();
  }
  // Must stay declared before ctx: members are built in declaration order, and ctx is built from
  // platform.
  FakePlatform platform;
  Context ctx;
};

TEST_F(ReceiveHold, DropsWhatArrivesAndKeepsThePartialAnswer) {
  // The text ends inside a pitch answer, which leaves "PT0" waiting in rxBuffer when the hold
  // begins.
  radioSends(ifAnswer({.hz = 3573000}) + ";PT0");
  ctx.state().receiveHold = true;
  const Screen before = ctx.screen();
  radioSends(ifAnswer({.hz = 7050000}) + ";FL007009;");
  EXPECT_EQ(platform.unreadRadioCharacters(), 0u) << "read from the port, then dropped";
  EXPECT_EQ(ctx.state().reception.reports.status->hertz, 3573000);
  EXPECT_EQ(ctx.state().reception.reports.filters, std::nullopt);
  EXPECT_EQ(ctx.screen(), before);
  EXPECT_EQ(ctx.state().reception.rxBuffer, "PT0");

  ctx.state().receiveHold = false;
  // The "6;" joins the "PT0" kept through the hold and completes PT06, hence a pitch of 6.
  radioSends("6;" + ifAnswer({.hz = 7050000}) + ";");
  EXPECT_EQ(ctx.state().reception.reports.pitch, PitchReport{6});
  EXPECT_EQ(ctx.screen().rowText(4, 48, 10), "  7.050.00");
}

}  // namespace
}  // namespace quorvan::testing
