// A reduced start-up: the first nine bundles only, then "Title" whatever came in.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace tv {

class AssetBundleManager;

class OpeningLoad : public Component {
 public:
  void Awake() override;
  Task LoadStart();

 private:
  void Next();
  AssetBundleManager* assetBundleManager = nullptr;
};

// Fetches the background bundle "bg" alone.
class LoadManager : public Component {
 public:
  void Awake() override;
  void Start() override;

 private:
  Task Run();
  AssetBundleManager* assetBundleManager = nullptr;
};

}  // namespace tv
