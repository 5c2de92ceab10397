// A fixed word picture from the "letter" sheet the round controller loaded.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace tv {

class GameManager;
class Image;

class LetterSet : public Component {
 public:
  GameManager* gameManager = nullptr;
  Image* _image = nullptr;
  std::int32_t LetterNum = 0;

  void Start() override;
};

}  // namespace tv
