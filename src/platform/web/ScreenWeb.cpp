// A read-only look at the screen for the browser test: every shown object of
// the scene with its path, text, picture, centre on the canvas, whether a
// tap there would reach its button, and how many of its text's characters no
// font can draw. The test reads it from JavaScript
// (Module._tolvane_screen) and then taps the page the way a player does.
#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace tv {
namespace {

constexpr float kInvisible = 0.02f;

// The nearest button or text entry above the point takes a tap there.
bool TakesTapAt(const GameObject& o, Vector2 c) {
  const Button* button = o.GetComponent<Button>();
  const InputField* field = button ? nullptr : o.GetComponent<InputField>();
  if (button ? !button->IsInteractable() : !field || !field->IsInteractable()) return false;
  for (GameObject* hit = Canvas::Raycast(c); hit; hit = hit->parent()) {
    if (const Button* b = hit->GetComponent<Button>()) return b == button;
    if (const InputField* f = hit->GetComponent<InputField>()) return f == field;
  }
  return false;
}

// Characters of the text that neither its font nor the fallback has: they
// show as boxes. The layout is the text's own cache, brought up to date.
int Undrawable(const Text& t) {
  std::shared_ptr<Font> font = t.font();
  int missing = 0;
  for (char32_t c : const_cast<Text&>(t).Layout().displayText) {
    if (c >= 0x80 && c != 0xA0 && c != 0x3000 && font && !font->Provides(c)) ++missing;
  }
  return missing;
}

void Walk(const GameObject& o, const std::string& path, nlohmann::json& out) {
  if (o.destroyed() || !o.activeInHierarchy()) return;
  auto corners = Canvas::GetWorldCorners(o);
  Vector2 c{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  nlohmann::json item{{"p", path}, {"x", c.x}, {"y", c.y}};
  if (const Text* t = o.GetComponent<Text>(); t && t->enabled() && t->alpha() > kInvisible) {
    item["t"] = t->text();
    if (int missing = Undrawable(*t)) item["m"] = missing;
  }
  if (const Image* i = o.GetComponent<Image>(); i && i->enabled() && i->alpha() > kInvisible && i->sprite())
    item["s"] = i->sprite()->name();
  if (TakesTapAt(o, c)) item["b"] = true;
  out.push_back(std::move(item));
  for (const auto& child : o.children()) Walk(*child, path + "/" + child->name(), out);
}

}  // namespace
}  // namespace tv

extern "C" EMSCRIPTEN_KEEPALIVE const char* tolvane_screen() {
  static std::string text;
  nlohmann::json out = nlohmann::json::array();
  if (tv::Engine::HasCurrent()) {
    tv::Engine& engine = tv::Engine::Current();
    nlohmann::json scene = engine.activeScene() ? engine.activeScene()->name() : "";
    for (const tv::GameObject* root : {engine.activeScene() ? &engine.activeScene()->root() : nullptr,
                                       &engine.persistentRoot()}) {
      if (!root) continue;
      for (const auto& c : root->children()) tv::Walk(*c, c->name(), out);
    }
    text = nlohmann::json{{"scene", scene}, {"objects", out}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  return text.c_str();
}
