// The accessibility page of the settings: five switches (colour-blind
// palette, patterns, large text, high contrast, reduced motion) that take
// effect and are stored at once, and the keys of the four key actions, each
// chosen by pressing its button and then the key. Escape while choosing
// keeps the old key (except for Back, which may take Escape).
#pragma once

#include <array>
#include <vector>

#include "base/AccessSettings.h"
#include "platform/core/Component.h"

namespace tv {

class PageSlide;
class SESystem;
class Text;

class AccessScreen : public Component {
 public:
  AccessScreen();

  enum Switch { kColourBlind, kPatterns, kLargeText, kHighContrast, kReducedMotion, kSwitches };

  // Set by the scene.
  PageSlide* slide = nullptr;
  std::array<Text*, kSwitches> switchTexts{};
  std::array<Text*, AccessOptions::kActions> keyTexts{};
  Text* status = nullptr;

  AccessOptions options;
  int choosing = -1;  // the action waiting for its key, or -1

  void AccessOpen();
  void AccessClose();
  void AccessToggle(int which);
  void AccessBind(int action);
  void AccessResetKeys();

  void OnDisable() override;

 private:
  void Take(KeyAction action, SDL_Keycode key);
  void Commit();
  void Refresh();
  void StopChoosing();
  void SE();
};

}  // namespace tv
