// Fetches the fourteen content bundles at start, shows the progress and any
// failure, and serves their pictures and clips to every later scene. Lives on
// the object tagged "AssetBundle", which outlives scene loads.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace tv {

class AssetBundle;
class AudioClip;
class BundleFetch;
class GameObject;
class Image;
class Sprite;
class Text;

class AssetBundleManager : public Component {
 public:
  AssetBundleManager();
  ~AssetBundleManager() override;

  std::shared_ptr<AssetBundle> CacheChallengeSamnail;
  std::shared_ptr<AssetBundle> CacheGameplay;
  std::shared_ptr<AssetBundle> CacheResult;
  std::shared_ptr<AssetBundle> CacheSE;
  std::shared_ptr<AssetBundle> CacheStageSamnail;
  std::shared_ptr<AssetBundle> CacheSamnail;
  std::shared_ptr<AssetBundle> CacheTitle;
  std::shared_ptr<AssetBundle> CacheShape0;
  std::shared_ptr<AssetBundle> CacheShape1;
  std::shared_ptr<AssetBundle> CacheShape2;
  std::shared_ptr<AssetBundle> CacheShape3;
  std::shared_ptr<AssetBundle> CacheUI;
  std::vector<std::string> BundleName;
  GameObject* LoadingAnime = nullptr;
  GameObject* AskAnime = nullptr;
  Text* askText = nullptr;
  Image* ProgressBar = nullptr;
  float progress = 0;
  float progressBase = 0;
  int progressCount = 0;
  // The technical reason of the latest failure, on the panel's small line
  // under its plain sentence.
  Text* ErrorText = nullptr;
  GameObject* ErrorSet = nullptr;
  // The pictures ("bundle/asset.png") that the scene after the download
  // shows first, asked for as the fetches start (their bundles go first):
  // each starts decoding as soon as its bundle is in and is held until that
  // scene has started, so that its first frame finds them ready (scene). Set
  // before the manager's creation hook runs (add it to an inactive object).
  std::function<std::vector<std::string>()> picturesAhead;
  // Makes the loading screen and error panel and sets the fields above that
  // they hold; left to the manager, which calls it only once the start takes
  // longer than a glance, fails, or asks first (scene).
  std::function<void()> buildScreen;
  // Makes the loading screen now, if it is not made yet.
  void BuildScreen();
  // Whether every bundle has a copy in the cache at the version asked for.
  static bool EveryBundleCached();
  // The table's rows in the order their fetches start: those holding any of
  // `picturesFirst` ("bundle/asset.png") first, each part in table order.
  static std::vector<int> FetchOrder(const std::vector<std::string>& picturesFirst);

  // The version every bundle is asked for.
  static constexpr int kVersion = 7;
  // The content server's base address: the setting, or the generated content
  // folder of this build.
  static std::string BaseAddress();
  // Where Next goes once everything is in ("Title"; --scene changes it).
  static std::string sceneAfterDownload;

  void Awake() override;
  void Start() override;
  void Update() override;

  Task LoadStart();
  Task LoadAssetBundleCoroutineBG();
  Task LoadAssetBundleCoroutineChallenge();
  Task LoadAssetBundleCoroutineChallengeSamnail();
  Task LoadAssetBundleCoroutineGameplay();
  Task LoadAssetBundleCoroutineResult();
  Task LoadAssetBundleCoroutineSE();
  Task LoadAssetBundleCoroutineStaggeSamnail();
  Task LoadAssetBundleCoroutineSumnail();
  Task LoadAssetBundleCoroutineTitle();
  Task LoadAssetBundleCoroutineShape0();
  Task LoadAssetBundleCoroutineShape1();
  Task LoadAssetBundleCoroutineShape2();
  Task LoadAssetBundleCoroutineShape3();
  Task LoadAssetBundleCoroutineUI();

  void DownloadButton();
  void Retry();
  void OnCallExit();

  std::shared_ptr<Sprite> GetSpriteFromAssetBundle(const std::string& assetName);
  std::shared_ptr<Sprite> GetSpriteFromAssetBundleCH(const std::string& assetName);
  std::shared_ptr<AudioClip> GetTitleAudioClipFromAssetBundle(const std::string& assetName);
  std::shared_ptr<AudioClip> GetGameplayAudioFromAssetBundle(const std::string& assetName);
  std::shared_ptr<AudioClip> GetResultAudioFromAssetBundle(const std::string& assetName);
  std::shared_ptr<AudioClip> GetSEFromAssetBundle(const std::string& assetName);

  // The completion label of bundle row `index` (0-based), as LoadStart logs it.
  static const char* CompletionLabel(int index);
  // The loader task of bundle row `index` (0-based).
  Task Loader(int index);

  bool failed() const { return error; }
  // Hands over already loaded background bundles (tests and tools that do
  // not run the download).
  void SetBackgroundBundles(std::shared_ptr<AssetBundle> bg, std::shared_ptr<AssetBundle> challenge) {
    CacheBG = std::move(bg);
    CacheChallenge = std::move(challenge);
  }

 private:
  std::shared_ptr<AssetBundle>& Field(int index);
  std::unique_ptr<BundleFetch> StartFetch(int index);
  void Next();
  void DecodeAhead(int index, AssetBundle& bundle);
  // The bundle of a fetch that has ended well, taken from it once, its
  // pictures ahead set decoding at once; null while running or after a failure.
  std::shared_ptr<AssetBundle> Arrive(int index, BundleFetch& fetch);
  void ArriveAll();
  const std::vector<std::string>& AheadNames();
  // Waits within this frame (a few milliseconds at most) for a fetch that
  // reads a cached copy, taking what else arrives meanwhile.
  void AwaitCachedRead(BundleFetch& fetch);
  template <class Asset, class Load>
  std::shared_ptr<Asset> Lookup(const char* operation, int row, const std::string& assetName,
                                const char* extension, Load load);

  std::shared_ptr<AssetBundle> CacheBG;
  std::shared_ptr<AssetBundle> CacheChallenge;
  bool onProgress = false;
  bool error = false;
  // Fetches that LoadStart set going side by side, each taken by its loader.
  std::unique_ptr<BundleFetch> prefetched_[14];
  bool cachedRead_[14] = {};  // its fetch reads a copy already on the device
  std::shared_ptr<AssetBundle> arrived_[14];  // taken from its fetch before its loader's turn
  long waitFrame_ = -1;  // the frame whose waiting time is being spent
  double waitUntil_ = 0;
  float startedAt_ = 0;  // engine time of the start hook
  std::optional<std::vector<std::string>> aheadNames_;
  std::vector<std::shared_ptr<Sprite>> ahead_;
};

}  // namespace tv
