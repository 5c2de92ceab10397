// The diagnostics overlay: the log console and the frame rate on a canvas of
// their own, kept across scene loads and drawn over every scene; F3 shows and
// hides it. Off unless asked for.
#pragma once

#include <string_view>

#include "platform/core/Component.h"

namespace tv {

class GameObject;

class DiagnosticsOverlay : public Component {
 public:
  static constexpr std::string_view kObjectName = "DiagnosticsOverlay";
  // Above any scene canvas, which keeps the default order 0.
  static constexpr int kSortingOrder = 100;

  GameObject* fpsObject = nullptr;  // the frame-rate text, counting only while shown

  bool visible() const { return visible_; }
  // Hidden, the console still collects messages (so F3 shows what led up to
  // it) but nothing of the overlay is drawn, and the frame rate is not counted.
  void SetVisible(bool value);

  void Update() override;

 private:
  bool visible_ = true;
};

// Creates the overlay once, kept across scene loads, shown or hidden; a later
// call only shows or hides it. Call it with an engine current, outside a
// scene build (after the engine starts, or between frames).
void AttachDiagnosticsOverlay(bool visible = false);

}  // namespace tv
