// Frame time, driven by the engine loop: fixed in tests, real (capped) in a window.
#pragma once

namespace tv {

struct Time {
  static float deltaTime;            // seconds of the current frame, times timeScale
  static float unscaledDeltaTime;    // seconds of the current frame
  // 1 normally; 0 stands game time still (a paused level): timers, animations
  // and pulses stop while input, audio and engine time go on.
  static float timeScale;
  static float time;                 // engine seconds since start
  // The same clock summed in double: stays exact to far below a frame over
  // hours, where the float one drifts (audio ends are decided on it).
  static double timeAsDouble;
  static float realtimeSinceStartup; // wall seconds since start (fixed step: engine time)
  static long frameCount;            // frames completed before the current one

  // Back to the start of a run: every clock at 0, time running at scale 1.
  static void Reset();
};

struct Application {
  static int targetFrameRate;  // -1: the backend's default
};

}  // namespace tv
