// The title screen's own buttons: they pulse before running a title action.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "widgets/UiParts.h"

namespace tv {

class Button;
class GameObject;

namespace layout {

// A button with the title's press pulse that runs title action `action`.
Button* ActionButton(GameObject* parent, std::string name, const UiParts& parts, std::string_view sprite,
                     int action, Vector2 position, Vector2 size, Color fallback);

}  // namespace layout
}  // namespace tv
