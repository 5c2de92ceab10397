// The displayed lifetime total of the result panel (tag "PointText"): counts
// up to each addition that a points or bonus figure brings.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace tv {

class Text;

class ResultPoints : public Component {
 public:
  Text* _text = nullptr;
  bool IncrementNum = false;
  float InitialNum = 0;
  float AddedNum = 0;
  // The total at the end of the last finished count, and the running target.
  std::int64_t _initialNum = 0;
  std::int64_t _addedNum = 0;
  // Points per second; below the frame rate the count would not move.
  float Speed = 240;

  void Awake() override;
  void Start() override;
  void Update() override;
  // The total the level starts from, shown at once.
  void initialNum(std::int64_t total);
  void AddNumSet(std::int64_t _addNum);
  void AddNum();

 private:
  void Show(std::int64_t value);
};

}  // namespace tv
