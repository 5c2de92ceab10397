#include "support/ScreenCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace tv::test {
namespace {

constexpr float kVisibleAlpha = 0.05f;
constexpr float kOpaqueAlpha = 0.97f;
constexpr float kControlMargin = 40;

ScreenRect Bounds(const Affine2D& toCanvas, float x0, float y0, float x1, float y1) {
  const std::array<Vector2, 4> corners = {toCanvas.Apply({x0, y0}), toCanvas.Apply({x0, y1}),
                                          toCanvas.Apply({x1, y1}), toCanvas.Apply({x1, y0})};
  ScreenRect r{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const Vector2& c : corners) {
    r.left = std::min(r.left, c.x);
    r.right = std::max(r.right, c.x);
    r.bottom = std::min(r.bottom, c.y);
    r.top = std::max(r.top, c.y);
  }
  return r;
}

std::string PathOf(const GameObject& o) {
  std::string path = o.name();
  for (const GameObject* p = o.parent(); p && p->parent(); p = p->parent()) path = p->name() + "/" + path;
  return path;
}

std::string LastName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsAncestor(const GameObject* a, const GameObject* b) {
  for (const GameObject* p = b->parent(); p; p = p->parent()) {
    if (p == a) return true;
  }
  return false;
}

bool Flat(const ScreenRect& r) { return r.right - r.left < 1 || r.top - r.bottom < 1; }

// The drawn lines of a text, without the empty part of its box, in the frame
// that `frame` maps the canvas to.
bool TextRect(Text& t, const Affine2D& frame, ScreenRect& out) {
  if (!t.enabled() || t.text().empty() || t.alpha() < kVisibleAlpha) return false;
  const TextLayoutResult& layout = t.Layout();
  if (layout.visibleLineCount == 0) return false;
  RectLayout l = Canvas::LayoutOf(*t.gameObject());
  l.toCanvas = frame * l.toCanvas;
  const float boxTop = l.rect.y + l.rect.height;
  bool any = false;
  for (int i = 0; i < layout.visibleLineCount; ++i) {
    const TextLineInfo& line = layout.lines[static_cast<size_t>(i)];
    if (line.width <= 0) continue;
    const float factor = t.alignment() == TextAnchor::UpperLeft || t.alignment() == TextAnchor::MiddleLeft ||
                                 t.alignment() == TextAnchor::LowerLeft
                             ? 0.0f
                             : (t.alignment() == TextAnchor::UpperRight || t.alignment() == TextAnchor::MiddleRight ||
                                        t.alignment() == TextAnchor::LowerRight
                                    ? 1.0f
                                    : 0.5f);
    const float x0 = l.rect.x + (l.rect.width - line.width) * factor;
    // The line box less the leading above the capitals and below the descenders.
    const float trim = line.height * 0.12f;
    ScreenRect r = Bounds(l.toCanvas, x0, boxTop - line.topY - line.height + trim, x0 + line.width,
                          boxTop - line.topY - trim);
    if (!any) {
      out = r;
      any = true;
    } else {
      out.left = std::min(out.left, r.left);
      out.right = std::max(out.right, r.right);
      out.bottom = std::min(out.bottom, r.bottom);
      out.top = std::max(out.top, r.top);
    }
  }
  return any && !Flat(out);
}

bool ShowsPicture(const GameObject& o) {
  const Image* image = o.GetComponent<Image>();
  return image && image->enabled() && image->alpha() >= kVisibleAlpha;
}

// Pictures that carry words or figures, read like texts: the judgement
// banners and the combo word ("letter"), countdown and combo digits.
bool ShowsWords(const GameObject& o) {
  if (!ShowsPicture(o)) return false;
  const auto& sprite = o.GetComponent<Image>()->sprite();
  if (!sprite) return false;
  for (const char* sheet : {"letter_", "countdownNum_", "ComboNumset_"}) {
    if (sprite->name().rfind(sheet, 0) == 0) return true;
  }
  return false;
}

bool CoversCanvas(const GameObject& o) {
  ScreenRect r = RectOf(o);
  return r.left <= -Canvas::kWidth / 2 + 1 && r.right >= Canvas::kWidth / 2 - 1 && r.bottom <= -Canvas::kHeight / 2 + 1 &&
         r.top >= Canvas::kHeight / 2 - 1;
}

// A dim backdrop over the whole canvas that takes the taps: what lies under
// it is out of play while the dialog on it is open.
bool ModalBackdrop(const GameObject& o) {
  const Image* image = o.GetComponent<Image>();
  if (!image || !image->enabled() || !image->raycastTarget || image->alpha() < 0.3f) return false;
  return CoversCanvas(o);
}

// An opaque picture hides what was drawn before it inside its rectangle. A
// dim cover that lets the entry under it show through hides nothing: what is
// written on it must keep clear of what shows under it.
void Occlude(const GameObject& o, std::vector<ScreenElement>& out) {
  const Image* image = o.GetComponent<Image>();
  if (!image || !image->enabled() || !image->sprite() || image->alpha() < kOpaqueAlpha) return;
  ScreenRect r = RectOf(o);
  std::erase_if(out, [&](const ScreenElement& e) { return !IsAncestor(e.object, &o) && e.rect.Inside(r, 0); });
}

void Walk(GameObject& o, std::vector<ScreenElement>& out) {
  if (!o.activeInHierarchy() || o.destroyed()) return;
  if (Canvas::Of(o)) {
    if (ModalBackdrop(o)) out.clear();
    Occlude(o, out);
    // Siblings are also compared in their parent's frame, where a turning
    // grid's cells stay apart.
    Affine2D toParent;
    if (!o.parent() || !Canvas::LayoutOf(*o.parent()).toCanvas.Inverse(&toParent)) toParent = Affine2D{};
    if (Text* t = o.GetComponent<Text>()) {
      ScreenRect r, local;
      if (TextRect(*t, Affine2D{}, r) && TextRect(*t, toParent, local)) out.push_back({&o, PathOf(o), r, false, false, local});
    }
    const bool control = o.GetComponent<Button>() || o.GetComponent<InputField>();
    if (ShowsPicture(o) && (control || o.GetComponent<Image>()->sprite())) {
      ScreenRect r = RectOf(o);
      const bool picture = !control && !ShowsWords(o);
      RectLayout l = Canvas::LayoutOf(o);
      const ScreenRect local = Bounds(toParent * l.toCanvas, l.rect.x, l.rect.y, l.rect.x + l.rect.width, l.rect.y + l.rect.height);
      if (!Flat(r)) out.push_back({&o, PathOf(o), r, control, picture, local});
    }
  }
  for (const auto& child : o.children()) Walk(*child, out);
}

// A picture smaller than the canvas: a card, a panel, a key.
bool ShowsCard(const GameObject& o) {
  if (!ShowsPicture(o) || !o.GetComponent<Image>()->sprite()) return false;
  ScreenRect r = RectOf(o);
  return !Flat(r) && (r.right - r.left < Canvas::kWidth - 1 || r.top - r.bottom < Canvas::kHeight - 1);
}

// A card laid under contents that are not its children (a result panel's
// figures on the panel's card): the last card drawn before `o` under its
// centre, well larger than `o`, among the descendants of its nearest ancestor
// that has one. A veil over the whole canvas (a dialog's backdrop) parts a
// card from what is drawn after it.
const GameObject* BackingOf(const GameObject& o) {
  const ScreenRect r = RectOf(o);
  const float x = (r.left + r.right) / 2, y = (r.bottom + r.top) / 2;
  const float area = (r.right - r.left) * (r.top - r.bottom);
  for (const GameObject* a = o.parent(); a && a->parent(); a = a->parent()) {
    if (ShowsPicture(*a) && CoversCanvas(*a)) break;  // a dialog on its own backdrop
    const GameObject* found = nullptr;
    bool reached = false;
    std::function<void(const GameObject&)> walk = [&](const GameObject& n) {
      if (reached || !n.activeSelf() || n.destroyed()) return;
      if (&n == &o) {
        reached = true;
        return;
      }
      if (!IsAncestor(&n, &o)) {
        if (ShowsCard(n)) {
          const ScreenRect c = RectOf(n);
          if (x > c.left && x < c.right && y > c.bottom && y < c.top && (c.right - c.left) * (c.top - c.bottom) >= 2 * area) {
            found = &n;
          }
        } else if (ShowsPicture(n) && n.GetComponent<Image>()->alpha() >= 0.3f && CoversCanvas(n)) {
          found = nullptr;  // a veil over it
        }
      }
      for (const auto& child : n.children()) walk(*child);
    };
    for (const auto& child : a->children()) walk(*child);
    if (found) return found;
  }
  return nullptr;
}

// The nearest ancestor that shows a picture smaller than the canvas, else the
// card laid under the object.
const GameObject* PanelOf(const GameObject& o) {
  for (const GameObject* p = o.parent(); p; p = p->parent()) {
    if (ShowsCard(*p)) return p;
  }
  return BackingOf(o);
}

// A cover lies flush on the panel it is drawn on.
bool IsCover(const ScreenElement& e) {
  const GameObject* panel = PanelOf(*e.object);
  if (!panel) return false;
  const ScreenRect p = RectOf(*panel);
  return std::abs(e.rect.left - p.left) < 1 && std::abs(e.rect.right - p.right) < 1 &&
         std::abs(e.rect.bottom - p.bottom) < 1 && std::abs(e.rect.top - p.top) < 1;
}

// `cover` lies over the contents of its own card, as it is meant to.
bool Covers(const ScreenElement& cover, const ScreenElement& other) {
  return IsCover(cover) && IsAncestor(PanelOf(*cover.object), other.object);
}

std::string Describe(const ScreenRect& r) {
  std::ostringstream s;
  s << "[" << r.left << ".." << r.right << " x " << r.bottom << ".." << r.top << "]";
  return s.str();
}

}  // namespace

