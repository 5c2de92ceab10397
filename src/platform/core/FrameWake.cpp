/*
 * A mutex-guarded flag remembers a wake that comes before the wait, and each sleep clears it on
 * return, so several early wakes end only one sleep.
 */
#include "platform/core/FrameWake.h"

#include <condition_variable>
#include <mutex>

namespace tv {
namespace {

std::mutex gMutex;
std::condition_variable gWake;
bool gWoken = false;

}  // namespace

void FrameWake::Wake() {
  {
    std::lock_guard<std::mutex> lock(gMutex);
    gWoken = true;
  }
  gWake.notify_all();
}

bool FrameWake::SleepUntil(std::chrono::steady_clock::time_point due) {
  std::unique_lock<std::mutex> lock(gMutex);
  const bool woken = gWake.wait_until(lock, due, [] { return gWoken; });
  gWoken = false;
  return woken;
}

}  // namespace tv
