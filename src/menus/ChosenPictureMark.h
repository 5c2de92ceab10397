// Marks the picture chosen in the profile editor: a coloured rim behind the
// choice that the editor's PictureNum names, moved when the choice changes.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace tv {

class GameObject;
class ProfileEdit;

class ChosenPictureMark : public Component {
 public:
  // Set by the scene.
  ProfileEdit* editor = nullptr;
  std::vector<GameObject*> choices;  // by picture index
  GameObject* mark = nullptr;

  void Update() override;

 private:
  int shown_ = -2;
};

}  // namespace tv
