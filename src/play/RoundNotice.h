// What a judged round says besides its banners: "Time's up!" when the answer
// time ran out, and, when the right answer is revealed, a caption that calls
// it the right answer in place of the player's own.
#pragma once

#include "platform/core/Component.h"

namespace tv {

class GameObject;
class Text;

class RoundNotice : public Component {
 public:
  // Set by the scene; any may be missing.
  Text* timeUp = nullptr;
  GameObject* yourAnswer = nullptr;   // the answer slots' usual caption
  GameObject* rightAnswer = nullptr;  // the caption of a revealed right answer

  // After a judgement: a wrong answer shows the right one, labelled so.
  void Judged(bool correct, bool timedOut);
  // Before the next question: back to the usual captions.
  void Clear();
};

}  // namespace tv
