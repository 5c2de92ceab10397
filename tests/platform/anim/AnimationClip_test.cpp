// Clip data: keyframe sampling, paths, event order and the house motions.
#include "platform/anim/AnimationClip.h"

#include <gtest/gtest.h>

#include "platform/anim/Motions.h"

namespace tv {
namespace {

// A failed Sample is recorded but does not stop the test; the caller then gets the zero the buffer
// started with. The fade checks below pass component 3 to read the alpha slot.
float At(const AnimationTrack& t, float time, size_t component = 0) {
  std::array<float, 4> v{};
  EXPECT_TRUE(t.Sample(time, v));
  return v[component];
}

TEST(AnimationTrack, SamplesSegmentsWithTheirEasingAndHoldsOutside) {
  // Each key's easing shapes the segment that starts at it: OutQuad belongs to 0.5..1, while Step
  // on the last key has no segment to act on. At 0.75 that first segment is half done, OutQuad
  // gives 0.75, and 0 to 100 becomes 75.
  AnimationTrack t("", TrackProperty::Rotation);
  // Added out of order on purpose.
  t.Key(1.0f, 100.0f).Key(0.5f, 0.0f, Ease::OutQuad).Key(2.0f, 50.0f, Ease::Step);
  EXPECT_FLOAT_EQ(At(t, 0.0f), 0.0f);    // before the first key
  EXPECT_FLOAT_EQ(At(t, 0.75f), 75.0f);  // OutQuad at half of 0.5..1
  EXPECT_FLOAT_EQ(At(t, 1.5f), 75.0f);   // linear 100 -> 50
  EXPECT_FLOAT_EQ(At(t, 9.0f), 50.0f);   // after the last key
  // The new easing replaces the old one along with the value. The segment 1..2 now steps, so 1.9
  // still reads 0 and the jump to 50 comes exactly at 2.
  t.Key(1.0f, 0.0f, Ease::Step);         // same time: replaces
  EXPECT_EQ(t.keys().size(), 3u);
  EXPECT_FLOAT_EQ(At(t, 1.9f), 0.0f);
  EXPECT_FLOAT_EQ(At(t, 2.0f), 50.0f);
}

TEST(AnimationTrack, ActiveTrackAlwaysSteps) {
  AnimationTrack t("", TrackProperty::Active);
  t.Key(0, 0.0f).Key(1, 1.0f);  // linear asked, stepped anyway
  EXPECT_FLOAT_EQ(At(t, 0.99f), 0.0f);
  EXPECT_FLOAT_EQ(At(t, 1.0f), 1.0f);
}

TEST(AnimationTrack, EmptyTrackHasNoValueAndPathsSplitIntoNames) {
  AnimationTrack empty("/Panel//Title/", TrackProperty::Alpha);
  std::array<float, 4> v{};
  EXPECT_FALSE(empty.Sample(0, v));
  EXPECT_EQ(empty.pathNames(), (std::vector<std::string>{"Panel", "Title"}));
  EXPECT_TRUE(AnimationTrack("", TrackProperty::Alpha).pathNames().empty());
}

TEST(AnimationClip, EventsKeepTimeOrderAndClampToTheClip) {
  AnimationClip clip("c", 1.0f);
  // Events at equal times keep the order they were added in. "last" takes 1.0 first; "late" is
  // clamped from 5 to the same 1.0 and so sorts behind it, just as "b" stays ahead of "c".
  clip.AddEndEvent("last");
  clip.AddEvent(0.5f, "b");
  clip.AddEvent(0.5f, "c", 7);
  clip.AddEvent(-1.0f, "a");
  clip.AddEvent(5.0f, "late");
  std::vector<std::string> names;
  for (const auto& e : clip.events()) names.push_back(e.function);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "last", "late"}));
  EXPECT_FLOAT_EQ(clip.events()[0].time, 0.0f);
  EXPECT_FLOAT_EQ(clip.events()[4].time, 1.0f);
  EXPECT_EQ(clip.events()[2].intParameter, 7);
  EXPECT_FLOAT_EQ(AnimationClip("neg", -2).length(), 0.0f);
}

TEST(Motions, HouseMotionsHaveTheirLengthsAndEndPoints) {
  AnimationClip appear = motions::Appear();
  EXPECT_FLOAT_EQ(appear.length(), 0.25f);
  const AnimationTrack& scale = appear.tracks()[0];
  EXPECT_FLOAT_EQ(At(scale, 0), 0.6f);
  EXPECT_FLOAT_EQ(At(scale, 0.25f), 1.0f);
  EXPECT_GT(At(scale, 0.16f), 1.0f);  // the overshoot
  EXPECT_FLOAT_EQ(At(appear.tracks()[1], 0, 3), 0.0f);
  EXPECT_FLOAT_EQ(At(appear.tracks()[1], 0.25f, 3), 1.0f);

  AnimationClip leave = motions::Leave("l", "Panel");
  EXPECT_FLOAT_EQ(leave.length(), 0.2f);
  EXPECT_EQ(leave.tracks()[0].path(), "Panel");
  EXPECT_FLOAT_EQ(At(leave.tracks()[0], 0.1f), 0.9f);  // InQuad: a quarter of the way
  EXPECT_FLOAT_EQ(At(leave.tracks()[1], 0.2f, 3), 0.0f);

  AnimationClip pulse = motions::PressPulse();
  EXPECT_FLOAT_EQ(pulse.length(), 0.1f);
  EXPECT_FLOAT_EQ(At(pulse.tracks()[0], 0.05f), 0.9f);
  EXPECT_FLOAT_EQ(At(pulse.tracks()[0], 0.1f), 1.0f);

  AnimationClip fade = motions::FadeToBlack();
  EXPECT_FLOAT_EQ(fade.length(), 0.35f);
  EXPECT_FLOAT_EQ(At(fade.tracks()[0], 0, 3), 0.0f);
  EXPECT_FLOAT_EQ(At(fade.tracks()[0], 0.35f, 3), 1.0f);
  // An opaque end alone would also pass for a fade to white, so the red component is checked as
  // well.
  EXPECT_FLOAT_EQ(At(fade.tracks()[0], 0.35f, 0), 0.0f);
}

}  // namespace
}  // namespace tv
