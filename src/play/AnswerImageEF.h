// The press effect: coloured pieces that fly out of an answer slot or cell
// when an entry is made; at its end the entry shows and the slot keeps the colour.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace tv {

class Animator;
class GameManager;
class Image;
class Text;

class AnswerImageEF : public Component {
 public:
  AnswerImageEF();

  Animator* animator = nullptr;
  std::vector<Image*> efImage;
  Image* parentButton = nullptr;
  Text* brotherText = nullptr;
  Image* brotherImage = nullptr;
  std::int32_t num = 0;
  GameManager* gamemanager = nullptr;
  std::vector<Text*> _text;
  std::vector<Image*> _image;

  void Start() override;
  void ButtonSet();
  void EffectAnimeFinish();
  // Ends the effect at once (an entry confirmed or deleted while it plays),
  // so the entry it hides still shows.
  void FinishNow();

 private:
  void SetUp();
  bool setUp_ = false;
  bool finished_ = false;
};

}  // namespace tv
