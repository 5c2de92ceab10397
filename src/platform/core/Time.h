// Frame time, driven by the engine loop: fixed in tests, real (capped) in a window.
#pragma once

namespace tv {

struct Time {
  static float deltaTime;            // seconds of the current frame
  static float time;                 // engine seconds since start
  static float realtimeSinceStartup; // wall seconds since start (fixed step: engine time)
  static long frameCount;            // frames completed before the current one
};

struct Application {
  static int targetFrameRate;  // -1: the backend's default
};

}  // namespace tv
