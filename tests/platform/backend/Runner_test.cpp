// The runner on the headless backend: frame counts, waiting for a scene,
// screenshot numbering, hooks that stop the run, time-outs and frame time.
#include "platform/backend/Runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "support/DemoScene.h"
#include "support/EngineFixture.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

// Holds the two scenes the tests switch between. "Waiting" is empty and is loaded first, so a run
// that waits for "Shown" stays unstarted until a hook loads it. The hook from LoadShownAtStep
// captures this fixture and counts in its steps field, so a test that runs several runners must
// zero that field itself.
class RunnerTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    SceneManager::Register("Waiting", 0, [](Scene&) {});
    SceneManager::Register("Shown", 1, [](Scene&) { BuildDemoScene(); });
    SceneManager::LoadScene("Waiting");
  }
  // Asks for "Shown" from a hook on the `atStep`th step (1-based), as a
  // download finishing would.
  void LoadShownAtStep(Runner& runner, int atStep) {
    runner.BeforeStep([this, atStep](Runner&) {
      // Equality after the increment makes the load happen once: with atStep 3 the first two calls
      // only count and later ones pass it by.
      if (++steps == atStep) SceneManager::LoadScene("Shown");
    });
  }
  std::vector<std::string> Shots() const {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dataDir + "/shots")) names.push_back(e.path().filename().string());
    // A directory is listed in no set order, so the names are sorted to compare with a fixed list.
    // The order is textual: frame_10.png would come before frame_2.png.
    std::sort(names.begin(), names.end());
    return names;
  }
  int steps = 0;
};

TEST_F(RunnerTest, RunsTheFramesAskedForWithHooksAroundEachStep) {
  RunOptions options;
  options.frames = 4;
  Runner runner(*engine, *backend, options);
  std::vector<std::string> calls;
  // Each entry pairs the runner's frame with the engine's count before the step. The frame number
  // stays the same through both hooks and moves on only afterwards.
  runner.BeforeStep([&](Runner& r) { calls.push_back("before " + std::to_string(r.frame()) + " at " +
                                                     std::to_string(Time::frameCount)); });
  runner.AfterStep([&](Runner& r) { calls.push_back("after " + std::to_string(r.frame())); });
  EXPECT_EQ(runner.Run(), 0);
  EXPECT_EQ(Time::frameCount, 4);
  EXPECT_EQ(runner.frame(), 4);
  EXPECT_EQ(calls, (std::vector<std::string>{"before 0 at 0", "after 0", "before 1 at 1", "after 1",
                                             "before 2 at 2", "after 2", "before 3 at 3", "after 3"}));
  EXPECT_FLOAT_EQ(Time::deltaTime, 1.0f / 60);
  // Once over, a frame does nothing: a host driving frames one by one may call again.
  EXPECT_FALSE(runner.Frame());
  EXPECT_EQ(Time::frameCount, 4);
}

TEST_F(RunnerTest, ZeroFramesRunsNone) {
  RunOptions options;
  options.frames = 0;
  Runner runner(*engine, *backend, options);
  // A zero limit is met before anything runs, unlike -1, which sets no limit.
  EXPECT_TRUE(runner.done());
  EXPECT_EQ(runner.Run(), 0);
  EXPECT_EQ(Time::frameCount, 0);
}

TEST_F(RunnerTest, FramesAndScreenshotsCountFromTheAwaitedScenesLoad) {
  struct Case {
    long frames;
    std::vector<long> at;
    long steps;
    std::vector<std::string> shots;
  };
  // The scene loads during step 3, and counting starts after it: 2 frames give 3 + 2 = 5 steps, 3
  // give 6. With no frames listed, the one screenshot is of the last frame, 2 - 1 = 1.
  for (const Case& c : {Case{2, {}, 5, {"frame_1.png"}}, Case{3, {0, 2}, 6, {"frame_0.png", "frame_2.png"}},
                        // Without frames the run ends as soon as the scene has loaded.
                        Case{-1, {}, 3, {}}}) {
    SCOPED_TRACE(c.frames);
    // The restart brings Time::frameCount back to zero. The scenes are loaded again but not
    // registered again, so this relies on registrations outliving the engine.
    RestartEngine();
    SceneManager::LoadScene("Waiting");
    steps = 0;
    // The cases share one folder, so a frame_1.png left by the first would fail the second.
    fs::remove_all(dataDir + "/shots");
    fs::create_directories(dataDir + "/shots");
    RunOptions options;
    options.frames = c.frames;
    options.untilScene = "Shown";
    options.screenshotDir = dataDir + "/shots";
    options.screenshotFrames = c.at;
    Runner runner(*engine, *backend, options);
    LoadShownAtStep(runner, 3);
    std::vector<long> seen;
    runner.AfterStep([&](Runner& r) { seen.push_back(r.frame()); });
    EXPECT_EQ(runner.Run(), 0);
    EXPECT_EQ(Time::frameCount, c.steps);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Shown");
    EXPECT_EQ(seen.front(), -1);  // still waiting
    EXPECT_EQ(Shots(), c.shots);
    for (const std::string& shot : c.shots) EXPECT_GT(fs::file_size(dataDir + "/shots/" + shot), 1000u);
  }
}

