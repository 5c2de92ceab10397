#include "scenes/Scenes.h"

#include "menus/Setting.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "playerdata/SaveManager.h"
#include "scenes/GameConfig.h"

namespace tv {

GameObject* CreateSettingObject() {
  GameObject* object = GameObject::Create("Setting");
  object->SetTag("Setting");
  Setting* setting = object->AddComponent<Setting>();
  setting->maxLevel = GameConfig::kMaxLevel;
  setting->maxChallenge = GameConfig::kMaxChallenge;
  setting->OPConditiion = GameConfig::ChallengeOpenLevels();
  object->AddComponent<SaveManager>();
  return object;
}

void RegisterScenes() {
  // Build index 0: start-up. The content download joins it later.
  SceneManager::Register("Opening", 0, [](Scene&) { CreateSettingObject(); });
}

}  // namespace tv
