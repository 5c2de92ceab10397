// The global configuration object on the object tagged "Setting": level and
// challenge counts, the player level at which each challenge opens, and the
// current language (1 Japanese, anything else English).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace tv {

class Setting : public Component {
 public:
  std::int32_t maxLevel = 5;
  std::int32_t maxChallenge = 15;
  std::vector<std::int32_t> OPConditiion = std::vector<std::int32_t>(15, 20);
  std::int32_t language = 0;

  // Survive scene loads; a second copy brought by a later scene removes itself.
  void Start() override;
};

}  // namespace tv
