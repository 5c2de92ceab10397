// The information bar's three texts: the round counter, the level title and
// the number of correct rounds; the round controller writes them.
#pragma once

#include "platform/core/Component.h"

namespace tv {

class Text;

class informationUI : public Component {
 public:
  Text* round = nullptr;
  Text* gameMode = nullptr;
  Text* correct = nullptr;
};

}  // namespace tv