ScreenRect RectOf(const GameObject& o) {
  RectLayout l = Canvas::LayoutOf(o);
  return Bounds(l.toCanvas, l.rect.x, l.rect.y, l.rect.x + l.rect.width, l.rect.y + l.rect.height);
}

std::vector<ScreenElement> VisibleElements() {
  // In drawing order: canvases by their sorting order, then tree order.
  std::vector<GameObject*> roots;
  Engine& e = Engine::Current();
  for (const auto& child : e.persistentRoot().children()) roots.push_back(child.get());
  if (e.activeScene()) {
    for (const auto& child : e.activeScene()->root().children()) roots.push_back(child.get());
  }
  auto order = [](const GameObject* o) {
    const Canvas* c = o->GetComponent<Canvas>();
    return c ? c->sortingOrder() : 0;
  };
  std::stable_sort(roots.begin(), roots.end(), [&](const GameObject* a, const GameObject* b) { return order(a) < order(b); });
  std::vector<ScreenElement> out;
  for (GameObject* root : roots) Walk(*root, out);
  return out;
}

std::vector<std::string> Overlaps(const std::vector<ScreenElement>& elements,
                                  const std::vector<std::pair<std::string, std::string>>& allowed) {
  std::vector<std::string> faults;
  for (size_t i = 0; i < elements.size(); ++i) {
    for (size_t j = i + 1; j < elements.size(); ++j) {
      const ScreenElement& a = elements[i];
      const ScreenElement& b = elements[j];
      if (a.picture || b.picture) continue;  // pictures lie under and behind by design
      const bool siblings = a.object->parent() == b.object->parent();
      if (siblings && !a.local.Overlaps(b.local)) continue;
      if (!a.rect.Overlaps(b.rect) || IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
      if (Covers(a, b) || Covers(b, a)) continue;
      const std::string na = LastName(a.path), nb = LastName(b.path);
      bool ok = std::any_of(allowed.begin(), allowed.end(), [&](const auto& p) {
        return (p.first == na && p.second == nb) || (p.first == nb && p.second == na);
      });
      if (!ok) faults.push_back("overlap: " + a.path + " " + Describe(a.rect) + " and " + b.path + " " + Describe(b.rect));
    }
  }
  return faults;
}

std::vector<std::string> OutsidePanels(const std::vector<ScreenElement>& elements, float margin) {
  std::vector<std::string> faults;
  const ScreenRect canvas{-Canvas::kWidth / 2, -Canvas::kHeight / 2, Canvas::kWidth / 2, Canvas::kHeight / 2};
  for (const ScreenElement& e : elements) {
    // A background or a shape on its way in may reach past the canvas; what
    // a player has to read or press may not.
    if (!e.picture && !e.rect.Inside(canvas, 0)) {
      faults.push_back("off the canvas: " + e.path + " " + Describe(e.rect));
      continue;
    }
    // A caption beside its panel is placed there; one across its edge is not.
    // A cover of the whole panel lies flush on it.
    const GameObject* panel = PanelOf(*e.object);
    const ScreenRect p = panel ? RectOf(*panel) : ScreenRect{};
    // Controls keep clear of the card's rounded corners and rim; a picture
    // may reach its panel's edge.
    const float clear = e.control ? std::max(margin, kControlMargin) : e.picture ? 0 : margin;
    if (panel && !IsCover(e) && e.rect.Overlaps(p, 0) && !e.rect.Inside(p, clear)) {
      faults.push_back("outside its panel: " + e.path + " " + Describe(e.rect) + " in " + PathOf(*panel) + " " +
                       Describe(RectOf(*panel)));
    }
  }
  return faults;
}

std::vector<std::string> UnderBanner(const std::vector<ScreenElement>& elements, float height) {
  std::vector<std::string> faults;
  const float top = -Canvas::kHeight / 2 + height;
  for (const ScreenElement& e : elements) {
    if (e.control && e.rect.bottom < top && e.path.find("AdsOverlay") == std::string::npos) {
      faults.push_back("under the banner: " + e.path + " " + Describe(e.rect));
    }
  }
  return faults;
}

std::vector<std::string> LayoutFaults(const std::vector<std::pair<std::string, std::string>>& allowed) {
  std::vector<ScreenElement> elements = VisibleElements();
  std::vector<ScreenElement> scene;
  for (const ScreenElement& e : elements) {
    if (e.path.find("AdsOverlay") == std::string::npos) scene.push_back(e);
  }
  // The press effect's copy of an entry lands exactly on the entry.
  std::vector<std::pair<std::string, std::string>> meant = allowed;
  meant.insert(meant.end(), {{"CopyText", "Digit"}, {"CopyText", "Order"}});
  std::vector<std::string> faults = Overlaps(scene, meant);
  for (auto& f : OutsidePanels(scene)) faults.push_back(std::move(f));
  // The standard banner's height across the canvas width.
  for (auto& f : UnderBanner(scene, Canvas::kWidth * 50 / 320)) faults.push_back(std::move(f));
  return faults;
}

}  // namespace tv::test
