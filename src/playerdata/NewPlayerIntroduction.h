// The first-start overlay: asks for the player's name, greets the player by
// it in the game's language and hands control back to the title animator.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace tv {

class Animator;
class GameObject;
class InputField;
class SaveManager;
class SESystem;
class Text;

class NewPlayerIntroduction : public Component {
 public:
  NewPlayerIntroduction();

  SaveManager* saveManager = nullptr;
  Animator* _animator = nullptr;
  GameObject* titleUIManger = nullptr;  // the object tagged "TitleManager"
  InputField* inputField = nullptr;
  Text* welcomeMessage = nullptr;
  SESystem* _SESystem = nullptr;
  // Font size of the Japanese greeting; 0 keeps the text's own size.
  std::int32_t TextSize = 0;

  void Start() override;
  void InPutOk();
  void NewPlayerEnd();
};

}  // namespace tv
