// FpsDisplay: the half-second refresh on Time::realtimeSinceStartup.
#include "diagnostics/FpsDisplay.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace tv {
void FpsDisplay::OnEnable() {
  // Switched on again after a pause: count afresh, or the first value would
  // average in the time it was off. The first start keeps prevTime at 0.
  if (!started()) return;
  frameCount = 0;
  prevTime = Time::realtimeSinceStartup;
}

void FpsDisplay::Start() {
  frameCount = 0;
  prevTime = 0;
  _text = gameObject()->GetComponent<Text>();
  if (!_text) {
    Log::Error("FpsDisplay: no text component found.");
    SetEnabled(false);
  }
}

void FpsDisplay::Update() {
  ++frameCount;
  const float passed = Time::realtimeSinceStartup - prevTime;
  if (passed >= 0.5f && _text) {
    fps = static_cast<float>(frameCount) / passed;
    _text->SetText(ShortestText(fps));
    frameCount = 0;
    prevTime = Time::realtimeSinceStartup;
  }
}

}  // namespace tv
