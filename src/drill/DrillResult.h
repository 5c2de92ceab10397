// The end of a practice round or a span trial, on the scene's result object
// that the round controller shows after the last round. A practice round is
// summed up and kept in the history; a span trial moves the staircase on and
// starts the next trial, and the test's last one shows the span beside the
// best before it. The player record is never touched.
#pragma once

#include "platform/core/Component.h"

namespace tv {

class GameObject;
class Text;

class DrillResult : public Component {
 public:
  DrillResult();

  // Set by the scene.
  GameObject* panel = nullptr;  // the card, shown once there is something to show
  Text* title = nullptr;
  Text* figure = nullptr;       // the big figure: accuracy, or the span
  Text* detail = nullptr;       // the lines under it
  Text* note = nullptr;

  void OnEnable() override;
  // Enter plays again, Escape is done, once the panel shows.
  void Update() override;
  void Again();
  void Done();

 private:
  void Practice();
  void Span();
  bool finished_ = false;
};

}  // namespace tv
