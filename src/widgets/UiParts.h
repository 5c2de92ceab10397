// The "parts" sheet of the "ui" bundle and the small pieces built from it
// that every page shares: pictures with a plain fallback, pulsing buttons and
// labels on coloured buttons.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace tv {

class Button;
class GameObject;
class Image;
class Sprite;
class Text;

namespace layout {

// The sprites of the sheet "parts" of the loaded "ui" bundle; none (and
// plain coloured shapes instead) when the bundles are not loaded.
class UiParts {
 public:
  UiParts();
  std::shared_ptr<Sprite> Get(std::string_view name) const;

 private:
  std::vector<std::shared_ptr<Sprite>> sprites_;
};

// An image showing part `sprite`, or a rectangle of `fallback` without it.
Image* Part(GameObject* parent, std::string name, const UiParts& parts, std::string_view sprite, Vector2 position,
            Vector2 size, Color fallback);
// A button with the plain press pulse; what the press does is bound beside it.
Button* PulseButton(GameObject* o);
// White text with the soft dark outline used on coloured buttons.
Text* OnColourLabel(GameObject* parent, std::string name, std::string text, float size, Vector2 position,
                    Vector2 box);

}  // namespace layout
}  // namespace tv
