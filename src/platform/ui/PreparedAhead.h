// Marks a subtree that is hidden now and shown later in one step (a level's
// answer keys, say): the renderer uploads its pictures and lays out its texts
// in frames that have time to spare, so the frame that shows it has no such
// work left to stretch it.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace tv {

class PreparedAhead : public Component {
 public:
  PreparedAhead();
  ~PreparedAhead() override;

  // Every marker that exists, in order of creation (main thread only).
  // Registered when made, not in Awake: the marked object is usually
  // inactive, and an inactive object wakes only when first shown.
  static const std::vector<PreparedAhead*>& All();
  // Bumped whenever a marker comes or goes.
  static unsigned version();
};

}  // namespace tv
