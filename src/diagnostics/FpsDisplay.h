// The frame-rate display: frames counted over real time, shown in the text
// element of the component's own object about twice a second.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace tv {

class Text;

class FpsDisplay : public Component {
 public:
  Text* _text = nullptr;  // taken from the own object at start

  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  int32_t frameCount = 0;
  float prevTime = 0;  // real seconds since start at the last refresh
  float fps = 0;
};

}  // namespace tv
