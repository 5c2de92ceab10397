/*
 * Creates UI objects and fills in their place, picture, text and font, each helper building on a
 * simpler one: Rect gives the box, Picture and Label put a component on it, and Deco and
 * PushButton start from Picture. Sprites come from built-in resources by path, or from the cached
 * UI bundle, reached through the object tagged AssetBundle. The word lookups try a Japanese
 * variant first and fall back to the plain one.
 */
#include "widgets/Layout.h"

#include "base/Localizer.h"
#include "content/AssetBundleManager.h"
#include "content/SpriteLookup.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/core/GameObject.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace tv::layout {
namespace {

// Only lead bytes can match, since continuation bytes stay within 0x80..0xBF. An ellipsis (E2 80
// A6) does not count, while full-width forms (lead 0xEF) do.
bool HasJapanese(const std::string& s) {
  // Any byte of a three-byte UTF-8 sequence in the CJK blocks starts with 0xE3..0xEF.
  for (char ch : s) {
    // Plain char may be signed, and a byte such as 0xE3 would then be negative and miss the range
    // below.
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0xE3 && c <= 0xEF) return true;
  }
  return false;
}

}  // namespace

GameObject* Canvas(std::string name) {
  GameObject* o = GameObject::Create(std::move(name));
  // Qualified because the function's own name hides the class here.
  o->AddComponent<tv::Canvas>();
  // The screen's size from the start, as the canvas's own creation hook
  // makes it: a size set on top would double it on a canvas made while the
  // scene runs, where that hook has already run.
  o->transform().StretchToParent();
  return o;
}

GameObject* Rect(GameObject* parent, std::string name, Vector2 position, Vector2 size) {
  GameObject* o = GameObject::Create(std::move(name), parent);
  o->transform().SetAnchoredPosition(position);
  o->transform().SetSizeDelta(size);
  return o;
}

GameObject* Stretch(GameObject* parent, std::string name) {
  GameObject* o = GameObject::Create(std::move(name), parent);
  o->transform().StretchToParent();
  return o;
}

Image* Picture(GameObject* parent, std::string name, std::string_view resource, Vector2 position, Vector2 size,
               Color tint) {
  GameObject* o = Rect(parent, std::move(name), position, size);
  Image* image = o->AddComponent<Image>();
  if (!resource.empty()) image->SetSprite(Resources::LoadSprite(resource));
  image->SetColor(tint);
  return image;
}

Text* Label(GameObject* parent, std::string name, std::string text, float size, Color color, Vector2 position,
            Vector2 box, TextAnchor alignment) {
  GameObject* o = Rect(parent, std::move(name), position, box);
  Text* t = o->AddComponent<Text>();
  // Chosen before the text is moved away below, and only this once: a label created empty gets the
  // default font.
  t->SetFont(HasJapanese(text) ? Font::Load("Fonts/hgp") : Font::Default());
  t->SetFontSize(size);
  t->SetColor(color);
  t->SetAlignment(alignment);
  t->SetText(std::move(text));
  return t;
}

std::shared_ptr<Sprite> UiSprite(const std::string& sheet, const std::string& name) {
  // Looked up on each call, so a bundle cached later is found by later calls; without the object
  // or its manager a null bundle is passed on.
  GameObject* o = GameObject::FindWithTag("AssetBundle");
  AssetBundleManager* m = o ? o->GetComponent<AssetBundleManager>() : nullptr;
  return LoadSprite(m ? m->CacheUI.get() : nullptr, sheet, name, {.releaseUnused = false});
}

std::shared_ptr<Sprite> WordSprite(const std::string& sheet, const std::string& name) {
  if (JapaneseGame()) {
    if (auto japanese = UiSprite(sheet + "_ja", name)) return japanese;
  }
  return UiSprite(sheet, name);
}

std::shared_ptr<Sprite> WordPicture(const std::string& path) {
  if (JapaneseGame()) {
    if (auto japanese = Resources::LoadSprite(path + "_ja")) return japanese;
  }
  return Resources::LoadSprite(path);
}

std::shared_ptr<Sprite> Part(const std::string& name) { return UiSprite("parts", name); }

Image* Deco(GameObject* parent, std::string name, std::shared_ptr<Sprite> sprite, Vector2 position, Vector2 size,
            Color tint) {
  Image* image = Picture(parent, std::move(name), "", position, size, tint);
  image->SetSprite(std::move(sprite));
  // Lets a press reach a control lying beneath the picture.
  image->raycastTarget = false;
  return image;
}

Button* PushButton(GameObject* parent, std::string name, std::string_view resource, std::string label,
                   Vector2 position, Vector2 size, Color tint) {
  Image* image = Picture(parent, std::move(name), resource, position, size, tint);
  image->edged = true;  // a control, whatever its picture
  Button* button = image->gameObject()->AddComponent<Button>();
  if (!label.empty()) {
    // The label is a child whose box is the button's own size, so the text centres on the picture,
    // raised by 4.
    Text* t = Label(image->gameObject(), "Label", std::move(label), 64, Color::White(), {0, 4}, size);
    t->SetOutline({0, 0, 0, 0.35f}, 3);
  }
  return button;
}

}  // namespace tv::layout
