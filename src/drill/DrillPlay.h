// On the round controller of a practice or span scene: names the play in the
// information bar, and from a span test's second trial on goes straight to
// the question (the start panel and countdown were seen at its first trial).
// A span scene left before its trial is judged (Home or Retry in the pause
// dialog, a closed game) leaves the test: the pause dialog says beforehand
// whether the history keeps it.
#pragma once

#include "platform/core/Component.h"

namespace tv {

class GameManager;
class Text;

class DrillPlay : public Component {
 public:
  // Set by the scene: the pause dialog's line on leaving a span test.
  Text* leaveNote = nullptr;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  GameManager* gm_ = nullptr;
  bool startNow_ = false;
  int trial_ = -1;  // the span trial this scene plays; -1 in practice
};

}  // namespace tv
