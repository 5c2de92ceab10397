// Frame pacing with a real sleep, for the window and for a headless run paced
// as a window is.
#pragma once

#include <chrono>

#include "platform/core/FrameWake.h"
#include "platform/core/Time.h"

namespace tv {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // One frame at Application::targetFrameRate (60 when unset).
  static Clock::duration Frame() {
    const int fps = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  }

  void Restart() { lastTick_ = Clock::now(); }
  Clock::time_point lastTick() const { return lastTick_; }

  // A frame given up (nothing went to the screen) needs no frame's wait:
  // the next one comes after a moment left to the workers, so frames that
  // wait for pictures, or for a scene's Start hooks, cost no frame time.
  void GaveUp() { gaveUp_ = true; }

  // Sleeps until a frame of `frame` after the last one, or less when woken
  // (FrameWake). A late or woken frame starts afresh rather than rush to
  // catch up.
  void Wait(Clock::duration frame) {
    if (gaveUp_) {
      gaveUp_ = false;
      FrameWake::SleepUntil(Clock::now() + std::chrono::milliseconds(1));
      return;
    }
    const Clock::time_point now = Clock::now(), due = lastTick_ + frame;
    if (now < due) {
      // The kernel wakes us within a fraction of a millisecond, and an idle
      // screen costs what a bare event loop costs.
      lastTick_ = FrameWake::SleepUntil(due) ? Clock::now() : due;
    } else {
      lastTick_ = now;
    }
  }

 private:
  Clock::time_point lastTick_ = Clock::now();
  bool gaveUp_ = false;
};

}  // namespace tv
