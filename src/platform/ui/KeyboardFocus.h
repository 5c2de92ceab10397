// Keyboard play on any screen: Tab / Shift+Tab walk the controls a player
// could tap now in reading order, the arrows move to the nearest control in
// their direction, Enter or Space press the focused button. A ring (drawn by
// FocusRing, over every scene) shows where the focus is. The focus appears
// only once a navigation key is used and goes when the pointer is used, so
// pointer play looks as it always did.
#pragma once

#include <SDL_keycode.h>

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tv {

class Image;

class KeyboardFocus {
 public:
  // Handles a navigation or press key; true when the key was used up here
  // and must not reach the screen. `typing`: a text field has the keys, so
  // only Tab leaves it.
  static bool HandleKey(SDL_Keycode key, bool typing);

  // The focused Button or InputField, or nullptr.
  static Component* focused();
  static void Focus(Component* target);
  // Pointer use: no ring until a navigation key again.
  static void Clear();
  // A control going away is never kept as focused.
  static void Forget(const Component* c);
  // Whether the keys have been used to move the focus since the pointer was.
  static bool active();

  // The controls a player could tap now: interactable, on an active object,
  // on the canvas, and topmost at their centre (not under a dialog), in
  // reading order (rows top to bottom, left to right).
  static std::vector<Component*> Reachable();
  static bool IsReachable(const Component* c);
  static Vector2 CentreOf(const Component& c);
};

// The ring round the focused control, on its own canvas over everything.
class FocusRing : public Component {
 public:
  static constexpr int kSortingOrder = 90;  // under the log console
  static constexpr const char* kObjectName = "FocusRing";

  std::vector<Image*> bars;  // outer four, then inner four

  void Update() override;

 private:
  void Place(float left, float bottom, float right, float top);
  bool shown_ = false;
  float last_[4] = {0, 0, 0, 0};
};

// Creates the ring's object once, kept across scene loads.
void AttachFocusRing();

}  // namespace tv
