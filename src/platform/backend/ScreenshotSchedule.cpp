// ScreenshotSchedule: frame list and file names (<dir>/frame_<N>.png).
#include "platform/backend/ScreenshotSchedule.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Log.h"

namespace tv {

// Settles the frame list and makes the directory once, so that PathFor is only a lookup.
ScreenshotSchedule::ScreenshotSchedule(const BackendOptions& options)
    : dir_(options.screenshotDir), frames_(options.screenshotFrames) {
  if (dir_.empty()) {
    // With the list empty, PathFor returns "" for every frame.
    frames_.clear();
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  // An existing directory is no error. After a failure the frames stay listed, so PathFor still
  // returns paths.
  if (ec) Log::Error("Screenshot: cannot create " + dir_ + ": " + ec.message());
}

std::string ScreenshotSchedule::PathFor(long frame) const {
  if (std::find(frames_.begin(), frames_.end(), frame) == frames_.end()) return {};
  return (std::filesystem::path(dir_) / ("frame_" + std::to_string(frame) + ".png")).string();
}

}  // namespace tv
