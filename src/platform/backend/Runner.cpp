// Runner: the frame loop the executable, the tests and the player bot share.
#include "platform/backend/Runner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include "platform/backend/Backend.h"
#include "platform/backend/ScreenshotSchedule.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace tv {
namespace {

volatile std::sig_atomic_t g_stopSignal = 0;

void OnStopSignal(int signal) {
  // A second one means the player will not wait for the frame to end.
  if (g_stopSignal != 0) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  g_stopSignal = signal;
}

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void Runner::InstallSignalHandlers() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  std::signal(SIGXFSZ, SIG_IGN);
}

Runner::Runner(Engine& engine, Backend& backend, RunOptions options)
    : engine_(engine), backend_(backend), options_(std::move(options)) {
  if (!options_.wallClock) options_.wallClock = SteadySeconds;
  started_ = lastFrameAt_ = Now();
  if (!options_.fixedStep) engine_.SetRealClock([this] { return static_cast<float>(Now() - started_); });
  BackendOptions shots;
  shots.screenshotDir = options_.screenshotDir;
  shots.screenshotFrames = options_.screenshotFrames;
  if (shots.screenshotFrames.empty() && options_.frames > 0) shots.screenshotFrames.push_back(options_.frames - 1);
  shots_ = std::make_unique<ScreenshotSchedule>(shots);
  waiting_ = !options_.untilScene.empty();
  frame_ = waiting_ ? -1 : 0;
  if (waiting_) {
    loadedHandle_ = SceneManager::OnSceneLoaded([this](Scene& scene) {
      if (scene.name() == options_.untilScene) waiting_ = false;
    });
  }
  CheckEnd();
}

Runner::~Runner() {
  if (loadedHandle_) SceneManager::RemoveSceneLoaded(loadedHandle_);
  if (!options_.fixedStep) engine_.SetRealClock(nullptr);
}

double Runner::Now() const { return options_.wallClock(); }

void Runner::BeforeStep(Hook hook) { before_.push_back(std::move(hook)); }
void Runner::AfterStep(Hook hook) { after_.push_back(std::move(hook)); }

void Runner::Stop(int exitCode, std::string message) {
  if (done_) return;
  done_ = true;
  exitCode_ = exitCode;
  message_ = std::move(message);
}

float Runner::NextDeltaTime() {
  int rate = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
  float step = 1.0f / static_cast<float>(rate);
  if (options_.fixedStep) return step;
  double now = Now();
  double elapsed = now - lastFrameAt_;
  lastFrameAt_ = now;
  return std::clamp(static_cast<float>(elapsed), 0.0f, 4.0f * step);
}

bool Runner::Frame() {
  if (done_) return false;
  for (size_t i = 0; i < before_.size() && !done_; ++i) before_[i](*this);
  if (done_) return false;  // a hook stopped the run before this frame's step

  engine_.Step(NextDeltaTime());
  if (frame_ >= 0) {
    // A screenshot asked for and not written fails the run, rather than pass unseen.
    if (std::string path = shots_->PathFor(frame_); !path.empty() && !backend_.SaveScreenshot(path)) {
      Stop(kScreenshotFailed, "cannot write the screenshot " + path);
    }
  }
  for (size_t i = 0; i < after_.size() && !done_; ++i) after_[i](*this);

  // Frames count from the frame after the awaited scene's load.
  if (frame_ >= 0) {
    ++frame_;
  } else if (!waiting_) {
    frame_ = 0;
  }
  CheckEnd();
  if (done_) return false;
  backend_.WaitForNextFrame();
  // A fixed step never waits by itself: give the transfer thread the processor.
  if (options_.fixedStep && (waiting_ || (options_.yieldWhile && options_.yieldWhile()))) {
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return true;
}

void Runner::CheckEnd() {
  if (done_) return;
  if (int signal = g_stopSignal; signal != 0) {
    Stop(128 + signal, std::string("stopped by ") + (signal == SIGINT ? "SIGINT" : "SIGTERM"));
  } else if (engine_.quitRequested() || backend_.quitRequested()) {
    Stop(0);
  } else if (waiting_) {
    if (Now() - started_ > options_.timeoutSeconds) {
      Stop(kTimedOut, "scene '" + options_.untilScene + "' did not load within " +
                          std::to_string(static_cast<long>(options_.timeoutSeconds)) + " s");
    }
  } else if (options_.frames >= 0 ? frame_ >= options_.frames : !options_.untilScene.empty()) {
    Stop(0);  // the frames are run, or the awaited scene has loaded and no frames were asked for
  }
}

int Runner::Run() {
  while (Frame()) {
  }
  return exitCode_;
}

}  // namespace tv
