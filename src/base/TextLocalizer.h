// Makes a fixed text follow the device's system language (not the game's
// setting): on a Japanese device it takes its Japanese text and font.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace tv {

class Text;

class TextLocalizer : public Component {
 public:
  Text* _text = nullptr;
  std::string JapaneseText;

  void Awake() override;
};

}  // namespace tv
