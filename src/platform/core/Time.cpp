/*
 * Defines the shared clocks and the target frame rate. A reset rewinds the clocks and the scale
 * but leaves the frame rate setting alone.
 */
#include "platform/core/Time.h"

namespace tv {

float Time::deltaTime = 0.0f;
float Time::unscaledDeltaTime = 0.0f;
float Time::timeScale = 1.0f;
float Time::time = 0.0f;
double Time::timeAsDouble = 0.0;
float Time::realtimeSinceStartup = 0.0f;
long Time::frameCount = 0;
int Application::targetFrameRate = -1;

void Time::Reset() {
  deltaTime = 0;
  unscaledDeltaTime = 0;
  timeScale = 1;
  time = 0;
  timeAsDouble = 0;
  realtimeSinceStartup = 0;
  frameCount = 0;
}

}  // namespace tv
