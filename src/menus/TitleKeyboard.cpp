/*
 * Turns Escape and Enter into button presses, polled once per Update. The first active page in
 * backs takes both keys, so Enter reaches the start button only while no listed page is active.
 */
#include "menus/TitleKeyboard.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"

namespace tv {

namespace {
void PressIfAllowed(Button* b) {
  if (b && b->IsInteractable()) b->Press();
}
}  // namespace

// Goes to the front because Update stops at the first active page.
void TitleKeyboard::AddOnTop(GameObject* page, Button* button) { backs.push_front({page, button}); }

void TitleKeyboard::Update() {
  bool escape = Input::GetKeyDown(SDLK_ESCAPE);
  bool enter = Input::GetKeyDown(SDLK_RETURN) || Input::GetKeyDown(SDLK_KP_ENTER);
  if (!escape && !enter) return;
  for (const BackKey& back : backs) {
    if (back.page && back.page->activeInHierarchy()) {
      // Another page is on top: Escape leaves it, Enter does nothing.
      if (escape) PressIfAllowed(back.button);
      return;
    }
  }
  if (enter && mainUI && mainUI->activeInHierarchy()) PressIfAllowed(startButton);
}

}  // namespace tv
