/*
 * Fetches the parts sprites once and turns them into pictures, pulsing buttons and labels. Part
 * asks a UiParts for a sprite by name and paints a plain colour where none is found. The sheet is
 * read only in the constructor, so an object made before the bundle is cached stays empty.
 */
#include "widgets/UiParts.h"

#include "content/AssetBundleManager.h"
#include "content/SpriteLookup.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "widgets/Layout.h"
#include "widgets/buttonPressedCommon.h"

namespace tv::layout {

UiParts::UiParts() {
  GameObject* o = GameObject::FindWithTag("AssetBundle");
  auto* manager = o ? o->GetComponent<AssetBundleManager>() : nullptr;
  if (manager && manager->CacheUI) sprites_ = manager->CacheUI->LoadAllSprites("parts");
}

std::shared_ptr<Sprite> UiParts::Get(std::string_view name) const { return FindSprite(sprites_, name); }

Image* Part(GameObject* parent, std::string name, const UiParts& parts, std::string_view sprite, Vector2 position,
            Vector2 size, Color fallback) {
  Image* image = Picture(parent, std::move(name), "", position, size);
  // Cards and buttons stand out in high contrast; icons and stars need not.
  image->edged = sprite.starts_with("panel_") || sprite.starts_with("button_");
  // A found sprite keeps Picture's default white tint, so its own colours show; the fallback
  // colours only the bare rectangle.
  if (auto s = parts.Get(sprite)) {
    image->SetSprite(std::move(s));
  } else {
    image->SetColor(fallback);
  }
  return image;
}

Button* PulseButton(GameObject* o) {
  o->AddComponent<buttonPressedCommon>();
  Button* button = o->AddComponent<Button>();
  // Sent to the button's own object, where the component added above registers this handler name;
  // callers bind the real action separately.
  button->BindClick(o, "ButtonPressed");
  return button;
}

Text* OnColourLabel(GameObject* parent, std::string name, std::string text, float size, Vector2 position,
                    Vector2 box) {
  Text* t = Label(parent, std::move(name), std::move(text), size, Color::White(), position, box);
  t->SetOutline({0.2f, 0.08f, 0, 0.4f}, 3);
  return t;
}

}  // namespace tv::layout
