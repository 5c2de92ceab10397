/*
 * Keeps its object across scene loads, and destroys it at start if exactly two objects carry the
 * "Setting" tag.
 */
#include "menus/Setting.h"

#include "platform/core/GameObject.h"

namespace tv {

void Setting::Start() {
  GameObject::DontDestroyOnLoad(gameObject());
  if (GameObject::FindGameObjectsWithTag("Setting").size() == 2) {
    GameObject::Destroy(gameObject());
  }
}

}  // namespace tv
