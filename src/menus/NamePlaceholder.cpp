#include "menus/NamePlaceholder.h"

#include "base/Localizer.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace tv {
namespace {

// The name a new record carries (shown in the game's language).
constexpr const char* kDefaultName = "Player";

}  // namespace

NamePlaceholder::NamePlaceholder() { RegisterHandler("Commit", &NamePlaceholder::Commit); }

void NamePlaceholder::Update() {
  if (!field) return;
  // The field is filled from the record when its page opens: the default
  // name moves into the hint.
  if (!field->isFocused()) {
    if (field->text() == kDefaultName || field->text() == ShownPlayerName(kDefaultName)) {
      field->SetText("");
      adopted_ = true;
    } else if (!field->text().empty()) {
      adopted_ = false;  // a name of the player's own
    }
  }
  if (hint) {
    std::string shown = ShownPlayerName(kDefaultName);
    if (hint->text() != shown) hint->SetText(std::move(shown));
    const bool on = adopted_ && field->text().empty() && field->composition().empty();
    if (hint->enabled() != on) hint->SetEnabled(on);
  }
  if (!confirm || !confirm->IsInteractable()) return;
  for (SDL_Keycode key : Input::keysDownThisFrame()) {
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
      confirm->Press();
      return;
    }
  }
}

void NamePlaceholder::Commit() {
  if (field && adopted_ && field->text().empty()) field->SetText(kDefaultName);
}

}  // namespace tv
