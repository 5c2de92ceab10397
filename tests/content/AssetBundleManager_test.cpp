// The start-up download against a real HTTP server on 127.0.0.1: the first
// start fetches all fourteen bundles, a second makes no request, and failures
// show the error panel without ever poisoning the cache.
#include "base/ConfigKeys.h"
#include "content/AssetBundleManager.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/bundles/BundleCache.h"
#include "platform/bundles/BundleFetch.h"
#include "platform/bundles/BundleWriter.h"
#include "platform/bundles/ContentBundle.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture.h"
#include "scenes/Scenes.h"
#include "scenes/TitleScene.h"
#include "content/AskIos.h"
#include "content/OpeningLoad.h"
#include "platform/anim/Animator.h"
#include "support/BundleFixtures.h"
#include "support/EngineFixture.h"
#include "support/LocalServer.h"
#include "support/HeldBundles.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

const char* kNames[14] = {"bg",    "challenge", "challenge_samnail", "gameplay", "result", "se",     "stagge_samnail",
                          "sumnail", "title",   "shape0",            "shape1",   "shape2", "shape3", "ui"};

class OpeningDownload : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    served = dataDir + "/served";
    fs::create_directories(served + "/Android");
    for (const char* name : kNames) WriteBundle(name);
    BundleCache::SetRoot(dataDir + "/cache");
    AudioSystem::Init(AudioSystem::Mode::Headless);
    RegisterScenes();
    allDoneHandle_ = Log::Subscribe([this](const std::string& message, const std::string&, LogType) {
      if (message == "All Done!!") ++allDone_;
    });
  }
  void TearDown() override {
    Log::Unsubscribe(allDoneHandle_);
    server.reset();
    BundleCache::SetRoot("");
    BundleCache::SetStallSeconds(30);
    EngineFixture::TearDown();
    AudioSystem::Shutdown();
  }
  void WriteBundle(const std::string& name) {
    std::string error;
    auto bytes = testing::SampleBytes(name);
    if (name == "bg") {
      BundleWriter bg("bg");
      bg.AddSprite("3.png", RealPng());
      bytes = bg.ToBytes(&error);
    }
    test::ReplaceFile(served + "/Android/" + name, bytes);
  }
  // A real picture, so that a lookup decodes it.
  std::vector<std::uint8_t> RealPng() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, 0xFF6F61FF);
    std::string path = dataDir + "/pic.png";
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void Serve() {
    server = std::make_unique<test::LocalServer>(served, dataDir);
    ASSERT_GT(server->port(), 0);
    Config::Set(ContentKeys::kBaseUrl, server->Url(""));
  }
  // Steps frames until the next download sequence has ended ("All Done!!"
  // is logged, on success and on failure alike): the one after those that
  // earlier calls waited for. A sequence can end before the call (a Retry
  // whose one fetch was quicker than the two frames after the tap), so the
  // count is kept here rather than taken at the call.
  // The transfers run on the wall clock and the frames on a fixed step: a
  // frame in which a loader still waited for its bundle ("Loading ...") is
  // followed by a wait for a transfer to end, and is not counted, so a busy
  // machine needs no more counted frames than an idle one. The transfers'
  // own stall limit ends each of them; the wall limit only turns a hang into
  // a failure.
  void RunSequence() {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int counted = 0;
    while (allDone_ <= sequencesEnded_) {
      const size_t lines = logLines.size();
      const unsigned long long ended = BundleFetch::EndedCount();
      Frames(1);
      const bool waited = std::any_of(logLines.begin() + static_cast<std::ptrdiff_t>(lines), logLines.end(),
                                      [](const Entry& e) { return e.message.rfind("Loading ", 0) == 0; });
      if (waited) {
        BundleFetch::AwaitEndedBeyond(ended, std::chrono::seconds(1));
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the download sequence never ended";
      } else {
        ASSERT_LT(++counted, 1000) << "the download sequence never ended";
      }
    }
    sequencesEnded_ = allDone_;
    Frames(1);
  }
  AssetBundleManager* Manager() {
    GameObject* o = GameObject::FindWithTag("AssetBundle");
    return o ? o->GetComponent<AssetBundleManager>() : nullptr;
  }
  std::string Scene() { return SceneManager::GetActiveScene()->name(); }

  std::string served;
  std::unique_ptr<test::LocalServer> server;
  int allDone_ = 0;         // download sequences ended
  int sequencesEnded_ = 0;  // ... of which RunSequence has waited for
  int allDoneHandle_ = 0;
};

