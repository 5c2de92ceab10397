// Lets another thread end the frame loop's wait for its next frame when it
// has just brought in what that frame takes (the last bundle of a download):
// the frame then comes at once rather than up to a whole frame later.
#pragma once

#include <chrono>

namespace tv {

struct FrameWake {
  // From any thread. A wake while the loop is not waiting ends its next wait.
  static void Wake();
  // Sleeps until `due`, or less if woken; true when woken.
  static bool SleepUntil(std::chrono::steady_clock::time_point due);
};

}  // namespace tv