TEST_F(RunnerTest, AHookStopsTheRunWithItsCodeAndMessage) {
  Runner runner(*engine, *backend, RunOptions{});  // no frame limit: only the hook ends it
  // Both hooks act on frame 2, the third step, so three frames are counted and the hook added
  // first decides the result.
  runner.AfterStep([](Runner& r) {
    if (r.frame() == 2) r.Stop(7, "the bot is stuck");
  });
  runner.AfterStep([](Runner& r) {
    if (r.frame() == 2) r.Stop(9, "a later stop loses");
  });
  EXPECT_EQ(runner.Run(), 7);
  EXPECT_EQ(runner.message(), "the bot is stuck");
  EXPECT_EQ(Time::frameCount, 3);

  // Stopped before the step: that frame does not run.
  RestartEngine();
  Runner before(*engine, *backend, RunOptions{});
  before.BeforeStep([](Runner& r) {
    if (r.frame() == 5) r.Stop(8);
  });
  // Frames 0 to 4 ran in full; the stop came before the step of frame 5.
  EXPECT_EQ(before.Run(), 8);
  EXPECT_EQ(Time::frameCount, 5);
  EXPECT_EQ(before.message(), "");
}

TEST_F(RunnerTest, AQuitFromTheGameEndsTheRunAfterThatFrame) {
  Runner runner(*engine, *backend, RunOptions{});
  runner.AfterStep([](Runner& r) {
    // The request comes after frame 1 has stepped, so frames 0 and 1 count, and the exit code is
    // that of a normal end.
    if (r.frame() == 1) r.engine().RequestQuit();
  });
  EXPECT_EQ(runner.Run(), 0);
  EXPECT_EQ(Time::frameCount, 2);
}

TEST_F(RunnerTest, ASceneThatNeverLoadsTimesOutOnTheWallClock) {
  // Starting at 100 shows that the limit applies to time elapsed, not to the clock's reading. Five
  // steps bring it to 105, the sixth still runs, and then the run gives up.
  double wall = 100;
  RunOptions options;
  options.frames = 10;
  options.untilScene = "Shown";
  options.timeoutSeconds = 5;
  options.wallClock = [&] { return wall; };
  Runner runner(*engine, *backend, options);
  runner.AfterStep([&](Runner&) { wall += 1; });
  EXPECT_EQ(runner.Run(), Runner::kTimedOut);
  EXPECT_EQ(runner.message(), "scene 'Shown' did not load within 5 s");
  EXPECT_EQ(Time::frameCount, 6);
  // The ten frames never began to count, as the scene they wait for did not load.
  EXPECT_EQ(runner.frame(), -1);
}

TEST_F(RunnerTest, RealFrameTimeIsCappedAtFourFrames) {
  double wall = 0;
  RunOptions options;
  options.fixedStep = false;
  options.wallClock = [&] { return wall; };
  Runner runner(*engine, *backend, options);
  std::vector<float> deltas;
  runner.AfterStep([&](Runner&) { deltas.push_back(Time::deltaTime); });
  // The 0.5 s frame is cut to 4/60, about 0.067 s. The next delta is a plain 0.020, so the time
  // cut off is not carried over, while the real-time total keeps it: 0.010 + 0.5 + 0.020 = 0.530.
  for (double elapsed : {0.010, 0.5, 0.020}) {
    wall += elapsed;
    ASSERT_TRUE(runner.Frame());
  }
  ASSERT_EQ(deltas.size(), 3u);
  EXPECT_NEAR(deltas[0], 0.010f, 1e-6);
  EXPECT_NEAR(deltas[1], 4.0f / 60, 1e-6);
  EXPECT_NEAR(deltas[2], 0.020f, 1e-6);
  EXPECT_NEAR(Time::realtimeSinceStartup, 0.530f, 1e-5);  // the wall clock, not engine time
}

TEST_F(RunnerTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
  // A plain file stands where a parent folder is needed, so the path cannot be created whatever
  // the user's permissions.
  std::string blocker = dataDir + "/not-a-folder";
  { std::ofstream(blocker) << "x"; }
  RunOptions options;
  options.frames = 2;
  options.screenshotDir = blocker + "/shots";
  Runner runner(*engine, *backend, options);
  EXPECT_EQ(runner.Run(), Runner::kScreenshotFailed);
  EXPECT_NE(runner.message().find("frame_1.png"), std::string::npos);
}

}  // namespace
}  // namespace tv