TEST_F(OpeningDownload, TheGeneratedContentComesInAndASecondStartMakesNoRequest) {
  // The real content folder that the build generates, served over HTTP.
  served = TOLVANE_BINARY_DIR "/content";
  Serve();
  LoadScene("Opening");
  RunSequence();
  EXPECT_EQ(Scene(), "Title");
  EXPECT_EQ(server->Requests(), 14);
  AssetBundleManager* m = Manager();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->progressCount, 14);
  // Fetched side by side, yet completed in the table's order, once each.
  std::vector<std::string> done;
  for (const Entry& e : logLines)
    if (e.message.size() > 7 && e.message.compare(e.message.size() - 7, 7, " Done!!") == 0) done.push_back(e.message);
  EXPECT_EQ(done, (std::vector<std::string>{"BG Done!!", "Challenge Done!!", "ChallengeSamnail Done!!",
                                            "Gameplay Done!!", "Result Done!!", "SE Done!!", "StaggeSamnail Done!!",
                                            "Sumnail Done!!", "Title Done!!", "Shape0 Done!!", "Shape1 Done!!",
                                            "Shape2 Done!!", "Shape3 Done!!", "UI Done!!", "All Done!!"}));
  EXPECT_TRUE(Logged("Loading BG"));
  ASSERT_NE(m->CacheUI, nullptr);
  EXPECT_EQ(m->CacheUI->name(), "ui");
  // The lookups read their own bundle; a name it does not hold gives nothing, silently.
  size_t lines = logLines.size();
  EXPECT_EQ(m->GetSpriteFromAssetBundle("20"), nullptr);
  EXPECT_EQ(m->GetSEFromAssetBundle("99"), nullptr);
  EXPECT_EQ(logLines.size(), lines);
  EXPECT_NE(m->GetSpriteFromAssetBundle("3"), nullptr);
  EXPECT_NE(m->GetSEFromAssetBundle("15"), nullptr);
  // The game's music streams; its effects are decoded whole.
  for (const auto& track : {m->GetTitleAudioClipFromAssetBundle("0"), m->GetGameplayAudioFromAssetBundle("1"),
                            m->GetResultAudioFromAssetBundle("2")}) {
    ASSERT_NE(track, nullptr);
    EXPECT_TRUE(track->streamed()) << track->name();
  }
  EXPECT_FALSE(m->GetSEFromAssetBundle("15")->streamed());

  // A new run on the same data folder: the cache serves everything.
  logLines.clear();
  RestartEngine();
  LoadScene("Opening");
  RunSequence();
  EXPECT_EQ(Scene(), "Title");
  EXPECT_EQ(server->Requests(), 14);
  EXPECT_EQ(CountLogged("UI Done!!"), 1);

  // The game was updated: the cache holds the earlier version's copies. Each
  // bundle is fetched again, and its new copy replaces the old one.
  const std::string now = "v" + std::to_string(AssetBundleManager::kVersion);
  const std::string before = "v" + std::to_string(AssetBundleManager::kVersion - 1);
  int addresses = 0;
  for (const auto& address : fs::directory_iterator(BundleCache::Root())) {
    fs::rename(address.path() / now, address.path() / before);
    ++addresses;
  }
  EXPECT_EQ(addresses, 14);
  RestartEngine();
  LoadScene("Opening");
  RunSequence();
  EXPECT_EQ(Scene(), "Title");
  EXPECT_EQ(server->Requests(), 28);
  BundleFetch::AwaitCacheWrites();  // each copy is written just after its bundle is handed over
  for (const auto& address : fs::directory_iterator(BundleCache::Root())) {
    EXPECT_TRUE(fs::exists(address.path() / now / "bundle")) << address.path();
    EXPECT_FALSE(fs::exists(address.path() / before)) << address.path();
  }
}

