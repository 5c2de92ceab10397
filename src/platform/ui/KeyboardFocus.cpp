// Focus moves, presses and the ring's placement.
#include "platform/ui/KeyboardFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputField.h"

namespace tv {
namespace {

struct State {
  Component* focused = nullptr;
  bool active = false;
};
State& S() {
  static State s;
  return s;
}

// Controls whose centres lie this close in height read as one row.
constexpr float kRowBand = 60;
// The ring: a dark band outside a white one, just clear of the control.
constexpr float kGap = 8, kOuter = 10, kInner = 5;
constexpr Color kRingDark{0.09f, 0.04f, 0.0f, 1};
constexpr Color kRingLight{1, 1, 1, 1};

bool Selectable(const Component* c) {
  if (auto* b = dynamic_cast<const Button*>(c)) return b->IsInteractable();
  if (auto* f = dynamic_cast<const InputField*>(c)) return f->IsInteractable();
  return false;
}

// The selectable that a tap at `p` would reach, as the pointer finds it.
Component* TapTarget(Vector2 p) {
  for (GameObject* o = Canvas::Raycast(p); o; o = o->parent()) {
    if (auto* b = o->GetComponent<Button>()) return b;
    if (auto* f = o->GetComponent<InputField>()) return f;
  }
  return nullptr;
}

bool OnCanvas(Vector2 p) { return std::abs(p.x) <= Canvas::kWidth / 2 && std::abs(p.y) <= Canvas::kHeight / 2; }

bool ReadingOrder(Component* a, Component* b) {
  Vector2 pa = KeyboardFocus::CentreOf(*a), pb = KeyboardFocus::CentreOf(*b);
  if (std::abs(pa.y - pb.y) > kRowBand) return pa.y > pb.y;
  return pa.x < pb.x;
}

// The nearest control from `from` in the direction (dx, dy), straying
// sideways counting double; nullptr when there is none that way.
Component* Nearest(const std::vector<Component*>& all, const Component* from, float dx, float dy) {
  Vector2 o = KeyboardFocus::CentreOf(*from);
  Component* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Component* c : all) {
    if (c == from) continue;
    Vector2 p = KeyboardFocus::CentreOf(*c);
    float along = (p.x - o.x) * dx + (p.y - o.y) * dy;
    float side = std::abs((p.x - o.x) * dy - (p.y - o.y) * dx);
    if (along <= 1) continue;
    float score = along + 2 * side;
    if (score < bestScore) {
      bestScore = score;
      best = c;
    }
  }
  return best;
}

void Press(Component* c) {
  if (auto* b = dynamic_cast<Button*>(c); b && b->IsInteractable()) b->Press();
}

}  // namespace

Vector2 KeyboardFocus::CentreOf(const Component& c) {
  auto corners = Canvas::GetWorldCorners(*c.gameObject());
  return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

bool KeyboardFocus::IsReachable(const Component* c) {
  if (!c || !Selectable(c) || c->gameObject()->destroyed()) return false;
  Vector2 p = CentreOf(*c);
  return OnCanvas(p) && TapTarget(p) == c;
}

std::vector<Component*> KeyboardFocus::Reachable() {
  std::vector<Component*> found;
  Engine::Current().ForEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return true;
    for (const auto& c : o.components()) {
      if ((dynamic_cast<Button*>(c.get()) || dynamic_cast<InputField*>(c.get())) && IsReachable(c.get())) {
        found.push_back(c.get());
      }
    }
    return true;
  });
  std::stable_sort(found.begin(), found.end(), ReadingOrder);
  return found;
}

Component* KeyboardFocus::focused() { return S().focused; }
bool KeyboardFocus::active() { return S().active; }

void KeyboardFocus::Focus(Component* target) {
  State& s = S();
  s.active = true;
  if (s.focused == target) return;
  s.focused = target;
  // A text field takes the typing once it has the focus; leaving it ends that.
  auto* field = dynamic_cast<InputField*>(target);
  if (field || Input::focused()) Input::SetFocus(field);
  Engine::MarkCanvasDirty();
}

void KeyboardFocus::Clear() {
  State& s = S();
  if (s.focused) Engine::MarkCanvasDirty();
  s = State{};
}

void KeyboardFocus::Forget(const Component* c) {
  if (S().focused == c) S().focused = nullptr;
}

