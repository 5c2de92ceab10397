/*
 * Answers what the screen shows and where a tap would land by walking the live object tree afresh
 * on each call, with no state kept between calls. A path is cut into names one at a time: Find
 * picks the tree to start in, Child walks down the rest, and the other queries take the object
 * found. A null or hidden object yields an empty result instead of an error, so lookups can be
 * nested without checks.
 */
#include "bot/Screen.h"

#include <cctype>
#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace tv::bot {
namespace {

constexpr float kInvisible = 0.02f;

// Cuts the first name off the caller's view: "Card/OK" returns "Card" and leaves "OK". With no
// slash the whole text is returned and `path` becomes empty, which ends Child's loop.
std::string_view Head(std::string_view& path) {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  return head;
}

// Skips hidden namesakes and takes the first shown one; a later sibling of the same name is not
// tried if the rest of the path fails under it.
GameObject* ShownChild(const GameObject& parent, std::string_view name) {
  for (const auto& c : parent.children()) {
    if (c->name() == name && c->activeSelf() && !c->destroyed()) return c.get();
  }
  return nullptr;
}

}  // namespace

bool Shown(const GameObject* o) { return o && !o->destroyed() && o->activeInHierarchy(); }

GameObject* Child(GameObject* from, std::string_view path) {
  GameObject* o = from;
  while (o && !path.empty()) o = ShownChild(*o, Head(path));
  // The walk tests each part's own active flag; this also covers the ancestors of `from`, and
  // `from` itself when the path is empty.
  return Shown(o) ? o : nullptr;
}

GameObject* Find(std::string_view path) {
  if (!Engine::HasCurrent()) return nullptr;
  std::string_view first = Head(path);
  Engine& engine = Engine::Current();
  GameObject* top = nullptr;
  if (Scene* scene = engine.activeScene()) top = ShownChild(scene->root(), first);
  // The kept objects are searched only when the scene lacks the first name, not when a later part
  // is missing.
  if (!top) top = ShownChild(engine.persistentRoot(), first);
  return top ? Child(top, path) : nullptr;
}

std::string TextOf(const GameObject* o) {
  if (!Shown(o)) return {};
  const Text* t = o->GetComponent<Text>();
  if (!t || !t->enabled() || t->alpha() <= kInvisible) return {};
  return t->text();
}

std::shared_ptr<Sprite> PictureOf(const GameObject* o) {
  if (!Shown(o)) return nullptr;
  const Image* image = o->GetComponent<Image>();
  if (!image || !image->enabled() || image->alpha() <= kInvisible) return nullptr;
  return image->sprite();
}

float FillOf(const GameObject* o) {
  if (!PictureOf(o)) return -1;
  const Image* image = o->GetComponent<Image>();
  return image ? image->fillAmount() : -1;
}

bool SamePicture(const Sprite* a, const Sprite* b) {
  if (!a || !b) return false;
  return a == b || (a->texture() == b->texture() && a->rect() == b->rect());
}

// Each run of digits replaces the one before, so "3/10" gives 10.
long long NumberIn(std::string_view text) {
  long long value = -1;
  for (size_t i = 0; i < text.size();) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    long long n = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) n = n * 10 + (text[i++] - '0');
    value = n;
  }
  return value;
}

double DecimalIn(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(text[i]))) {
      // strtod needs a terminated string, which a view does not promise.
      std::string rest(text.substr(i));
      return std::strtod(rest.c_str(), nullptr);
    }
  }
  return -1;
}

Vector2 Centre(const GameObject& o) {
  auto corners = Canvas::GetWorldCorners(o);
  return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

bool Pressable(const GameObject* o) {
  if (!Shown(o)) return false;
  // A button, or a text entry that a tap focuses.
  const Button* button = o->GetComponent<Button>();
  const InputField* field = button ? nullptr : o->GetComponent<InputField>();
  if (button ? !button->IsInteractable() : !field || !field->IsInteractable()) return false;
  // Nobody taps beside the screen.
  Vector2 c = Centre(*o);
  // The canvas origin is its middle, hence the half sizes.
  if (c.x < -Canvas::kWidth / 2 || c.x > Canvas::kWidth / 2 || c.y < -Canvas::kHeight / 2 || c.y > Canvas::kHeight / 2) {
    return false;
  }
  // The same walk as the pointer's: the nearest button above the hit takes it.
  for (GameObject* hit = Canvas::Raycast(c); hit; hit = hit->parent()) {
    // The first button or entry met going up decides: a hit on a button's label climbs to that
    // button, while another control on top gives false.
    if (const Button* b = hit->GetComponent<Button>()) return b == button;
    if (const InputField* f = hit->GetComponent<InputField>()) return f == field;
  }
  return false;
}

bool OnScreen(std::string_view path) {
  GameObject* page = Find(path);
  if (!page) return false;
  Vector2 c = Centre(*page);
  return std::abs(c.x) < 2 && std::abs(c.y) < 2;
}

}  // namespace tv::bot
