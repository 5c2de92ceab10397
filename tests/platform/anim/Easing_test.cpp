// Easing curves at known points.
#include "platform/anim/Easing.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(Easing, CurvesAtKnownPoints) {
  struct Case {
    Ease ease;
    float u, expected;
  } cases[] = {
      {Ease::Linear, 0.25f, 0.25f},    {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},    {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},  {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InOutCubic, 0.75f, 0.9375f}, {Ease::Step, 0.99f, 0.0f},
      {Ease::OutBack, 0.5f, 1.0876975f},
  };
  // Two cases worked through: InOutQuad at 0.25 is 2 * 0.25² = 0.125, and InOutCubic at 0.25 is 4
  // * 0.25³ = 0.0625. OutBack at 0.5 is already above 1.
  for (const Case& c : cases) {
    EXPECT_NEAR(Evaluate(c.ease, c.u), c.expected, 1e-5f) << static_cast<int>(c.ease) << " at " << c.u;
  }
}

TEST(Easing, EveryCurveRunsFromZeroToOneAndClampsOutside) {
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,
                 Ease::OutCubic, Ease::InOutCubic, Ease::OutBack, Ease::Step}) {
    EXPECT_NEAR(Evaluate(e, 0), 0, 1e-6f) << static_cast<int>(e);
    EXPECT_NEAR(Evaluate(e, 1), 1, 1e-6f) << static_cast<int>(e);
    // Exact equality is meant here: input outside 0..1 must give the end value itself, not a point
    // further along the curve.
    EXPECT_EQ(Evaluate(e, -3), Evaluate(e, 0));
    EXPECT_EQ(Evaluate(e, 7), Evaluate(e, 1));
  }
}

TEST(Easing, OutBackOvershootsSlightly) {
  float peak = 0;
  // Steps of a hundredth are fine enough to come close to the top, which lies near u = 0.58 at
  // about 1.1, in the middle of the allowed band.
  for (int i = 0; i <= 100; ++i) peak = std::max(peak, Evaluate(Ease::OutBack, i / 100.0f));
  EXPECT_GT(peak, 1.05f);
  EXPECT_LT(peak, 1.15f);
}

}  // namespace
}  // namespace tv
