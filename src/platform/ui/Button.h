// A pressable element: when interactable, a tap on it (pointer down and up on
// the same button, nothing with raycastTarget above it) runs its onClick
// listeners in the order they were added. While held or not interactable its
// graphic is tinted, as the scenes expect of a standard button.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tv {

class GameObject;

class Button : public Component {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  // Interactable, enabled and on an active object.
  bool IsInteractable() const;

  std::vector<std::function<void()>> onClick;
  // A listener that sends `handlerName` (with `arg`) to `target`'s components,
  // as a binding made in a scene file would. The handlers are looked up on
  // the first click and kept; a name nobody handles is logged once.
  void BindClick(GameObject* target, std::string handlerName, int arg = 0);

  // Runs the listeners (what a click does).
  void Press();

  // Tint multiplied into the object's graphic colour.
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
  bool colorTint = true;
  Color CurrentTint() const;

  void OnDisable() override;

 private:
  bool interactable_ = true;
};

}  // namespace tv
