// Frame-phase systems that add or remove systems while they run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace tv {
namespace {

TEST(EngineSystems, SystemAddingSystemsWhileRunningKeepsItsOwnState) {
  Engine e;
  std::vector<std::string> seen;
  // The capture lives in the function object: if adding systems moved or
  // freed it mid-call, the read after the additions would see garbage.
  std::string label(64, 'x');
  e.AddSystem(FramePhase::Animators, [&e, &seen, label] {
    for (int i = 0; i < 64; ++i) e.AddSystem(FramePhase::Render, [] {});
    seen.push_back(label);
  });
  e.Step(1.0f / 60);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], std::string(64, 'x'));
}

TEST(EngineSystems, SystemRemovingItselfWhileRunningStopsAfterThatRun) {
  Engine e;
  int runs = 0, others = 0;
  int handle = 0;
  std::string label(64, 'y');
  handle = e.AddSystem(FramePhase::Input, [&, label] {
    e.RemoveSystem(handle);
    ++runs;
    EXPECT_EQ(label, std::string(64, 'y'));
  });
  e.AddSystem(FramePhase::Input, [&] { ++others; });
  e.Run(3);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(others, 3);
}

}  // namespace
}  // namespace tv
