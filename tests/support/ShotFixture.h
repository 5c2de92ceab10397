// A level fixture that reads what the screen shows: each capture is kept as
// a PNG in <build>/shots/access/ for a look and read back as RGBA pixels.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>

#include "support/PlayFixture.h"
#include "support/PixelTools.h"

namespace tv::test {

class ShotFixture : public PlayFixture {
 protected:
  void TearDown() override {
    if (shot_) SDL_FreeSurface(shot_);
    shot_ = nullptr;
    PlayFixture::TearDown();
  }
  void Capture(const std::string& file) {
    if (shot_) SDL_FreeSurface(shot_);
    shot_ = nullptr;
    const std::string dir = std::string(TOLVANE_BINARY_DIR) + "/shots/access";
    std::filesystem::create_directories(dir);
    const std::string png = dir + "/" + file + ".png";
    ASSERT_TRUE(backend->SaveScreenshot(png));
    shot_ = testing::LoadRgba(png);
    ASSERT_NE(shot_, nullptr);
  }
  // The pixel under a canvas point in the last capture.
  SDL_Color Pixel(Vector2 canvasPoint) const {
    Vector2 w = backend->CanvasToWindow(canvasPoint);
    return testing::PixelAt(shot_, static_cast<int>(w.x), static_cast<int>(w.y));
  }

  SDL_Surface* shot_ = nullptr;
};

}  // namespace tv::test