bool KeyboardFocus::HandleKey(SDL_Keycode key, bool typing) {
  State& s = S();
  const bool tab = key == SDLK_TAB;
  const bool arrow = key == SDLK_UP || key == SDLK_DOWN || key == SDLK_LEFT || key == SDLK_RIGHT;
  const bool press = key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE;
  if (typing && !tab) return false;
  if (press) {
    // Enter and Space keep their screen meaning until a control has the focus.
    if (!s.active || !IsReachable(s.focused) || !dynamic_cast<Button*>(s.focused)) return false;
    Press(s.focused);
    return true;
  }
  if (!tab && !arrow) return false;
  // Arrows also keep their own meaning on screens that use them (pages), so
  // only Tab is used up here.
  std::vector<Component*> all = Reachable();
  if (all.empty()) return false;
  Component* current = IsReachable(s.focused) ? s.focused : nullptr;
  if (!current) {
    Focus(all.front());
    return tab;
  }
  if (tab) {
    const bool back = Input::GetKey(SDLK_LSHIFT) || Input::GetKey(SDLK_RSHIFT);
    auto at = std::find(all.begin(), all.end(), current) - all.begin();
    const auto n = static_cast<long>(all.size());
    Focus(all[static_cast<size_t>(((at + (back ? -1 : 1)) % n + n) % n)]);
    return true;
  }
  float dx = key == SDLK_LEFT ? -1.f : key == SDLK_RIGHT ? 1.f : 0.f;
  float dy = key == SDLK_DOWN ? -1.f : key == SDLK_UP ? 1.f : 0.f;
  if (Component* next = Nearest(all, current, dx, dy)) Focus(next);
  return false;
}

void FocusRing::Place(float left, float bottom, float right, float top) {
  const float edges[4] = {left, bottom, right, top};
  if (shown_ && std::equal(edges, edges + 4, last_)) return;
  std::copy(edges, edges + 4, last_);
  auto bar = [&](size_t i, float l, float b, float r, float t) {
    if (i >= bars.size() || !bars[i]) return;
    RectTransform& rt = bars[i]->transform();
    rt.SetLocalPosition({(l + r) / 2, (b + t) / 2, 0});
    rt.SetSizeDelta({r - l, t - b});
  };
  for (size_t ring = 0; ring < 2; ++ring) {
    const float in = ring == 0 ? kGap + kInner : kGap;
    const float w = ring == 0 ? kOuter : kInner;
    const float l = left - in, b = bottom - in, r = right + in, t = top + in;
    bar(ring * 4 + 0, l - w, b - w, r + w, b);  // bottom
    bar(ring * 4 + 1, l - w, t, r + w, t + w);  // top
    bar(ring * 4 + 2, l - w, b, l, t);          // left
    bar(ring * 4 + 3, r, b, r + w, t);          // right
  }
}

void FocusRing::Update() {
  // A control that went (a page changed, keys closed) takes the ring with
  // it: Enter is then the screen's own again (NEXT, START) until Tab or an
  // arrow picks a control.
  Component* f = KeyboardFocus::focused();
  const bool show = KeyboardFocus::active() && KeyboardFocus::IsReachable(f);
  if (show) {
    auto c = Canvas::GetWorldCorners(*f->gameObject());
    float l = c[0].x, r = c[0].x, b = c[0].y, t = c[0].y;
    for (const Vector2& p : c) {
      l = std::min(l, p.x);
      r = std::max(r, p.x);
      b = std::min(b, p.y);
      t = std::max(t, p.y);
    }
    Place(l, b, r, t);
  }
  if (show != shown_) {
    shown_ = show;
    for (Image* bar : bars) {
      if (bar) bar->gameObject()->SetActive(show);
    }
  }
}

void AttachFocusRing() {
  GameObject* kept = Engine::Current().persistentRoot().FindChild(FocusRing::kObjectName);
  if (kept && !kept->destroyed()) return;
  GameObject* root = GameObject::Create(FocusRing::kObjectName);
  root->AddComponent<Canvas>()->SetSortingOrder(FocusRing::kSortingOrder);
  root->transform().SetSize(Canvas::kWidth, Canvas::kHeight);
  auto* ring = root->AddComponent<FocusRing>();
  for (int i = 0; i < 8; ++i) {
    GameObject* o = GameObject::Create(std::string(i < 4 ? "Outer" : "Inner") + std::to_string(i % 4), root);
    Image* bar = o->AddComponent<Image>();
    bar->SetColor(i < 4 ? kRingDark : kRingLight);
    bar->raycastTarget = false;
    o->SetActive(false);
    ring->bars.push_back(bar);
  }
  GameObject::DontDestroyOnLoad(root);
}

}  // namespace tv
