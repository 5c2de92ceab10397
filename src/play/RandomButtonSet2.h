// A self-contained random look: one of the pictures of a built-in folder,
// never its first.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace tv {

class Image;
class Sprite;

class RandomButtonSet2 : public Component {
 public:
  RandomButtonSet2();

  Image* button = nullptr;
  std::vector<std::shared_ptr<Sprite>> sprites;
  std::string fileName = "texture/buttons2";
  bool StartSet = false;

  void Start() override;
  void ButtonSetStart();
  void ButtonSet();
};

}  // namespace tv
