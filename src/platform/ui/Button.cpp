// Button: listeners, name bindings resolved once, and the tint state.
#include "platform/ui/Button.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Input.h"

namespace tv {

void Button::SetInteractable(bool value) {
  // Setting the value it already has returns here, so the canvas is not marked dirty for nothing.
  if (interactable_ == value) return;
  interactable_ = value;
  if (!value) Input::Forget(this);
  Engine::MarkCanvasDirty();
}

bool Button::IsInteractable() const { return interactable_ && isActiveAndEnabled(); }

void Button::BindClick(GameObject* target, std::string handlerName, int arg) {
  struct Binding {
    GameObject* target;
    std::string name;
    int arg;
    bool resolved = false;
    std::vector<const Component::Handler*> handlers;
  };
  // Press runs a copy of onClick, and copying the closure copies only this pointer. Held by value,
  // the lookup result would be lost with the copy, and every click would search and log again.
  auto b = std::make_shared<Binding>(Binding{target, std::move(handlerName), arg, false, {}});
  onClick.push_back([b] {
    if (!b->resolved) {
      // Set before the search, so a failed lookup is final too: later clicks find an empty list
      // and do nothing.
      b->resolved = true;
      if (b->target) {
        for (const auto& c : b->target->components()) {
          if (const auto* h = c->FindHandler(b->name)) b->handlers.push_back(h);
        }
      }
      if (b->handlers.empty()) {
        Log::Error("Button: no handler " + b->name + " on " + (b->target ? b->target->name() : "(none)"));
      }
    }
    for (const auto* h : b->handlers) (*h)(b->arg);
  });
}

void Button::Press() {
  // A listener may add listeners or destroy this button's object (destroys
  // are deferred), so walk a copy.
  auto listeners = onClick;
  for (auto& fn : listeners) {
    // Calling an empty std::function would throw, so empty entries are skipped.
    if (fn) fn();
  }
}

Color Button::CurrentTint() const {
  if (!colorTint) return Color::White();
  // Tested before the press, so a button that is off never shows pressedColor.
  if (!interactable_) return disabledColor;
  if (Input::pressedButton() == this) return pressedColor;
  return Color::White();
}

void Button::OnDisable() { Input::Forget(this); }

}  // namespace tv
