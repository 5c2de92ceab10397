// The outer loop around Engine::Step: frame time, the frame count, waiting for
// a scene, screenshots, quitting and signals. One frame is a callable step, so
// that a host with its own frame callback can drive it; Run blocks on top.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class Backend;
class Engine;
class ScreenshotSchedule;

struct RunOptions {
  // Fixed steps of 1/Application::targetFrameRate (tests, headless runs);
  // otherwise real frame time, capped so that a stall never jumps far ahead.
  bool fixedStep = true;
  long frames = -1;            // frames to run (counted from untilScene's load); -1: until quit
  std::string untilScene;      // wait for this scene; without frames, stop once it has loaded
  double timeoutSeconds = 120; // wall time allowed for untilScene to load
  std::string screenshotDir;   // <dir>/frame_<N>.png, N counted as frames are
  std::vector<long> screenshotFrames;  // empty: the last frame, when frames is given
  // While this says so (and while waiting for untilScene), a fixed-step run
  // leaves the processor to other threads between frames: a download, say.
  std::function<bool()> yieldWhile;
  // Seconds of wall time since an arbitrary start; steady_clock when unset.
  std::function<double()> wallClock;
};

class Runner {
 public:
  // Exit codes of a run that does not end normally (a stop by signal N is 128+N).
  static constexpr int kScreenshotFailed = 1;
  static constexpr int kTimedOut = 3;

  using Hook = std::function<void(Runner&)>;

  Runner(Engine& engine, Backend& backend, RunOptions options);
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // Once per process, before SDL starts: SIGINT and SIGTERM end the run at the
  // next frame boundary (SDL's own handlers are kept out, headless never reads
  // its events), and SIGXFSZ is ignored so that a write over the file-size
  // limit fails through the error path instead of killing the game.
  static void InstallSignalHandlers();

  // One frame: hooks before, Engine::Step, screenshot, hooks after, then the
  // checks that end the run. Returns false once the run is over (and does
  // nothing when called again).
  bool Frame();
  // Frames until the run is over; returns exitCode().
  int Run();

  // Called around every Engine::Step, in the order added; a hook may look at
  // the scene, press buttons, or Stop the run.
  void BeforeStep(Hook hook);
  void AfterStep(Hook hook);

  // Ends the run: from a before-hook this frame is not stepped, otherwise the
  // run ends after it. The first stop wins.
  void Stop(int exitCode, std::string message = {});

  bool done() const { return done_; }
  int exitCode() const { return exitCode_; }
  // Why the run ended, when it did not end normally ("" otherwise).
  const std::string& message() const { return message_; }
  // The number of the frame being run (counted from the frame after
  // untilScene's load; -1 while still waiting); after the run, frames run.
  long frame() const { return frame_; }
  Engine& engine() { return engine_; }
  Backend& backend() { return backend_; }

 private:
  double Now() const;
  float NextDeltaTime();
  void CheckEnd();

  Engine& engine_;
  Backend& backend_;
  RunOptions options_;
  std::vector<Hook> before_, after_;
  std::unique_ptr<ScreenshotSchedule> shots_;
  int loadedHandle_ = 0;
  bool waiting_ = false;
  long frame_ = -1;
  double started_ = 0;
  double lastFrameAt_ = 0;
  bool done_ = false;
  int exitCode_ = 0;
  std::string message_;
};

}  // namespace tv
