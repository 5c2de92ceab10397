// The daily login bonus: on the first visit to the title screen of a new
// calendar day, adds the bonus points and plays the bonus panel with confetti.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace tv {

class Animator;
class GameObject;
class SaveManager;
class Template;

class LoginBonus : public Component {
 public:
  SaveManager* saveManager = nullptr;
  Animator* _animator = nullptr;
  // The title's manager (tag "TitleManager"), told by message to show the new total.
  GameObject* titleUIManger = nullptr;
  // The celebration; its copy carries the tag "correctEffect" so that the
  // panel's close removes it. None: the bonus comes without confetti.
  const Template* Confetti = nullptr;
  std::int32_t BonusPoints = 100;

  void Start() override;
};

}  // namespace tv
