/*
 * Sets up what the scenes share and tells the scene manager how to build each one. Registering
 * stores a build function under a name and an index, so a scene is built only when its function
 * runs. The two object makers here supply the settings, saving and sound objects, which other code
 * finds by tag. Resetting returns process-wide state to its starting values.
 */
#include "scenes/Scenes.h"

#include "audio/AudioManager.h"
#include "audio/SESystem.h"
#include "base/AccessSettings.h"
#include "base/GameConfig.h"
#include "base/Setting.h"
#include "content/AssetBundleManager.h"
#include "drill/Drill.h"
#include "platform/ProcessState.h"
#include "platform/core/AppIdentity.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/KeyboardFocus.h"
#include "playerdata/SaveManager.h"

#include "base/GameConfig.h"
#include "scenes/DrillScene.h"
#include "scenes/LevelScene.h"
#include "play/LevelTable.h"
#include "scenes/OpeningScene.h"
#include "scenes/TitleScene.h"

namespace tv {

void ResetGameState() {
  // Runs first, so the game's own values set below are the ones that remain.
  ResetProcessState();
  SetAppIdentity(GameConfig::Identity());
  // Applies default options, not the saved ones; CreateSettingObject loads those.
  access::Apply({});
  Drill::Current() = Drill{};
  AssetBundleManager::sceneAfterDownload = "Title";
}

GameObject* CreateSettingObject() {
  // Every scene starts with the player's accessibility options and the
  // keyboard's focus ring.
  access::Apply(access::Load());
  AttachFocusRing();
  GameObject* object = GameObject::Create("Setting");
  object->SetTag("Setting");
  Setting* setting = object->AddComponent<Setting>();
  setting->maxLevel = GameConfig::kMaxLevel;
  setting->maxChallenge = GameConfig::kMaxChallenge;
  setting->OPConditiion = GameConfig::ChallengeOpenLevels();
  object->AddComponent<SaveManager>();
  return object;
}

AudioManager* CreateSoundObjects(int musicMode) {
  GameObject* music = GameObject::Create("MainAudio");
  music->SetTag("MainAudio");
  music->AddComponent<AudioSource>();
  AudioManager* manager = music->AddComponent<AudioManager>();
  manager->BGMode = musicMode;
  GameObject* effects = GameObject::Create("SEAudio");
  effects->SetTag("SEAudio");
  effects->AddComponent<AudioSource>();
  effects->AddComponent<SESystem>();
  return manager;
}

void RegisterScenes(const LevelTable& levels) {
  // Build index 0: start-up and download; levels take the indices 1 to 100.
  SceneManager::Register("Opening", 0, [](Scene&) { BuildOpeningScene(); });
  // Follows the last level's index, so raising kMaxLevel moves the title as well.
  SceneManager::Register("Title", GameConfig::kMaxLevel + 1, [](Scene&) { BuildTitleScene(); });
  RegisterLevelScenes(levels);
  RegisterDrillScenes();
}

void RegisterScenes() {
  std::string error;
  if (std::optional<LevelTable> levels = LevelTable::Load(LevelTable::DefaultPath(), error)) {
    RegisterScenes(*levels);
  } else {
    // The failure is logged and an empty table passed on, so the opening and title scenes are
    // still registered.
    Log::Error("No level scenes: " + error);
    RegisterScenes(LevelTable{});
  }
}

}  // namespace tv
