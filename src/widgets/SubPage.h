// Pieces of the pages that open over a title page (history, practice,
// accessibility, backups): the
// header with its back button, buttons that send their screen a message, and
// the mode picker with an arrow either side and a dot per mode.
#pragma once

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "widgets/Layout.h"
#include "widgets/PageSlide.h"

namespace tv {

class Button;
class GameObject;
class Image;
class Text;

namespace layout {

class UiParts;

// A full-canvas page `name` under `canvas`, run by the component `Screen`,
// whose `slide` brings it in over `returnPage` and back.
template <class Screen>
Screen* SlidingPage(GameObject* canvas, std::string name, GameObject* returnPage) {
  GameObject* page = Stretch(canvas, std::move(name));
  auto* screen = page->AddComponent<Screen>();
  screen->slide = page->AddComponent<PageSlide>();
  screen->slide->returnPage = returnPage;
  return screen;
}

// A pulsing button that sends `handler` with `arg` to `screen`.
Button* PageButton(GameObject* parent, const std::string& name, const UiParts& parts, const char* sprite,
                   GameObject* screen, const char* handler, Vector2 at, Vector2 size, Color fallback, int arg = 0);

// A white label over the whole of `button`.
Text* ButtonLabel(Button* button, const char* english, float size);

// The back button `backName` (sending `closeHandler` to `page`) and the title;
// a long title takes a smaller `titleSize`.
Button* PageHeader(GameObject* page, const UiParts& parts, const std::string& backName, const char* closeHandler,
                   const char* english, const char* japanese, float titleSize = 84);

// A button that cannot be used now fades and takes no presses; `tint` dims
// one that is usable but off.
void SetUsable(Button* button, bool usable, Color tint = Color::White());

struct ModePicker {
  Text* name = nullptr;
  std::vector<Image*> dots;
};
// Arrows `prevName` and `nextName` (each sending its own name to `page`)
// either side of the mode's name, and a dot per mode under it.
ModePicker BuildModePicker(GameObject* page, const UiParts& parts, const char* prevName, const char* nextName,
                           int modes);

}  // namespace layout
}  // namespace tv
