/*
 * Two components that drive the manager's loaders from their own coroutines, one bundle at a time,
 * after looking the manager up in Awake.
 */
#include "content/OpeningLoad.h"

#include "content/AssetBundleManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace tv {
namespace {
// These two find the manager under "GameController": they serve scenes whose
// manager carries that tag.
AssetBundleManager* ManagerOnGameController() {
  GameObject* o = GameObject::FindWithTag("GameController");
  return o ? o->GetComponent<AssetBundleManager>() : nullptr;
}
}  // namespace

void OpeningLoad::Awake() {
  Log::Info("Hello!");
  assetBundleManager = ManagerOnGameController();
  StartCoroutine(LoadStart());
}

Task OpeningLoad::LoadStart() {
  // Without a manager nothing is fetched, but the scene change below still happens.
  if (assetBundleManager) {
    // Rows 0 to 8 of the manager's table, "bg" to "title"; the four shape bundles and "ui" stay
    // out. A failed bundle does not end the loop.
    for (int i = 0; i < 9; ++i) {
      co_await assetBundleManager->Loader(i);
      Log::Info(std::string(AssetBundleManager::CompletionLabel(i)) + " Done!!");
    }
  }
  Log::Info("All Done!!");
  Next();
}

void OpeningLoad::Next() { SceneManager::LoadScene("Title"); }

void LoadManager::Awake() { assetBundleManager = ManagerOnGameController(); }

void LoadManager::Start() { StartCoroutine(Run()); }

Task LoadManager::Run() {
  if (assetBundleManager) co_await assetBundleManager->Loader(0);
  Log::Info("Done!!");
}

}  // namespace tv
