// RunGame: everything the executable sets up before the first frame, in order.
#include "Game.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "ads/AdsMode.h"
#include "content/AssetBundleManager.h"
#include "diagnostics/DiagnosticsOverlay.h"
#include "platform/ProcessState.h"
#include "platform/ads/MobileAds.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/Backend.h"
#include "platform/backend/Runner.h"
#include "platform/bundles/BundleCache.h"
#include "platform/core/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/device/Device.h"
#include "platform/resources/Resources.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Storage.h"
#include "scenes/GameConfig.h"
#include "scenes/LevelTable.h"
#include "scenes/Scenes.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace tv {
namespace {

// A settings file named on the command line must load; the default one may be
// absent (built-in defaults), but one that is there and broken is an error too.
bool LoadSettings(const Options& opt) {
  if (!opt.contentUrl.empty()) Config::Set(Config::kContentBaseUrl, opt.contentUrl);
  std::string path = opt.configFile.empty() ? Config::DefaultPath() : opt.configFile;
  std::string error;
  if (Config::LoadFile(path, &error)) return true;
  std::error_code ec;
  if (opt.configFile.empty() && !std::filesystem::exists(path, ec)) {
    Log::Warning("No settings file (" + error + "); using built-in defaults");
    return true;
  }
  std::fprintf(stderr, "tolvane: %s: %s\n", opt.configFile.empty() ? "cannot read the settings file" : "--config",
               error.c_str());
  return false;
}

bool SceneNamed(const char* option, const std::string& name) {
  if (name.empty() || SceneManager::Exists(name)) return true;
  std::fprintf(stderr, "tolvane: %s: there is no scene '%s'\n", option, name.c_str());
  return false;
}

}  // namespace

int RunGame(const Options& opt) {
  ResetProcessState();
  Runner::InstallSignalHandlers();
  Log::SetEcho(opt.log);
  Device::SetHeadless(opt.headless);
  Device::SetFixedDate(opt.date);
  Device::SetSystemLanguage(opt.systemLanguage);
  Device::SetPlatform(opt.platform);
  if (!opt.dataDir.empty()) Storage::SetPersistentDataPath(opt.dataDir);
  if (opt.seed) Random::InitState(*opt.seed);
  if (!LoadSettings(opt)) return 2;

  // A level table that breaks a rule would make levels unplayable or unjudgeable.
  std::string error;
  std::optional<LevelTable> levels = LevelTable::Load(LevelTable::DefaultPath(), error);
  if (!levels) {
    std::fprintf(stderr, "tolvane: cannot read the level table: %s\n", error.c_str());
    return 1;
  }
  if (auto problems = levels->Check(GameConfig::kMaxLevel, GameConfig::kMaxChallenge, ContentLimits{});
      !problems.empty()) {
    for (const auto& p : problems) std::fprintf(stderr, "tolvane: level table %s\n", p.c_str());
    return 1;
  }
  RegisterScenes(*levels);
  if (!SceneNamed("--scene", opt.startScene) || !SceneNamed("--until-scene", opt.untilScene)) return 2;

  // Built-in resources and the download cache come from this build and the data folder.
  Resources::SetRoot(std::string(TOLVANE_BUILD_DIR) + "/content/resources");
  BundleCache::SetRoot(Storage::persistentDataPath() + "/bundle-cache");

  BackendOptions backendOptions;
  backendOptions.windowWidth = opt.windowWidth;
  backendOptions.windowHeight = opt.windowHeight;
  backendOptions.softwareRenderer = opt.softwareRenderer;
  std::unique_ptr<Backend> backend =
      opt.headless ? CreateHeadlessBackend(backendOptions) : CreateSdlBackend(backendOptions);
  if (!backend) {
    std::fprintf(stderr, "tolvane: no game window could be opened (try --headless)\n");
    return 1;
  }

  // From here to the end nothing returns early: the backend is detached while
  // the engine it hooks into still exists.
  AudioSystem::Init(opt.headless ? AudioSystem::Mode::Headless : AudioSystem::Mode::Sdl);
  auto engineHolder = std::make_unique<Engine>();
  Engine& engine = *engineHolder;
  backend->Attach(engine);
  AttachDiagnosticsOverlay(opt.console);
  if (std::optional<AdsOptions> ads = ParseAdsMode(opt.ads)) MobileAds::Configure(*ads);
  if (!opt.startScene.empty()) AssetBundleManager::sceneAfterDownload = opt.startScene;
  SceneManager::LoadScene("Opening");

  RunOptions run;
  run.fixedStep = opt.headless;
  run.frames = opt.frames;
  run.untilScene = opt.untilScene;
  run.timeoutSeconds = opt.timeoutSeconds;
  run.screenshotDir = opt.screenshotDir;
  run.screenshotFrames = opt.screenshotFrames;
  run.yieldWhile = [] {  // the download
    const Scene* scene = SceneManager::GetActiveScene();
    return scene && scene->name() == "Opening";
  };
#ifdef __EMSCRIPTEN__
  // The browser calls each frame; main returns and the game lives on with the
  // page, so what the frames use is kept for good rather than on this stack.
  static Engine* const webEngine = engineHolder.release();
  static std::unique_ptr<Backend> webBackend = std::move(backend);
  static Runner webRunner(*webEngine, *webBackend, run);
  emscripten_set_main_loop_arg(
      [](void* r) {
        if (!static_cast<Runner*>(r)->Frame()) emscripten_cancel_main_loop();
      },
      &webRunner, 0, false);
  return 0;
#endif
  int exitCode = 0;
  {
    Runner runner(engine, *backend, run);
    exitCode = runner.Run();
    if (!runner.message().empty()) std::fprintf(stderr, "tolvane: %s\n", runner.message().c_str());
  }
  backend->Detach();
  AudioSystem::Shutdown();
  PlayerPrefs::Save();
  return exitCode;
}

}  // namespace tv
