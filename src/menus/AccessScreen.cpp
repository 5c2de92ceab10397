/*
 * Edits a copy of the accessibility options and puts each accepted change into effect at once.
 * AccessOpen takes the copy afresh from access::Current; a flipped switch, a newly bound key or a
 * key reset then changes it and ends in Commit, which applies, stores and redraws. Binding a key
 * takes two steps: AccessBind leaves a callback with Input, and Take gets the key later. The
 * page's handlers drop a choice still waiting, so an old action can't receive a key meant for
 * something else.
 */
#include "menus/AccessScreen.h"

#include <string>

#include "audio/SESystem.h"
#include "base/Localizer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"
#include "widgets/PageSlide.h"

namespace tv {
namespace {

struct Words {
  const char* english;
  const char* japanese;
};
constexpr std::array<Words, AccessOptions::kActions> kActionNames{
    {{"OK", "けってい"}, {"Delete", "けす"}, {"Next", "つぎへ"}, {"Back", "もどる"}}};

// Returns a reference, so the caller flips the option in place. Any value without a case of its
// own lands on reducedMotion, which is why AccessToggle checks the range first.
bool& Flag(AccessOptions& o, int which) {
  switch (which) {
    case AccessScreen::kColourBlind: return o.colourBlind;
    case AccessScreen::kPatterns: return o.patterns;
    case AccessScreen::kLargeText: return o.largeText;
    case AccessScreen::kHighContrast: return o.highContrast;
    default: return o.reducedMotion;
  }
}

}  // namespace

AccessScreen::AccessScreen() {
  RegisterHandler("AccessOpen", &AccessScreen::AccessOpen);
  RegisterHandler("AccessClose", &AccessScreen::AccessClose);
  RegisterHandler("AccessToggle", &AccessScreen::AccessToggle);
  RegisterHandler("AccessBind", &AccessScreen::AccessBind);
  RegisterHandler("AccessResetKeys", &AccessScreen::AccessResetKeys);
}

void AccessScreen::SE() {
  GameObject* o = GameObject::FindWithTag("SEAudio");
  if (auto* se = o ? o->GetComponent<SESystem>() : nullptr) se->SEPlay(15);
}

void AccessScreen::AccessOpen() {
  options = access::Current();
  StopChoosing();
  if (status) status->SetText("");
  Refresh();
  if (slide) slide->Open();
}

void AccessScreen::AccessClose() {
  SE();
  StopChoosing();
  if (slide) slide->Close();
}

void AccessScreen::AccessToggle(int which) {
  if (which < 0 || which >= kSwitches) return;
  SE();
  StopChoosing();
  bool& flag = Flag(options, which);
  flag = !flag;
  Commit();
}

void AccessScreen::AccessBind(int action) {
  if (action < 0 || action >= AccessOptions::kActions) return;
  SE();
  StopChoosing();
  choosing = action;
  const Words& name = kActionNames[static_cast<size_t>(action)];
  SetWording(status, std::string("Press a key for ") + name.english,
             std::string("「") + name.japanese + "」のキーをおしてください");
  Input::CaptureNextKey([this, action](SDL_Keycode key) { Take(static_cast<KeyAction>(action), key); });
}

// Clears choosing first, so that each way out leaves no action waiting. Only a key that
// access::Bind accepts reaches Commit; a cancelled or refused one stores nothing.
void AccessScreen::Take(KeyAction action, SDL_Keycode key) {
  choosing = -1;
  if (key == SDLK_ESCAPE && action != KeyAction::Back) {
    if (status) status->SetText("");
    return;
  }
  if (!access::Bind(options, action, key)) {
    SetWording(status, "That key is kept for play.", "そのキーはつかえません。");
    return;
  }
  if (status) status->SetText("");
  Commit();
}

void AccessScreen::AccessResetKeys() {
  SE();
  StopChoosing();
  // Only the keys go back to their defaults; the five switches stay as they are.
  options.keys = AccessOptions::kDefaultKeys;
  if (status) status->SetText("");
  Commit();
}

// Applies before storing, so a failed store costs only a warning here and the change has still
// been applied.
void AccessScreen::Commit() {
  access::Apply(options);
  if (!access::Store(options)) Log::Warning("AccessScreen: the options could not be stored");
  Refresh();
}

void AccessScreen::Refresh() {
  for (int i = 0; i < kSwitches; ++i) {
    const bool on = Flag(options, i);
    SetWording(switchTexts[static_cast<size_t>(i)], on ? "ON" : "OFF", on ? "オン" : "オフ");
  }
  // Key names are the keyboard's own, in either language.
  for (size_t i = 0; i < keyTexts.size(); ++i) {
    if (keyTexts[i]) keyTexts[i]->SetText(access::KeyName(options.keys[i]));
  }
}

void AccessScreen::StopChoosing() {
  // Withdraws the capture only if this page has a choice waiting, so that a capture set elsewhere
  // is left alone.
  if (choosing >= 0) Input::CaptureNextKey(nullptr);
  choosing = -1;
}

// The waiting callback holds this object, so it must not outlast the page.
void AccessScreen::OnDisable() { StopChoosing(); }

}  // namespace tv
