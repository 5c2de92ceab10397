/*
 * Loads the numbered sound effects when the scene starts and plays them on request. Start fills SE
 * with one slot for each name in the bundle, and SEPlay, also reachable by message, uses its
 * argument as an index into that list.
 */
#include "audio/SESystem.h"

#include "content/AssetBundleManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace tv {

SESystem::SESystem() { RegisterHandler("SEPlay", &SESystem::SEPlay); }

void SESystem::Start() {
  if (GameObject* o = GameObject::FindWithTag("AssetBundle")) {
    assetBundleManager = o->GetComponent<AssetBundleManager>();
  }
  if (assetBundleManager) {
    Counts = assetBundleManager->CacheSE ? assetBundleManager->CacheSE->GetAllAssetNames()
                                         : std::vector<std::string>{};
    SE.assign(Counts.size(), nullptr);
    // Slot i holds the clip asked for by that number: three names give "0", "1" and "2".
    for (size_t i = 0; i < SE.size(); ++i) SE[i] = assetBundleManager->GetSEFromAssetBundle(std::to_string(i));
  }
  SEAudio = gameObject()->GetComponent<AudioSource>();
}

void SESystem::SEPlay(int seNum) {
  // Any value of se but 0 mutes the effects.
  if (se != 0) return;
  // A number outside the loaded effects plays nothing rather than reading past the list.
  if (seNum < 0 || static_cast<size_t>(seNum) >= SE.size()) {
    Log::Warning("SEPlay: no sound effect " + std::to_string(seNum));
    return;
  }
  if (SEAudio) SEAudio->PlayOneShot(SE[static_cast<size_t>(seNum)]);
}

}  // namespace tv
