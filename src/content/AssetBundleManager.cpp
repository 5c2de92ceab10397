#include "content/AssetBundleManager.h"

#include <chrono>
#include <filesystem>

#include "base/ConfigKeys.h"
#include "base/Localizer.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/bundles/BundleCache.h"
#include "platform/bundles/BundleFetch.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture.h"

namespace tv {
namespace {

struct BundleRow {
  const char* name;
  const char* progressLabel;
  const char* completionLabel;
};

// The fetch order; labels as the debug log shows them.
constexpr BundleRow kBundles[14] = {
    {"bg", "BG", "BG"},
    {"challenge", "challenge", "Challenge"},
    {"challenge_samnail", "challenge_samnail", "ChallengeSamnail"},
    {"gameplay", "gameplay", "Gameplay"},
    {"result", "Result", "Result"},
    {"se", "SE", "SE"},
    {"stagge_samnail", "stagge_samnail", "StaggeSamnail"},
    {"sumnail", "Sumnail", "Sumnail"},
    {"title", "Title", "Title"},
    {"shape0", "shape0", "Shape0"},
    {"shape1", "shape1", "Shape1"},
    {"shape2", "shape2", "Shape2"},
    {"shape3", "shape3", "Shape3"},
    {"ui", "ui", "UI"},
};

// The reason as the error panel shows it: a server's answer in the game's
// language, anything else in the platform's own words (as the log has it).
void ShowReason(Text* text, const BundleFetch& fetch, const std::string& bundle) {
  if (fetch.httpStatus() == 0) {
    SetWording(text, fetch.error(), fetch.error());
    return;
  }
  const std::string status = std::to_string(fetch.httpStatus());
  SetWording(text, "Server answered " + status + " for " + bundle,
             bundle + " の取得で、サーバーが " + status + " を返しました");
}

}  // namespace

std::string AssetBundleManager::sceneAfterDownload = "Title";

AssetBundleManager::AssetBundleManager() {
  for (const BundleRow& row : kBundles) BundleName.emplace_back(row.name);
  RegisterHandler("DownloadButton", &AssetBundleManager::DownloadButton);
  RegisterHandler("Retry", &AssetBundleManager::Retry);
  RegisterHandler("OnCallExit", &AssetBundleManager::OnCallExit);
}

AssetBundleManager::~AssetBundleManager() = default;

std::string AssetBundleManager::BaseAddress() {
  std::string base = Config::Get(ContentKeys::kBaseUrl);
  if (base.empty()) base = std::string("file://") + TOLVANE_BUILD_DIR + "/content";
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

const char* AssetBundleManager::CompletionLabel(int index) { return kBundles[index].completionLabel; }

void AssetBundleManager::Awake() {
  Application::targetFrameRate = 60;
  // "Opening" loaded again (Retry) brings a second manager while the first,
  // kept across loads, still holds what it fetched: this one takes the
  // bundles over and the first goes, so one manager and one copy of each
  // bundle stay alive.
  for (GameObject* other : GameObject::FindGameObjectsWithTag("AssetBundle")) {
    if (other == gameObject()) continue;
    if (auto* old = other->GetComponent<AssetBundleManager>()) {
      for (int i = 0; i < 14; ++i) Field(i) = old->Field(i);
      GameObject::Destroy(other);
    }
  }
  // The start hook begins the sequence: every bundle not yet held is
  // fetched now already, side by side, so that cached ones are read on the
  // workers while the scene starts. The loaders still take them in the
  // table's order, so the log and the bar read as before, only sooner. A
  // manager switched off only holds bundles and fetches nothing.
  if (!enabled()) return;
  for (int i : FetchOrder(AheadNames())) {
    if (!Field(i) && !prefetched_[i]) prefetched_[i] = StartFetch(i);
  }
}

std::vector<int> AssetBundleManager::FetchOrder(const std::vector<std::string>& picturesFirst) {
  // The workers take fetches in the order given: the bundles holding what
  // the next scene's first frame shows go first, so those pictures decode
  // while the rest still downloads. The loaders still take them in the
  // table's order.
  auto showsFirst = [&picturesFirst](int i) {
    const std::string prefix = std::string(kBundles[i].name) + "/";
    for (const std::string& picture : picturesFirst)
      if (picture.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
  };
  std::vector<int> order;
  for (bool first : {true, false}) {
    for (int i = 0; i < 14; ++i)
      if (showsFirst(i) == first) order.push_back(i);
  }
  return order;
}

const std::vector<std::string>& AssetBundleManager::AheadNames() {
  if (!aheadNames_) aheadNames_ = picturesAhead ? picturesAhead() : std::vector<std::string>{};
  return *aheadNames_;
}

bool AssetBundleManager::EveryBundleCached() {
  for (const BundleRow& row : kBundles) {
    std::error_code ec;
    if (!std::filesystem::exists(BundleCache::CachePath(BaseAddress() + "/Android/" + row.name, kVersion), ec)) {
      return false;
    }
  }
  return true;
}

void AssetBundleManager::BuildScreen() {
  if (!buildScreen) return;
  std::function<void()> build = std::move(buildScreen);
  buildScreen = nullptr;
  build();
}

void AssetBundleManager::Start() {
  startedAt_ = Time::time;
  GameObject::DontDestroyOnLoad(gameObject());
  progressBase = 1.0f / static_cast<float>(BundleName.size());
  Log::Info(BundleCache::Root());
  if (LoadingAnime) LoadingAnime->SetActive(true);
  StartCoroutine(LoadStart());
}

void AssetBundleManager::Update() {
  ArriveAll();
  // A tenth of a second is where a start stops looking instant.
  if (buildScreen && onProgress && Time::time - startedAt_ >= 0.1f) BuildScreen();
  // The scene after the download has taken what it shows; the rest may go.
  if (!ahead_.empty() && !onProgress && SceneManager::GetActiveScene() &&
      SceneManager::GetActiveScene()->name() != "Opening") {
    ahead_.clear();
  }
  if (!onProgress) return;
  if (ProgressBar) ProgressBar->SetFillAmount(progress);
  Log::Info("ProgressCount " + std::to_string(progressCount));
}

Task AssetBundleManager::LoadStart() {
  onProgress = true;
  // A second sequence (the ask dialog's) fetches again what is not held.
  for (int i : FetchOrder(AheadNames())) {
    if (!Field(i) && !prefetched_[i]) prefetched_[i] = StartFetch(i);
  }
  for (int i = 0; i < 14; ++i) {
    co_await Loader(i);
    Log::Info(std::string(kBundles[i].completionLabel) + " Done!!");
  }
  Log::Info("All Done!!");
  if (!error) Next();
}

Task AssetBundleManager::Loader(int index) {
  const BundleRow& row = kBundles[index];
  std::shared_ptr<AssetBundle>& field = Field(index);
  if (field) {
    // Already held (taken over after a Retry): nothing to fetch.
    ++progressCount;
    co_return;
  }
  std::unique_ptr<BundleFetch> fetch = prefetched_[index] ? std::move(prefetched_[index]) : StartFetch(index);
  if (cachedRead_[index]) AwaitCachedRead(*fetch);
  // The bar follows this bundle even when its fetch, started early, is
  // already over by the time its turn comes.
  for (;;) {
    const bool done = fetch->isDone();
    progress = progressBase * static_cast<float>(progressCount) +
               fetch->progress() / static_cast<float>(BundleName.size());
    if (done) break;
    Log::Info(std::string("Loading ") + row.progressLabel);
    co_await NextFrame{};
  }
  ++progressCount;
  if (!fetch->error().empty()) {
    std::string text = fetch->error();
    Log::Info(text);
    co_await NextFrame{};
    error = true;
    onProgress = false;
    BuildScreen();
    if (ErrorSet) ErrorSet->SetActive(true);
    ShowReason(ErrorText, *fetch, row.name);
    if (LoadingAnime) LoadingAnime->SetActive(false);
  }
  if (Arrive(index, *fetch)) Field(index) = std::move(arrived_[index]);
}

std::shared_ptr<AssetBundle> AssetBundleManager::Arrive(int index, BundleFetch& fetch) {
  if (!arrived_[index] && fetch.isDone()) {
    if (std::unique_ptr<ContentBundle> bundle = fetch.TakeBundle()) {
      arrived_[index] = std::make_shared<AssetBundle>(std::move(bundle));
      DecodeAhead(index, *arrived_[index]);
    }
  }
  return arrived_[index];
}

void AssetBundleManager::ArriveAll() {
  for (int i = 0; i < 14; ++i) {
    if (prefetched_[i]) Arrive(i, *prefetched_[i]);
  }
}

void AssetBundleManager::AwaitCachedRead(BundleFetch& fetch) {
#ifndef __EMSCRIPTEN__
  // A copy on the device is read in a few milliseconds: waiting for it here
  // ends the Opening sooner than frames spent on a screen that goes. At most
  // most of a frame's time, which the frame would have been paced away
  // anyway; a slow disk only brings the frames back.
  const double mostPerFrame = 0.9 / (Application::targetFrameRate > 0 ? Application::targetFrameRate : 60);
  auto now = [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
  if (waitFrame_ != Time::frameCount) {
    waitFrame_ = Time::frameCount;
    waitUntil_ = now() + mostPerFrame;
  }
  for (;;) {
    const unsigned long long seen = BundleFetch::EndedCount();
    ArriveAll();
    const double left = waitUntil_ - now();
    if (fetch.isDone() || left <= 0) return;
    BundleFetch::AwaitEndedBeyond(seen, std::chrono::milliseconds(static_cast<long>(left * 1000) + 1));
  }
#else
  (void)fetch;  // the browser fetches while the page's frames run
#endif
}

void AssetBundleManager::DecodeAhead(int index, AssetBundle& bundle) {
  const std::string prefix = std::string(kBundles[index].name) + "/";
  for (const std::string& picture : AheadNames()) {
    if (picture.compare(0, prefix.size(), prefix) != 0) continue;
    // A picture's sprite starts its decode on a worker at once, ahead of
    // any for later; the scene's own look-up later finds the same picture,
    // decoded or decoding.
    if (auto sprite = bundle.LoadSprite(picture.substr(prefix.size()))) {
      sprite->texture()->Hurry();
      ahead_.push_back(std::move(sprite));
    }
  }
}

std::unique_ptr<BundleFetch> AssetBundleManager::StartFetch(int index) {
  std::string address = BaseAddress() + "/Android/" + kBundles[index].name;
  std::error_code ec;
  cachedRead_[index] = std::filesystem::exists(BundleCache::CachePath(address, kVersion), ec);
  return BundleCache::Fetch(std::move(address), kVersion);
}

Task AssetBundleManager::LoadAssetBundleCoroutineBG() { return Loader(0); }
Task AssetBundleManager::LoadAssetBundleCoroutineChallenge() { return Loader(1); }
Task AssetBundleManager::LoadAssetBundleCoroutineChallengeSamnail() { return Loader(2); }
Task AssetBundleManager::LoadAssetBundleCoroutineGameplay() { return Loader(3); }
Task AssetBundleManager::LoadAssetBundleCoroutineResult() { return Loader(4); }
Task AssetBundleManager::LoadAssetBundleCoroutineSE() { return Loader(5); }
Task AssetBundleManager::LoadAssetBundleCoroutineStaggeSamnail() { return Loader(6); }
Task AssetBundleManager::LoadAssetBundleCoroutineSumnail() { return Loader(7); }
Task AssetBundleManager::LoadAssetBundleCoroutineTitle() { return Loader(8); }
Task AssetBundleManager::LoadAssetBundleCoroutineShape0() { return Loader(9); }
Task AssetBundleManager::LoadAssetBundleCoroutineShape1() { return Loader(10); }
Task AssetBundleManager::LoadAssetBundleCoroutineShape2() { return Loader(11); }
Task AssetBundleManager::LoadAssetBundleCoroutineShape3() { return Loader(12); }
Task AssetBundleManager::LoadAssetBundleCoroutineUI() { return Loader(13); }

std::shared_ptr<AssetBundle>& AssetBundleManager::Field(int index) {
  switch (index) {
    case 0: return CacheBG;
    case 1: return CacheChallenge;
    case 2: return CacheChallengeSamnail;
    case 3: return CacheGameplay;
    case 4: return CacheResult;
    case 5: return CacheSE;
    case 6: return CacheStageSamnail;
    case 7: return CacheSamnail;
    case 8: return CacheTitle;
    case 9: return CacheShape0;
    case 10: return CacheShape1;
    case 11: return CacheShape2;
    case 12: return CacheShape3;
    default: return CacheUI;
  }
}

void AssetBundleManager::DownloadButton() {
  BuildScreen();
  if (LoadingAnime) LoadingAnime->SetActive(true);
  if (AskAnime) AskAnime->SetActive(false);
  StartCoroutine(LoadStart());
}

void AssetBundleManager::Retry() { SceneManager::LoadScene("Opening"); }

void AssetBundleManager::OnCallExit() { ApplicationActions::Quit(); }

void AssetBundleManager::Next() {
  onProgress = false;
  buildScreen = nullptr;  // never needed now
  for (Component* c : {static_cast<Component*>(askText), static_cast<Component*>(ProgressBar)}) {
    if (c) GameObject::Destroy(c->gameObject());
  }
  askText = nullptr;
  ProgressBar = nullptr;
  GameObject::Destroy(LoadingAnime);
  GameObject::Destroy(AskAnime);
  LoadingAnime = nullptr;
  AskAnime = nullptr;
  SceneManager::LoadScene(sceneAfterDownload);
}

// The six lookups differ only in bundle, extension and kind of asset.
template <class Asset, class Load>
std::shared_ptr<Asset> AssetBundleManager::Lookup(const char* operation, int row, const std::string& assetName,
                                                  const char* extension, Load load) {
  std::string name = assetName + extension;
  std::shared_ptr<AssetBundle>& bundle = Field(row);
  if (!bundle) {
    Log::Info(std::string(operation) + ": the bundle \"" + kBundles[row].name + "\" is not loaded (asked for " +
              name + ")");
    return nullptr;
  }
  return load(*bundle, name);
}

namespace {
auto LoadPicture = [](AssetBundle& b, const std::string& n) { return b.LoadSprite(n); };
auto LoadClip = [](AssetBundle& b, const std::string& n) { return b.LoadAudioClip(n); };
auto LoadMusic = [](AssetBundle& b, const std::string& n) { return b.LoadMusic(n); };
}  // namespace

std::shared_ptr<Sprite> AssetBundleManager::GetSpriteFromAssetBundle(const std::string& assetName) {
  return Lookup<Sprite>("GetSpriteFromAssetBundle", 0, assetName, ".png", LoadPicture);
}

std::shared_ptr<Sprite> AssetBundleManager::GetSpriteFromAssetBundleCH(const std::string& assetName) {
  return Lookup<Sprite>("GetSpriteFromAssetBundleCH", 1, assetName, ".png", LoadPicture);
}

std::shared_ptr<AudioClip> AssetBundleManager::GetTitleAudioClipFromAssetBundle(const std::string& assetName) {
  return Lookup<AudioClip>("GetTitleAudioClipFromAssetBundle", 8, assetName, ".mp3", LoadMusic);
}

std::shared_ptr<AudioClip> AssetBundleManager::GetGameplayAudioFromAssetBundle(const std::string& assetName) {
  return Lookup<AudioClip>("GetGameplayAudioFromAssetBundle", 3, assetName, ".mp3", LoadMusic);
}

std::shared_ptr<AudioClip> AssetBundleManager::GetResultAudioFromAssetBundle(const std::string& assetName) {
  return Lookup<AudioClip>("GetResultAudioFromAssetBundle", 4, assetName, ".mp3", LoadMusic);
}

std::shared_ptr<AudioClip> AssetBundleManager::GetSEFromAssetBundle(const std::string& assetName) {
  return Lookup<AudioClip>("GetSEFromAssetBundle", 5, assetName, ".mp3", LoadClip);
}

}  // namespace tv