// With every bundle on the device the title follows within the Opening's
// first frames, which make no loading screen (nor decode its pictures); a
// cached start that fails after all still gets the error panel.
TEST_F(OpeningDownload, ACachedStartMakesNoLoadingScreenUnlessItFails) {
  Serve();
  LoadScene("Opening");
  EXPECT_EQ(GameObject::Find("Canvas"), nullptr) << "a first start too makes it only once it takes a moment";
  RunSequence();
  ASSERT_EQ(Scene(), "Title");

  RestartEngine();
  LoadScene("Opening");
  for (int frame = 0; frame < 6 && Scene() == "Opening"; ++frame) {
    EXPECT_EQ(GameObject::Find("Canvas"), nullptr) << "frame " << frame;
    Frames(1);
  }
  RunSequence();  // over already, unless the machine is very busy
  EXPECT_EQ(Scene(), "Title");
  EXPECT_EQ(CountLogged("All Done!!"), 2);
  EXPECT_EQ(server->Requests(), 14);

  // The copy of "ui" on the device is damaged and the server has none.
  const std::string uiCopy = BundleCache::CachePath(server->Url("Android/ui"), AssetBundleManager::kVersion);
  test::ReplaceFile(uiCopy, std::vector<std::uint8_t>(64, 0x5A));
  fs::remove(served + "/Android/ui");
  RestartEngine();
  LoadScene("Opening");
  EXPECT_EQ(GameObject::Find("Canvas"), nullptr);
  RunSequence();
  EXPECT_EQ(Scene(), "Opening");
  AssetBundleManager* m = Manager();
  ASSERT_NE(m, nullptr);
  ASSERT_NE(m->ErrorSet, nullptr);
  EXPECT_TRUE(m->ErrorSet->activeInHierarchy());
  EXPECT_FALSE(m->LoadingAnime->activeSelf());
  EXPECT_EQ(m->ErrorText->text(), "Server answered 404 for ui");
  EXPECT_NE(m->CacheShape3, nullptr);
}

TEST_F(OpeningDownload, AMissingBundleShowsTheErrorAndTheRestStillComeIn) {
  fs::remove(served + "/Android/stagge_samnail");
  Serve();
  LoadScene("Opening");
  RunSequence();
  EXPECT_EQ(Scene(), "Opening");
  AssetBundleManager* m = Manager();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->failed());
  EXPECT_EQ(m->progressCount, 14);
  EXPECT_EQ(m->CacheStageSamnail, nullptr);
  EXPECT_NE(m->CacheUI, nullptr);
  EXPECT_NE(m->CacheShape3, nullptr);
  EXPECT_TRUE(m->ErrorSet->activeSelf());
  EXPECT_FALSE(m->LoadingAnime->activeSelf());
  // A plain sentence for the player, the server's answer below it.
  EXPECT_TRUE(GameObject::Find("ErrorMessage")->activeInHierarchy());
  EXPECT_EQ(m->ErrorText->text(), "Server answered 404 for stagge_samnail");
  EXPECT_TRUE(Logged("Server answered 404 for stagge_samnail"));
  // The bar stopped at the share of the six bundles before the missing one.
  EXPECT_NEAR(m->ProgressBar->fillAmount(), 6.0f / 14.0f, 0.07f);
}

TEST_F(OpeningDownload, NoServerFailsEveryBundleAndShowsTheLastError) {
  Config::Set(ContentKeys::kBaseUrl, "http://127.0.0.1:9");
  LoadScene("Opening");
  RunSequence();
  AssetBundleManager* m = Manager();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->progressCount, 14);
  EXPECT_EQ(Scene(), "Opening");
  EXPECT_EQ(m->ErrorText->text(), "Couldn't connect to server");
  EXPECT_EQ(m->CacheUI, nullptr);
  EXPECT_EQ(m->GetSEFromAssetBundle("15"), nullptr);
  EXPECT_TRUE(Logged("GetSEFromAssetBundle: the bundle \"se\" is not loaded (asked for 15.mp3)"));
}

