// Small helpers that every scene builder uses to place objects on the
// 1080 x 1920 canvas (origin at the centre, y up), in the house style.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/ui/Text.h"

namespace tv {

class AnimationClip;
class Button;
class GameObject;
class Image;
class Sprite;

namespace layout {

// House colours.
inline constexpr Color kCream{1.0f, 0xF6 / 255.f, 0xE5 / 255.f, 1};
inline constexpr Color kInk{0x52 / 255.f, 0x21 / 255.f, 0, 1};
inline constexpr Color kCoral{1.0f, 0x6F / 255.f, 0x61 / 255.f, 1};
inline constexpr Color kMint{0x1D / 255.f, 0xD1 / 255.f, 0xA1 / 255.f, 1};
inline constexpr Color kTeal{0x10 / 255.f, 0xAC / 255.f, 0x84 / 255.f, 1};
inline constexpr Color kSky{0x48 / 255.f, 0xDB / 255.f, 0xFB / 255.f, 1};
inline constexpr Color kPeriwinkle{0x5F / 255.f, 0x7C / 255.f, 1.0f, 1};

// A root object with a Canvas.
GameObject* Canvas(std::string name);
// An empty rectangle.
GameObject* Rect(GameObject* parent, std::string name, Vector2 position, Vector2 size);
// A rectangle that fills its parent.
GameObject* Stretch(GameObject* parent, std::string name);
// An image with a built-in picture (by resource path; empty for a plain
// colour rectangle).
Image* Picture(GameObject* parent, std::string name, std::string_view resource, Vector2 position, Vector2 size,
               Color tint = Color::White());
// A text box; English texts use the UI font, Japanese ones "Fonts/hgp".
Text* Label(GameObject* parent, std::string name, std::string text, float size, Color color, Vector2 position,
            Vector2 box, TextAnchor alignment = TextAnchor::MiddleCenter);
// A sprite of a sheet of the "ui" content bundle by its name; none (null)
// while the bundle is not in.
std::shared_ptr<Sprite> UiSprite(const std::string& sheet, const std::string& name);
// A picture that carries words, in the game's language: in Japanese the
// variant of the sheet `sheet` + "_ja" under the same name, or the English
// one where a bundle has no variant.
std::shared_ptr<Sprite> WordSprite(const std::string& sheet, const std::string& name);
// The same for a built-in picture by path (variant at `path` + "_ja").
std::shared_ptr<Sprite> WordPicture(const std::string& path);
// A piece of the "ui" bundle's "parts" sheet (panels, buttons, icons).
std::shared_ptr<Sprite> Part(const std::string& name);
// A picture that never takes pointer hits (panels, effects, decorations).
Image* Deco(GameObject* parent, std::string name, std::shared_ptr<Sprite> sprite, Vector2 position, Vector2 size,
            Color tint = Color::White());

// A button with a picture and a centred label (white with a soft outline).
Button* PushButton(GameObject* parent, std::string name, std::string_view resource, std::string label,
                   Vector2 position, Vector2 size, Color tint = Color::White());

}  // namespace layout
}  // namespace tv
