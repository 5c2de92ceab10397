// What a player can see on the screen and where they can press: objects found
// by their names in the live scene tree, the texts and pictures they show,
// and whether a button would take a tap at its centre. The bot sees only
// through these, never through the game's components.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace tv {
class GameObject;
class Sprite;
}  // namespace tv

namespace tv::bot {

// The shown object at `path` ("Canvas/MainUI/StagesButton"): the first part
// names a top-level object of the active scene or of the kept objects. Null
// when any part is missing, inactive or going away.
GameObject* Find(std::string_view path);
// The shown descendant of `from` at `path` ("Card/OK").
GameObject* Child(GameObject* from, std::string_view path);
bool Shown(const GameObject* o);

// The text an object shows: its Text's content when enabled and not fully
// transparent, else "".
std::string TextOf(const GameObject* o);
// The picture an object shows: its Image's sprite when enabled and not fully
// transparent, else null.
std::shared_ptr<Sprite> PictureOf(const GameObject* o);
// How much of a filling picture (a progress bar) is shown, 0 to 1; -1 when
// nothing is shown.
float FillOf(const GameObject* o);
// Two pictures look the same: the same part of the same texture.
bool SamePicture(const Sprite* a, const Sprite* b);
// The last whole number in a text ("Level 12" -> 12, "+90" -> 90); -1 if none.
long long NumberIn(std::string_view text);
// The first decimal number in a text ("1.25sec" -> 1.25); -1 if none.
double DecimalIn(std::string_view text);

// The centre of an object's rectangle on the canvas (canvas units, y up).
Vector2 Centre(const GameObject& o);
// The page at `path` is shown and at rest in the middle of the screen (not
// sliding in or out).
bool OnScreen(std::string_view path);
// A tap at the centre would reach this object's button: the button is
// interactable and nothing that takes taps lies over it there.
bool Pressable(const GameObject* o);

}  // namespace tv::bot