TEST_F(OpeningDownload, DamagedBundlesFailAndRetryAfterTheFixKeepsOneManager) {
  {
    auto bytes = testing::SampleBytes("ui");
    bytes.resize(bytes.size() / 2);  // a cut-off transfer
    test::ReplaceFile(served + "/Android/ui", bytes);
    auto flipped = testing::SampleBytes("se");
    flipped[flipped.size() - 300] ^= 0x5A;
    test::ReplaceFile(served + "/Android/se", flipped);
  }
  Serve();
  LoadScene("Opening");
  RunSequence();
  ASSERT_EQ(Scene(), "Opening");
  AssetBundleManager* first = Manager();
  EXPECT_EQ(first->CacheUI, nullptr);
  EXPECT_EQ(first->CacheSE, nullptr);
  EXPECT_EQ(first->ErrorText->text().rfind("damaged bundle", 0), 0u) << first->ErrorText->text();
  EXPECT_FALSE(fs::exists(BundleCache::CachePath(server->Url("Android/ui"), AssetBundleManager::kVersion)));

  WriteBundle("ui");
  WriteBundle("se");
  int requestsBefore = server->Requests();
  // Press Retry as a player would: a tap on its centre.
  auto corners = Canvas::GetWorldCorners(*GameObject::Find("Retry"));
  Input::InjectClick((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
  Frames(2);
  RunSequence();
  EXPECT_EQ(Scene(), "Title");
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("AssetBundle").size(), 1u);
  AssetBundleManager* m = Manager();
  ASSERT_NE(m, nullptr);
  EXPECT_NE(m->CacheUI, nullptr);
  EXPECT_NE(m->CacheSE, nullptr);
  // Only the two that failed were fetched again.
  EXPECT_EQ(server->Requests() - requestsBefore, 2);
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

TEST_F(OpeningDownload, TheAskDialogStartsTheFetchOnlyWhenItsPressAnimationEnds) {
  Serve();
  // A scene whose manager waits for the ask dialog: its own start is switched off.
  LoadScene("Opening");
  AssetBundleManager* m = Manager();
  ASSERT_NE(m, nullptr);
  // Stop the automatic sequence, show the dialog, and press as a player would.
  m->StopAllCoroutines();
  m->BuildScreen();
  m->AskAnime->SetActive(true);
  Frames(1);  // the dialog is on screen
  int before = server->Requests();
  auto corners = Canvas::GetWorldCorners(*GameObject::Find("Download"));
  Input::InjectClick((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
  Frames(1);
  auto* ask = GameObject::Find("Download")->GetComponent<AskIos>();
  ASSERT_NE(ask, nullptr);
  EXPECT_TRUE(GameObject::Find("Download")->GetComponent<Animator>()->GetBool("Pressed"));
  EXPECT_TRUE(m->AskAnime->activeSelf());  // the press animation is still playing
  EXPECT_EQ(server->Requests(), before);
  RunSequence();
  EXPECT_FALSE(GameObject::Find("Download"));  // the dialog went with the loading screen
  EXPECT_EQ(Scene(), "Title");
}

TEST_F(OpeningDownload, TheReducedStartFetchesNineBundlesAndGoesToTheTitle) {
  Serve();
  SceneManager::Register("Reduced", 51, [](tv::Scene&) {
    GameObject* o = GameObject::Create("Manager");
    o->SetTag("GameController");
    test::AddHeldBundles(o);
    GameObject::DontDestroyOnLoad(o);
    GameObject::Create("Starter")->AddComponent<OpeningLoad>();
  });
  LoadScene("Reduced");
  AssetBundleManager* m = GameObject::FindWithTag("GameController")->GetComponent<AssetBundleManager>();
  RunSequence();
  EXPECT_EQ(server->Requests(), 9);
  for (const char* line : {"BG Done!!", "Challenge Done!!", "ChallengeSamnail Done!!", "Gameplay Done!!",
                           "Result Done!!", "SE Done!!", "StaggeSamnail Done!!", "Sumnail Done!!", "Title Done!!"}) {
    EXPECT_EQ(CountLogged(line), 1) << line;
  }
  EXPECT_TRUE(Logged("Hello!"));
  EXPECT_FALSE(Logged("UI Done!!"));
  EXPECT_EQ(Scene(), "Title");
  EXPECT_EQ(m->CacheUI, nullptr);
  EXPECT_EQ(m->CacheShape0, nullptr);
}

// A name the content no longer has would only cost the head start.
TEST(TitlePicturesAhead, AreAllInTheShippedBundles) {
  for (int playerLevel : {1, 5, 6, 101}) {
    const std::vector<std::string> names = TitlePicturesAhead(playerLevel);
    EXPECT_EQ(std::count(names.begin(), names.end(), "bg/0.png"), playerLevel <= 5 ? 1 : 0) << playerLevel;
    for (const std::string& name : names) {
      const size_t slash = name.find('/');
      std::string error;
      auto bundle = ContentBundle::FromFile(TOLVANE_BINARY_DIR "/content/Android/" + name.substr(0, slash), &error);
      ASSERT_NE(bundle, nullptr) << name << ": " << error;
      EXPECT_TRUE(bundle->Contains(name.substr(slash + 1))) << name;
    }
  }
}

// The bundles of the next scene's first pictures are fetched first, so they
// decode while the rest downloads; the rest keep the table's order.
TEST(AssetBundleFetchOrder, BundlesOfThePicturesAheadGoFirst) {
  const std::vector<int> table = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  const struct {
    std::vector<std::string> pictures;
    std::vector<int> order;
  } cases[] = {
      {{}, table},
      {TitlePicturesAhead(1), {0, 13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {TitlePicturesAhead(101), {13, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      // A bundle's name must match up to its slash: "shape" is none of shape0-3,
      // "challenge/" is not "challenge_samnail/".
      {{"shape/0.png", "challenge/a.png", "nobundle/x.png", "ui"}, {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
  };
  for (const auto& c : cases) EXPECT_EQ(AssetBundleManager::FetchOrder(c.pictures), c.order) << c.pictures.size();
}

TEST_F(OpeningDownload, PicturesAheadDecodeOnceTheirBundleIsInAndAreLetGoOnceTheNextSceneStarts) {
  BundleWriter ui("ui");
  ui.AddSprite("parts/ahead.png", RealPng());
  ui.AddSprite("parts/later.png", RealPng());
  std::string error;
  test::ReplaceFile(served + "/Android/ui", ui.ToBytes(&error));
  Serve();
  struct Restore {
    ~Restore() { AssetBundleManager::sceneAfterDownload = "Title"; }
  } restore;
  AssetBundleManager::sceneAfterDownload = "AfterDownload";
  SceneManager::Register("AfterDownload", 52, [](tv::Scene&) {});
  SceneManager::Register("Download", 53, [](tv::Scene&) {
    GameObject* o = GameObject::Create("Manager");
    o->SetTag("AssetBundle");
    o->SetActive(false);  // as the Opening does: set up before its hooks run
    o->AddComponent<AssetBundleManager>()->picturesAhead = [] {
      return std::vector<std::string>{"ui/parts/ahead.png", "bg/none.png"};
    };
    o->SetActive(true);
  });
  LoadScene("Download");
  AssetBundleManager* m = Manager();
  // Up to the frame that ends the sequence, not past it as RunSequence goes.
  for (int i = 0; i < 1000 && !Logged("All Done!!"); ++i) {
    const unsigned long long ended = BundleFetch::EndedCount();
    Frames(1);
    if (!Logged("All Done!!")) BundleFetch::AwaitEndedBeyond(ended, std::chrono::seconds(1));
  }
  ASSERT_NE(m->CacheUI, nullptr);
  // The folder's pictures decode only once shown, but for the one asked ahead.
  std::weak_ptr<Texture> ahead, later;
  for (const auto& sprite : m->CacheUI->LoadAllSprites("parts")) {
    (sprite->name() == "ahead" ? ahead : later) = sprite->texture();
    EXPECT_EQ(sprite->texture()->holdsPixels(), sprite->name() == "ahead") << sprite->name();
  }
  ASSERT_FALSE(ahead.expired());
  Frames(2);
  EXPECT_EQ(Scene(), "AfterDownload");
  EXPECT_TRUE(ahead.expired());  // nothing in the next scene showed it
  EXPECT_TRUE(later.expired());
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

using testing::RawZip;

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

const std::string kManifest =
    R"({"format":1,"bundle":"ui","assets":[{"name":"0.mp3","type":"audio","file":"assets/0.mp3"}]})";

TEST_F(OpeningDownload, EveryDownloadFaultEndsInTheErrorPanelAndRetryRecovers) {
  BundleCache::SetStallSeconds(1);
  const std::string faults = dataDir + "/faults.json";
  auto setFault = [&](const std::string& fault) {
    test::ReplaceFile(faults, Bytes(fault.empty() ? "{}" : R"({"/Android/ui":")" + fault + "\"}"));
  };
  auto serveUi = [&](const std::vector<std::uint8_t>& bytes) { test::ReplaceFile(served + "/Android/ui", bytes); };
  setFault("");
  server = test::LocalServer::WithFaults(served, dataDir, faults);
  ASSERT_GT(server->port(), 0);
  Config::Set(ContentKeys::kBaseUrl, server->Url(""));
  const std::string cachedUi = BundleCache::CachePath(server->Url("Android/ui"), AssetBundleManager::kVersion);
  const std::vector<std::uint8_t> bomb(ContentBundle::kMaxEntryBytes + 1, 0);

  struct Case {
    const char* what;
    std::string fault;                   // of the server, for "ui"
    std::vector<std::uint8_t> archive;   // served as "ui" instead of the good one
    std::string reason;                  // the panel's small line (a pattern)
  } cases[] = {
      {"connection reset", "reset", {}, "Failure when receiving data from the peer|Transferred a partial file"},
      {"stall after the headers", "stall", {}, "Timeout was reached"},
      {"length beyond the body", "overlong", {}, "Transferred a partial file"},
      {"length short of the body", "short", {}, "damaged bundle: .*"},
      {"redirect loop", "loop", {}, "Number of redirects hit maximum amount"},
      {"redirect to a file", "scheme", {}, "Unsupported protocol"},
      {"declared 4 GB", "huge", {}, "download too large for a bundle"},
      {"endless body", "endless", {}, "download too large for a bundle"},
      {"server error", "503", {}, "Server answered 503 for ui"},
      {"zip bomb", "", RawZip({{"manifest.json", Bytes(kManifest)}, {"assets/0.mp3", bomb}}),
       "damaged bundle: entry assets/0.mp3 expands to 16 MB, more than a bundle may hold"},
      {"climbing name", "", RawZip({{"manifest.json", Bytes(kManifest)}, {"assets/0.mp3", testing::FakeMp3(1)},
                                 {"../../evil", testing::FakeMp3(2)}}),
       "damaged bundle: entry \"../../evil\" has an unsafe name"},
      {"absolute name", "", RawZip({{"manifest.json", Bytes(kManifest)}, {"/tmp/evil", testing::FakeMp3(2)}}),
       "damaged bundle: entry \"/tmp/evil\" has an unsafe name"},
      {"manifest not JSON", "", RawZip({{"manifest.json", Bytes("{\"format\": 1, ")}}),
       "damaged bundle: manifest.json is not a JSON object"},
      {"missing entry", "", RawZip({{"manifest.json", Bytes(kManifest)}}),
       "damaged bundle: asset \"0.mp3\" names no file of its own in the archive"},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setFault(c.fault);
    if (!c.archive.empty()) serveUi(c.archive);
    RestartEngine();
    LoadScene("Opening");
    RunSequence();
    AssetBundleManager* m = Manager();
    ASSERT_NE(m, nullptr);
    // A download that did not fail leaves no panel to look at or to press.
    ASSERT_EQ(Scene(), "Opening");
    EXPECT_TRUE(m->ErrorSet->activeSelf());
    GameObject* message = GameObject::Find("ErrorMessage");
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->activeInHierarchy());
    EXPECT_TRUE(std::regex_match(m->ErrorText->text(), std::regex(c.reason))) << m->ErrorText->text();
    EXPECT_EQ(m->CacheUI, nullptr);
    EXPECT_NE(m->CacheShape3, nullptr);
    EXPECT_FALSE(fs::exists(fs::path(cachedUi).parent_path())) << "nothing of a failed download is kept";
    if (first) {
      EXPECT_EQ(server->Requests(), 14);
    }
    first = false;

    // The server mends; Retry, pressed as a player would, fetches only "ui".
    setFault("");
    WriteBundle("ui");
    int before = server->Requests();
    GameObject* retry = GameObject::Find("Retry");
    ASSERT_NE(retry, nullptr);
    auto corners = Canvas::GetWorldCorners(*retry);
    Input::InjectClick((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
    Frames(2);
    RunSequence();
    EXPECT_EQ(Scene(), "Title") << (Manager() ? Manager()->ErrorText->text() : "");
    EXPECT_EQ(server->Requests() - before, 1);
    ASSERT_NE(Manager(), nullptr);
    EXPECT_NE(Manager()->CacheUI, nullptr);
    BundleFetch::AwaitCacheWrites();  // cached just after it was handed over
    EXPECT_TRUE(fs::exists(cachedUi));
    fs::remove_all(fs::path(cachedUi).parent_path());
  }

  // Slow but steady (a piece every quarter second, longer in all than the
  // stall time) is no fault: the title comes.
  setFault("slow");
  RestartEngine();
  LoadScene("Opening");
  RunSequence();
  EXPECT_EQ(Scene(), "Title");
  BundleFetch::AwaitCacheWrites();
  EXPECT_TRUE(fs::exists(cachedUi));
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

TEST_F(OpeningDownload, BundlesComeInSideBySideWhileOneStalls) {
  BundleCache::SetStallSeconds(1);
  const std::string faults = dataDir + "/faults.json";
  std::ofstream(faults) << R"({"/Android/bg":"stall"})";
  server = test::LocalServer::WithFaults(served, dataDir, faults);
  ASSERT_GT(server->port(), 0);
  Config::Set(ContentKeys::kBaseUrl, server->Url(""));
  LoadScene("Opening");
  // A start that takes longer than a tenth of a second shows its download then.
  Frames(3);
  EXPECT_EQ(GameObject::Find("LoadingAnime"), nullptr) << "at 0.05 s";
  Frames(6);
  AssetBundleManager* m = Manager();
  ASSERT_NE(m, nullptr);
  ASSERT_NE(m->LoadingAnime, nullptr) << "at 0.15 s";
  EXPECT_TRUE(m->LoadingAnime->activeInHierarchy());
  // Made while the scene runs, it covers the screen as one made with the scene.
  auto corners = Canvas::GetWorldCorners(*GameObject::Find("Background"));
  EXPECT_EQ(corners[0], Vector2(-540, -960));
  EXPECT_EQ(corners[2], Vector2(540, 960));
  RunSequence();
  EXPECT_EQ(m->ErrorText->text(), "Timeout was reached");
  EXPECT_GT(CountLogged("Loading BG"), 0);
  // The others arrived while "bg" stalled: none was still loading in its turn.
  EXPECT_EQ(CountLogged("Loading challenge"), 0);
  EXPECT_EQ(CountLogged("Loading ui"), 0);
  EXPECT_NE(m->CacheUI, nullptr);
  EXPECT_EQ(CountLogged("UI Done!!"), 1);
}

}  // namespace
}  // namespace tv
