// What the points figure and the bonus figures share: the references, the
// flight into the displayed total and the sound handler their animations call.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tv {

class Animator;
class RectTransform;
class Result;
class ResultPoints;
class SESystem;

class PointFlight : public Component {
 public:
  PointFlight();

  Animator* _animator = nullptr;
  ResultPoints* _resultPoint = nullptr;
  RectTransform* TargetPosition = nullptr;
  RectTransform* ThisPosition = nullptr;
  Result* _result = nullptr;
  Vector3 StartPosition{};
  SESystem* _SESystem = nullptr;
  std::int32_t AddNum = 0;
  float rate = 0;
  float Speed = 50;
  bool MoveOK = false;

  void Start() override;
  void Update() override;
  void MoveSet();
  void Move();
  void SE(int _seNum);
  // Called when the disappear animation ends.
  virtual void AnimeFinish() = 0;

 protected:
  // Adds the carried value to the displayed total and removes the figure.
  void Arrive();
};

}  // namespace tv
