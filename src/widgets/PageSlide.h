// A page that opens over another title page: it slides in from the right
// while the page below slides off to the left, in the title's own time and
// easing, and back. Presses wait while it moves.
#pragma once

#include "platform/core/Component.h"

namespace tv {

class GameObject;

class PageSlide : public Component {
 public:
  GameObject* returnPage = nullptr;  // the page it opens over and goes back to

  void Open();
  void Close();
  bool sliding() const { return time_ >= 0; }

  void Update() override;

 private:
  float time_ = -1;  // seconds into the slide, or -1
  bool opening_ = false;
};

}  // namespace tv
