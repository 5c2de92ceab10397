/*
 * Picks and plays the background music of a scene. Start chooses random tracks from the loaded
 * bundles, starts the scene's track and then applies the stored music switch. PlayOneShot plays a
 * clip once, so Update starts the track again when the source falls silent, while Play is set.
 * Play begins false and is changed by AudioSet. ResultAudioChange stops the source and plays the
 * result track that Start chose in gameplay mode.
 */
#include "audio/AudioManager.h"

#include "content/AssetBundleManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/storage/PlayerPrefs.h"

namespace tv {

void AudioManager::Awake() { audioSource = gameObject()->GetComponent<AudioSource>(); }

void AudioManager::Start() {
  if (GameObject* o = GameObject::FindWithTag("AssetBundle")) {
    assetBundleManager = o->GetComponent<AssetBundleManager>();
  }
  if (assetBundleManager && (BGMode == 0 || BGMode == 1)) {
    const bool title = BGMode == 0;
    const std::shared_ptr<AssetBundle>& bundle =
        title ? assetBundleManager->CacheTitle : assetBundleManager->CacheGameplay;
    // A bundle that is not there is treated as one without tracks.
    count = bundle ? bundle->GetAllAssetNames() : std::vector<std::string>{};
    for (const std::string& name : count) Log::Info((title ? "Title audio Name " : "Start audio Name ") + name);
    PlayIndex = Random::Range(0, static_cast<int>(count.size()));
    // Clips are asked for by their number as text, such as "2", not by the names listed above.
    ac = title ? assetBundleManager->GetTitleAudioClipFromAssetBundle(std::to_string(PlayIndex))
               : assetBundleManager->GetGameplayAudioFromAssetBundle(std::to_string(PlayIndex));
    if (!title) {
      const auto& results = assetBundleManager->CacheResult;
      countRe = results ? results->GetAllAssetNames() : std::vector<std::string>{};
      Resultindex = Random::Range(0, static_cast<int>(countRe.size()));
      ResultBG = assetBundleManager->GetResultAudioFromAssetBundle(std::to_string(Resultindex));
    }
  }
  if (audioSource) {
    audioSource->PlayOneShot(ac);
    audioSource->SetVolume(0.75f);
  }
  ApplyMusicSwitch();
}

void AudioManager::ApplyMusicSwitch() {
  // Without a stored setting, the present value of music decides. This method can switch music off
  // but never on.
  if (PlayerPrefs::HasKey("Music")) music = PlayerPrefs::GetInt("Music");
  if (music == 0) {
    if (audioSource) audioSource->SetEnabled(false);
    SetEnabled(false);
  }
}

void AudioManager::Update() {
  if (audioSource && !audioSource->isPlaying() && Play) audioSource->PlayOneShot(ac);
}

// Here 0 means on and 1 means off, the reverse of the stored Music value; other numbers change
// nothing.
void AudioManager::AudioSet(int _music) {
  // The record may be applied before this component's creation hook has run.
  if (!audioSource) audioSource = gameObject()->GetComponent<AudioSource>();
  if (_music == 0) {
    Play = true;
    if (audioSource) audioSource->SetEnabled(true);
  } else if (_music == 1) {
    Play = false;
    if (audioSource) audioSource->SetEnabled(false);
  }
}

void AudioManager::ResultAudioChange() {
  if (audioSource) {
    audioSource->Stop();
    audioSource->PlayOneShot(ResultBG);
  }
  ApplyMusicSwitch();
}

}  // namespace tv
