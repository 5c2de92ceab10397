// The background music of a scene: a random track of the "title" or
// "gameplay" bundle, repeated while music is on, and the result track.
// On the object tagged "MainAudio" with its audio source.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace tv {

class AssetBundleManager;
class AudioClip;
class AudioSource;

class AudioManager : public Component {
 public:
  std::shared_ptr<AudioClip> ac;
  std::int32_t music = 1;
  std::int32_t BGMode = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  void AudioSet(int _music);
  void ResultAudioChange();

  // For tests and the result panel: what is playing.
  AudioSource* source() const { return audioSource; }
  const std::shared_ptr<AudioClip>& resultTrack() const { return ResultBG; }
  bool repeating() const { return Play; }

 private:
  // Music switch: the stored setting "Music", when present, overrides the scene.
  void ApplyMusicSwitch();

  AudioSource* audioSource = nullptr;
  bool Play = false;
  std::shared_ptr<AudioClip> ResultBG;
  AssetBundleManager* assetBundleManager = nullptr;
  std::int32_t PlayIndex = 0;
  std::int32_t Resultindex = 0;
  std::vector<std::string> count;
  std::vector<std::string> countRe;
};

}  // namespace tv
