// Makes a fixed text follow the game's language: in Japanese it takes its
// Japanese wording, the Japanese font and, if given, its Japanese size.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace tv {

class Setting;
class Text;

class LanguageSetter : public Component {
 public:
  LanguageSetter();

  Setting* setting = nullptr;
  Text* _text = nullptr;
  std::string Japanese;
  // Japanese font size; 0 keeps the text's size.
  std::int32_t TextSize = 0;

  void Awake() override;
  void Start() override;
  void LanguegeSet();
  // Takes its text and the setting, then LanguegeSet: at creation, at the
  // start hook, and when its fields are set on an object already live.
  void Follow();
};

}  // namespace tv
