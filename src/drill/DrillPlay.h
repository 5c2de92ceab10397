// On the round controller of a practice or span scene: names the play in the
// information bar, and from a span test's second trial on goes straight to
// the question (the start panel and countdown were seen at its first trial).
#pragma once

#include "platform/core/Component.h"

namespace tv {

class GameManager;

class DrillPlay : public Component {
 public:
  void Start() override;
  void Update() override;

 private:
  GameManager* gm_ = nullptr;
  bool startNow_ = false;
};

}  // namespace tv
