// Which frames to capture and where: shared by both backends.
#pragma once

#include <string>

#include "platform/backend/Backend.h"

namespace tv {

class ScreenshotSchedule {
 public:
  explicit ScreenshotSchedule(const BackendOptions& options);
  // The PNG path due at `frame`, or "" when none is.
  std::string PathFor(long frame) const;

 private:
  std::string dir_;
  std::vector<long> frames_;
};

}  // namespace tv
