// A bundle manager that only holds what a test gives it. Added to an active
// object, its creation hook would start fetching all fourteen bundles before
// it could be switched off; added while the object is inactive, it is off
// before any hook runs.
#pragma once

#include "content/AssetBundleManager.h"
#include "platform/core/GameObject.h"

namespace tv::test {

inline AssetBundleManager* AddHeldBundles(GameObject* o) {
  const bool active = o->activeSelf();
  o->SetActive(false);
  auto* m = o->AddComponent<AssetBundleManager>();
  m->SetEnabled(false);
  o->SetActive(active);
  return m;
}

}  // namespace tv::test
