// The input queue and pointer dispatch to buttons and input fields.
#include "platform/ui/Input.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/KeyboardFocus.h"

namespace tv {
namespace {
enum class Kind { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Text, Composition };
// Pointer kinds fill `point`, key kinds `key`, and Text and Composition `text`; the rest stay at
// their defaults.
struct Event {
  Kind kind;
  Vector2 point{};
  SDL_Keycode key = 0;
  std::string text;
};

// One input state for the whole program. `down`, `up` and `keysDown` last one frame, while `held`
// and `keysHeld` last until the release. `pressed` and `focus` are not owned, so a control that
// goes away has to be dropped through Forget.
struct State {
  std::vector<Event> queue;
  std::vector<Event> processing;
  Vector2 pointer{};
  bool held = false, down = false, up = false;
  std::vector<SDL_Keycode> keysDown, keysHeld;
  Button* pressed = nullptr;
  InputField* focus = nullptr;
  std::vector<std::pair<SDL_Keycode, SDL_Keycode>> keyMap;
  std::function<void(SDL_Keycode)> capture;
};
State& S() {
  static State s;
  return s;
}

void PointerDown(Vector2 p) {
  State& s = S();
  s.pointer = p;
  s.held = true;
  s.down = true;
  KeyboardFocus::Clear();
  GameObject* hit = Canvas::Raycast(p);
  // The nearest selectable up the chain takes the press, as in a UI event system.
  Button* button = nullptr;
  InputField* field = nullptr;
  // The walk ends at the first object with either control, even one that is not interactable, so a
  // disabled button does not pass the press on to a parent.
  for (GameObject* o = hit; o && !button && !field; o = o->parent()) {
    button = o->GetComponent<Button>();
    field = o->GetComponent<InputField>();
  }
  if (field && field->IsInteractable()) {
    Input::SetFocus(field);
  } else {
    // A press anywhere but on a usable field ends the current edit, and its end-edit listeners run
    // before the button is recorded as pressed.
    Input::SetFocus(nullptr);
  }
  s.pressed = (button && button->IsInteractable()) ? button : nullptr;
  if (s.pressed) Engine::MarkCanvasDirty();
}

void PointerUp(Vector2 p) {
  State& s = S();
  s.pointer = p;
  s.held = false;
  s.up = true;
  // Emptied before Press runs, so the button's handlers already see nothing held down.
  Button* pressed = std::exchange(s.pressed, nullptr);
  if (!pressed) return;
  Engine::MarkCanvasDirty();
  Button* under = nullptr;
  for (GameObject* o = Canvas::Raycast(p); o && !under; o = o->parent()) {
    under = o->GetComponent<Button>();
    // A field nearer than any button ends the search, matching the walk in PointerDown: a release
    // over a field inside a button does not count as on that button.
    if (!under && o->GetComponent<InputField>()) break;
  }
  // Only a release over the button that took the press fires it; sliding off first cancels the
  // click.
  if (under == pressed && pressed->IsInteractable()) pressed->Press();
}

// One step and first match only: with A to B and B to A, the two keys swap instead of chasing each
// other.
SDL_Keycode Mapped(SDL_Keycode key) {
  for (const auto& [from, to] : S().keyMap) {
    if (from == key) return to;
  }
  return key;
}

void KeyDown(SDL_Keycode key) {
  State& s = S();
  if (s.capture) {
    // Emptied before the call, so `take` may ask for another key. The captured key is neither
    // mapped nor recorded as down or held.
    auto take = std::exchange(s.capture, nullptr);
    take(key);
    return;
  }
  // Typing uses the real keys; the player's mapping applies only with no field focused.
  if (!s.focus) key = Mapped(key);
  if (key == SDLK_UNKNOWN) return;
  // Runs before the key is recorded, so a key used up by focus navigation never shows in
  // GetKeyDown or GetKey.
  if (KeyboardFocus::HandleKey(key, s.focus != nullptr)) return;
  // Each list holds a key once. A repeat in a later frame reads as down again, since `keysHeld` is
  // not consulted.
  if (std::find(s.keysDown.begin(), s.keysDown.end(), key) == s.keysDown.end()) s.keysDown.push_back(key);
  if (std::find(s.keysHeld.begin(), s.keysHeld.end(), key) == s.keysHeld.end()) s.keysHeld.push_back(key);
  if (s.focus) s.focus->OnKey(key);
}
}  // namespace

Vector2 Input::mousePosition() { return S().pointer; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().down; }
bool Input::GetMouseButton(int button) { return button == 0 && S().held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().up; }
bool Input::GetKeyDown(SDL_Keycode key) {
  const auto& k = S().keysDown;
  return std::find(k.begin(), k.end(), key) != k.end();
}
bool Input::GetKey(SDL_Keycode key) {
  const auto& k = S().keysHeld;
  return std::find(k.begin(), k.end(), key) != k.end();
}
const std::vector<SDL_Keycode>& Input::keysDownThisFrame() { return S().keysDown; }

void Input::QueuePointerDown(Vector2 p) { S().queue.push_back({Kind::PointerDown, p, 0, {}}); }
void Input::QueuePointerUp(Vector2 p) { S().queue.push_back({Kind::PointerUp, p, 0, {}}); }
void Input::QueuePointerMove(Vector2 p) { S().queue.push_back({Kind::PointerMove, p, 0, {}}); }
void Input::QueueKeyDown(SDL_Keycode key) { S().queue.push_back({Kind::KeyDown, {}, key, {}}); }
void Input::QueueKeyUp(SDL_Keycode key) { S().queue.push_back({Kind::KeyUp, {}, key, {}}); }
void Input::QueueText(std::string utf8) { S().queue.push_back({Kind::Text, {}, 0, std::move(utf8)}); }
void Input::QueueComposition(std::string utf8) {
  S().queue.push_back({Kind::Composition, {}, 0, std::move(utf8)});
}

// Both events are handled in the same input phase, so that frame reports down and up together and
// ends with nothing held.
void Input::InjectClick(float x, float y) {
  QueuePointerDown({x, y});
  QueuePointerUp({x, y});
}

// Has to come before ProcessEvents, which sets these edges anew; the held state carries over.
void Input::BeginFrame() {
  State& s = S();
  s.down = s.up = false;
  s.keysDown.clear();
}

void Input::ProcessEvents() {
  State& s = S();
  // Handlers may queue more events (or inject clicks): those wait a frame.
  s.processing.swap(s.queue);
  for (Event& e : s.processing) {
    switch (e.kind) {
      case Kind::PointerDown: PointerDown(e.point); break;
      case Kind::PointerUp: PointerUp(e.point); break;
      case Kind::PointerMove: s.pointer = e.point; break;
      case Kind::KeyDown: KeyDown(e.key); break;
      case Kind::KeyUp:
        // The key may have gone down unmapped while a field had the focus and come up after it
        // lost it, or the reverse, so both codes are released.
        std::erase(s.keysHeld, e.key);
        std::erase(s.keysHeld, Mapped(e.key));
        break;
      case Kind::Text:
        // Committed text with no focused field is dropped.
        if (s.focus) s.focus->InsertText(e.text);
        break;
      case Kind::Composition:
        if (s.focus) s.focus->SetComposition(e.text);
        break;
    }
  }
  // Leaves an empty buffer for the next swap; otherwise old events would return to the queue.
  s.processing.clear();
}

void Input::Reset() {
  State& s = S();
  // Checked before the state is wiped, while the focus is still known. The field gets no
  // OnFocusLost, and the key map and any pending capture go too.
  if (s.focus && SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
  s = State{};
  KeyboardFocus::Clear();
}

InputField* Input::focused() { return S().focus; }

void Input::SetFocus(InputField* field) {
  State& s = S();
  if (s.focus == field) return;
  // The focus changes before the old field is told, so its isFocused() is already false and its
  // label is drawn without the caret.
  InputField* old = std::exchange(s.focus, field);
  if (old) old->OnFocusLost();
  // IME windows follow the focused field; only a real window has them.
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    if (field) {
      SDL_StartTextInput();
    } else {
      SDL_StopTextInput();
    }
  }
  if (field) field->OnFocused();
}

// Drops the pointers silently: no OnFocusLost and no end-edit listeners, unlike SetFocus(nullptr).
void Input::Forget(const Component* c) {
  State& s = S();
  KeyboardFocus::Forget(c);
  if (s.pressed == c) s.pressed = nullptr;
  if (s.focus == c) {
    s.focus = nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
  }
}

const Button* Input::pressedButton() { return S().pressed; }

void Input::SetKeyMap(std::vector<std::pair<SDL_Keycode, SDL_Keycode>> map) { S().keyMap = std::move(map); }
// Holds one request at a time: a new one replaces the last, and an empty function cancels it.
void Input::CaptureNextKey(std::function<void(SDL_Keycode)> take) { S().capture = std::move(take); }
bool Input::capturingKey() { return static_cast<bool>(S().capture); }

}  // namespace tv
