// Tells the player, once a run, that progress cannot be saved (a full or
// read-only data folder): shows its message for a few seconds on the title.
#pragma once

#include "platform/core/Component.h"

namespace tv {

class GameObject;

class SaveNotice : public Component {
 public:
  // The message, hidden until a save has failed.
  GameObject* notice = nullptr;
  float ShowSeconds = 6;

  void Start() override;
  void Update() override;

 private:
  bool checked_ = false;
  float left_ = 0;
};

}  // namespace tv
