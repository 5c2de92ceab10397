// Player input for the frame: pointer in canvas units, keys pressed this
// frame, and text for the focused InputField. Backends queue raw events; the
// queue is handled in the frame's input phase, where a click reaches the
// topmost button under the pointer. Tests queue the same events (InjectClick).
#pragma once

#include <SDL_keycode.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace tv {

class Button;
class InputField;
class Component;

class Input {
 public:
  // Pointer (mouse button 0 or the first finger), canvas units.
  static Vector2 mousePosition();
  static bool GetMouseButtonDown(int button);  // pressed this frame
  static bool GetMouseButton(int button);      // held
  static bool GetMouseButtonUp(int button);    // released this frame
  static bool GetKeyDown(SDL_Keycode key);     // pressed this frame
  static bool GetKey(SDL_Keycode key);         // held
  static const std::vector<SDL_Keycode>& keysDownThisFrame();

  // Queue events; they take effect in the next input phase, in order.
  static void QueuePointerDown(Vector2 canvasPoint);
  static void QueuePointerUp(Vector2 canvasPoint);
  static void QueuePointerMove(Vector2 canvasPoint);
  static void QueueKeyDown(SDL_Keycode key);
  static void QueueKeyUp(SDL_Keycode key);
  static void QueueText(std::string utf8);         // committed text
  static void QueueComposition(std::string utf8);  // IME text being composed ("" ends it)

  // A tap as a player makes it: pointer down and up at the same point.
  static void InjectClick(float x, float y);

  // Called by the backend's input phase: forget last frame's edges, then
  // handle the queue (after the backend has queued its platform events).
  static void BeginFrame();
  static void ProcessEvents();
  // Forgets all state (a backend attaching to a new engine).
  static void Reset();

  // The InputField receiving text, if any.
  static InputField* focused();
  static void SetFocus(InputField* field);
  // A selectable going away must not be remembered as pressed or focused.
  static void Forget(const Component* c);
  // The button currently held down by the pointer, if any.
  static const Button* pressedButton();

  // Keys the player chose: a key pressed reads as the key it maps to
  // (SDLK_UNKNOWN: as no key), except while a text field takes the typing.
  static void SetKeyMap(std::vector<std::pair<SDL_Keycode, SDL_Keycode>> map);
  // The next key pressed goes to `take` alone, as pressed (choosing a key).
  static void CaptureNextKey(std::function<void(SDL_Keycode)> take);
  static bool capturingKey();
};

}  // namespace tv
