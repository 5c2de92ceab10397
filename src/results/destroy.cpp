// Self-removal after a fixed time.
#include "results/destroy.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace tv {

void destroy::Update() {
  DestroyTime -= Time::deltaTime;
  if (DestroyTime <= 0) GameObject::Destroy(gameObject());
}

}  // namespace tv
