// The phone keyboard for text fields (Web.h). A phone's browser opens its
// keyboard only for a focused page element, and only when a tap focuses it:
// the page's touch handler (web/keyboard.js) asks here whether the tap lands
// on a text field, and if so focuses a hidden <input> laid over the field.
// What is typed there comes back as text, IME composition and key presses.
#include <SDL.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/backend/Backend.h"
#include "platform/backend/Runner.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputField.h"
#include "platform/web/Web.h"

EM_JS(void, tolvane_keyboard_place, (float left, float top, float width, float height), {
  if (Module.tolvaneKeyboard) Module.tolvaneKeyboard.place(left, top, width, height);
});

EM_JS(void, tolvane_keyboard_close, (), {
  if (Module.tolvaneKeyboard) Module.tolvaneKeyboard.close();
});

namespace tv::web {
namespace {

Backend* backend = nullptr;

// The field a press at the point would focus: the nearest selectable up the
// chain, as the pointer's own press finds it.
InputField* FieldAt(Vector2 p) {
  for (GameObject* o = Canvas::Raycast(p); o; o = o->parent()) {
    if (InputField* f = o->GetComponent<InputField>()) return f->IsInteractable() ? f : nullptr;
    if (o->GetComponent<Button>()) return nullptr;
  }
  return nullptr;
}

SDL_Keycode KeyNamed(const char* key) {
  static constexpr struct {
    const char* name;
    SDL_Keycode code;
  } kKeys[] = {
      {"Enter", SDLK_RETURN},   {"Backspace", SDLK_BACKSPACE}, {"Delete", SDLK_DELETE}, {"Escape", SDLK_ESCAPE},
      {"Tab", SDLK_TAB},        {"ArrowLeft", SDLK_LEFT},      {"ArrowRight", SDLK_RIGHT}, {"ArrowUp", SDLK_UP},
      {"ArrowDown", SDLK_DOWN}, {"Home", SDLK_HOME},           {"End", SDLK_END},
  };
  for (const auto& k : kKeys) {
    if (std::strcmp(k.name, key) == 0) return k.code;
  }
  return SDLK_UNKNOWN;
}

}  // namespace

void UsePhoneKeyboard(Runner& runner) {
  backend = &runner.backend();
  // The field closed (Enter, OK, a tap elsewhere, the page went away): so does the keyboard.
  runner.AfterStep([open = false](Runner&) mutable {
    const bool focused = Input::focused() != nullptr;
    if (open && !focused) tolvane_keyboard_close();
    open = focused;
  });
}

}  // namespace tv::web

// The page's touch handler: a tap at (fx, fy), as fractions of the canvas
// element, on a text field lays the hidden input over that field (in the same
// fractions) and returns 1.
extern "C" EMSCRIPTEN_KEEPALIVE int tolvane_keyboard_tap(float fx, float fy) {
  using tv::web::backend;
  // The game's one window: its renderer's GL context is the current one.
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (!backend || !window) return 0;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (w <= 0 || h <= 0) return 0;
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const tv::InputField* field = tv::web::FieldAt(backend->WindowToCanvas({fx * fw, fy * fh}));
  if (!field) return 0;
  auto corners = tv::Canvas::GetWorldCorners(*field->gameObject());
  tv::Vector2 a = backend->CanvasToWindow(corners[0]), b = backend->CanvasToWindow(corners[2]);
  const float left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  tolvane_keyboard_place(left / fw, top / fh, std::abs(b.x - a.x) / fw, std::abs(b.y - a.y) / fh);
  return 1;
}

extern "C" EMSCRIPTEN_KEEPALIVE void tolvane_keyboard_text(const char* utf8) { tv::Input::QueueText(utf8); }

extern "C" EMSCRIPTEN_KEEPALIVE void tolvane_keyboard_composition(const char* utf8) {
  tv::Input::QueueComposition(utf8);
}

// A key the hidden input does not turn into text ("Enter", "Backspace", …),
// by its DOM name; returns 1 when the game knows the key.
extern "C" EMSCRIPTEN_KEEPALIVE int tolvane_keyboard_key(const char* key) {
  SDL_Keycode code = tv::web::KeyNamed(key);
  if (code == SDLK_UNKNOWN) return 0;
  tv::Input::QueueKeyDown(code);
  tv::Input::QueueKeyUp(code);
  return 1;
}
