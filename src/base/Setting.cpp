#include "base/Setting.h"

#include <vector>

#include "platform/core/GameObject.h"

namespace tv {

void Setting::Start() {
  GameObject::DontDestroyOnLoad(gameObject());
  // Kept objects come first in tag order, in the order they were kept: the
  // one that was there first leads, also when two start in the same frame.
  std::vector<GameObject*> all = GameObject::FindGameObjectsWithTag("Setting");
  if (all.size() == 2 && all.front() != gameObject()) GameObject::Destroy(gameObject());
}

}  // namespace tv
