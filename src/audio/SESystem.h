// Numbered sound effects from the "se" bundle, layered on one audio source.
// On the object tagged "SEAudio".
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

class SESystem : public Component {
 public:
  SESystem();

  std::vector<std::shared_ptr<AudioClip>> SE;
  std::int32_t se = 0;

  void Start() override;
  void SEPlay(int seNum);

 private:
  AudioSource* SEAudio = nullptr;
  std::vector<std::string> Counts;
  AssetBundleManager* assetBundleManager = nullptr;
};

}  // namespace tv
