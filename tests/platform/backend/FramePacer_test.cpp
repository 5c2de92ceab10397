// The frame loop's wait, which a worker can end early (FrameWake).
#include "platform/backend/FramePacer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tv {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kLong = std::chrono::seconds(30);  // never waited out when the wake works

TEST(FramePacer, AWakeEndsOneWaitAndTheNextFrameCountsFromThen) {
  FrameWake::SleepUntil(Clock::now());  // no wake left over from an earlier test
  FramePacer pacer;
  pacer.Restart();
  const Clock::time_point started = pacer.lastTick();

  FrameWake::Wake();  // before the wait, as a fetch ending during a frame does
  pacer.Wait(kLong);
  EXPECT_LT(pacer.lastTick() - started, kLong) << "the wait was not ended";
  EXPECT_GE(pacer.lastTick(), started);

  // One wake ends one wait only.
  EXPECT_FALSE(FrameWake::SleepUntil(Clock::now()));
}

}  // namespace
}  // namespace tv
