// The engine clock over a long run: summed without drift, in double and float.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace tv {
namespace {

TEST(Time, AnHourOfFramesIsAnHour) {
  Engine engine;
  for (int i = 0; i < 60 * 60 * 60; ++i) engine.Step(1.0f / 60);
  // 1/60 as a float is 0.016666668, so an hour of frames is 3600.0003 s.
  EXPECT_NEAR(Time::timeAsDouble, 216000.0 * (1.0f / 60), 1e-6);
  EXPECT_NEAR(Time::time, 3600.0f, 1e-3f);
}

}  // namespace
}  // namespace tv
