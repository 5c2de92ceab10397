// The flight of a points or bonus figure into the displayed total.
#include "results/PointFlight.h"

#include <algorithm>

#include "audio/SESystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "results/Result.h"
#include "results/ResultPoints.h"

namespace tv {

PointFlight::PointFlight() {
  RegisterHandler("MoveSet", &PointFlight::MoveSet);
  RegisterHandler("AnimeFinish", &PointFlight::AnimeFinish);
  RegisterHandler("SE", &PointFlight::SE);
}

void PointFlight::Start() {
  _animator = gameObject()->GetComponent<Animator>();
  if (GameObject* o = GameObject::FindWithTag("PointText")) {
    _resultPoint = o->GetComponent<ResultPoints>();
    TargetPosition = &o->transform();
  }
  ThisPosition = &transform();
  if (GameObject* o = GameObject::FindWithTag("Result")) _result = o->GetComponent<Result>();
  const Vector3& p = transform().localPosition();
  StartPosition = {p.x, p.y, 0};
  if (GameObject* o = GameObject::FindWithTag("SEAudio")) _SESystem = o->GetComponent<SESystem>();
}

void PointFlight::Update() {
  if (MoveOK) Move();
}

void PointFlight::MoveSet() { MoveOK = true; }

void PointFlight::Move() {
  // Reduced motion: the figure is at the total at once, then fades.
  rate = Animator::reducedMotion() ? 1.0f : rate + Time::deltaTime * 0.1f * Speed;
  const float t = std::clamp(rate, 0.0f, 1.0f);
  // The total is read each frame: it may move while the figure flies.
  Vector3 target = TargetPosition ? TargetPosition->localPosition() : StartPosition;
  if (ThisPosition) {
    ThisPosition->SetLocalPosition({StartPosition.x + (target.x - StartPosition.x) * t,
                                    StartPosition.y + (target.y - StartPosition.y) * t, 0});
  }
  if (rate >= 1) {
    MoveOK = false;
    if (_animator) _animator->SetBool("desappear", true);
  }
}

void PointFlight::SE(int _seNum) {
  if (_SESystem) _SESystem->SEPlay(_seNum);
}

void PointFlight::Arrive() {
  if (_resultPoint) _resultPoint->AddNumSet(AddNum);
  GameObject::Destroy(gameObject());
}

}  // namespace tv
