// The download button of the ask dialog: its press animation hands over to
// the content manager's download.
#pragma once

#include "platform/core/Component.h"

namespace tv {

class Animator;
class AssetBundleManager;

class AskIos : public Component {
 public:
  AskIos();
  void Start() override;
  void DownloadPressed();
  void PressedFinish();

 private:
  Animator* animator = nullptr;
  AssetBundleManager* assetBundleManager = nullptr;
};

}  // namespace tv
