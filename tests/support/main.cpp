// Test entry point: no display and no sound card, whatever the machine has.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/bundles/BundleFetch.h"

int main(int argc, char** argv) {
  // The last argument 0 keeps a value already set in the environment, so a caller can still choose
  // another driver.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  if (!std::getenv("XDG_RUNTIME_DIR")) {
    auto dir = std::filesystem::temp_directory_path() / "tolvane-tests-runtime";
    std::filesystem::create_directories(dir);
    // The XDG rules want this directory open to its owner alone.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  }
  ::testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  // Stopped here so that no fetch outlives main.
  tv::BundleFetch::StopAll();
  return status;
}
