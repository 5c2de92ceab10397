/*
 * Makes a title button by adding a press component and a click binding to a picture, so that a
 * press reaches the component with its action number.
 */
#include "scenes/TitleLayout.h"

#include "menus/buttonPressedTitle.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace tv::layout {

Button* ActionButton(GameObject* parent, std::string name, const UiParts& parts, std::string_view sprite,
                     int action, Vector2 position, Vector2 size, Color fallback) {
  Image* image = Part(parent, std::move(name), parts, sprite, position, size, fallback);
  image->edged = true;  // a control, whatever its picture
  GameObject* o = image->gameObject();
  o->AddComponent<buttonPressedTitle>();
  Button* button = o->AddComponent<Button>();
  // The click goes to the button's own object, where buttonPressedTitle was added.
  button->BindClick(o, "ButtonPressed", action);
  return button;
}

}  // namespace tv::layout
