// The parts of one answer slot or answer-grid cell: its entry text and its
// entry picture, set by the scene and read by answer entry and press effects.
#pragma once

#include "platform/core/Component.h"

namespace tv {

class Image;
class Text;

class AnswerImageSetting : public Component {
 public:
  Text* _text = nullptr;
  Image* _image = nullptr;
};

}  // namespace tv
