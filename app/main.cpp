// tolvane: parses the command line, sets up the device and the data folder,
// picks a backend and runs the frame loop.
#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdio>
#include <string>
#include <vector>

#include "Options.h"
#include "bot/Autoplay.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/Backend.h"
#include "platform/backend/ScreenshotSchedule.h"
#include "platform/bundles/BundleCache.h"
#include "platform/core/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/resources/Resources.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Storage.h"
#include "ads/AdsMode.h"
#include "content/AssetBundleManager.h"
#include "platform/ads/MobileAds.h"
#include "diagnostics/DiagnosticsOverlay.h"
#include "scenes/GameConfig.h"
#include "scenes/LevelTable.h"
#include "scenes/Scenes.h"

using namespace tv;

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<Options> parsed = ParseOptions(args, error);
  if (!parsed) {
    std::fprintf(stderr, "tolvane: %s\n", error.c_str());
    return 2;
  }
  const Options& opt = *parsed;
  if (opt.help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }

  Log::SetEcho(opt.log);
  Device::SetHeadless(opt.headless);
  Device::SetFixedDate(opt.date);
  Device::SetSystemLanguage(opt.systemLanguage);
  Device::SetPlatform(opt.platform);
  if (!opt.dataDir.empty()) Storage::SetPersistentDataPath(opt.dataDir);
  if (opt.seed) Random::InitState(*opt.seed);

  if (!opt.contentUrl.empty()) Config::Set(Config::kContentBaseUrl, opt.contentUrl);
  std::string configPath = opt.configFile.empty() ? Config::DefaultPath() : opt.configFile;
  if (!Config::LoadFile(configPath, &error)) {
    if (!opt.configFile.empty()) {
      std::fprintf(stderr, "tolvane: cannot use --config: %s\n", error.c_str());
      return 2;
    }
    Log::Warning("No settings file (" + error + "); using built-in defaults");
  }

  // A level table that breaks a rule would make levels unplayable or unjudgeable.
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

  AudioSystem::Init(opt.headless ? AudioSystem::Mode::Headless : AudioSystem::Mode::Sdl);
  Engine engine;
  backend->Attach(engine);
  const auto started = std::chrono::steady_clock::now();
  auto seconds = [started] {
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - started).count();
  };
  if (!opt.headless) engine.SetRealClock(seconds);
  AttachDiagnosticsOverlay(opt.console);
  if (std::optional<AdsOptions> ads = ParseAdsMode(opt.ads)) MobileAds::Configure(*ads);
  RegisterScenes(*levels);
  if (!opt.startScene.empty()) {
    if (!SceneManager::Exists(opt.startScene)) {
      std::fprintf(stderr, "tolvane: --scene: there is no scene '%s'\n", opt.startScene.c_str());
      return 2;
    }
    AssetBundleManager::sceneAfterDownload = opt.startScene;
  }
  // With --until-scene, frames (and screenshot numbers) count from that scene's load.
  bool waiting = !opt.untilScene.empty();
  long sceneFrame = -1;
  int loadedHandle = SceneManager::OnSceneLoaded([&](Scene& scene) {
    if (waiting && scene.name() == opt.untilScene) waiting = false;
  });
  // Frames counted by this loop (from the awaited scene's load, if any).
  BackendOptions shotOptions;
  shotOptions.screenshotDir = opt.screenshotDir;
  shotOptions.screenshotFrames = opt.screenshotFrames;
  if (shotOptions.screenshotFrames.empty() && opt.frames > 0) shotOptions.screenshotFrames.push_back(opt.frames - 1);
  const ScreenshotSchedule shots(shotOptions);
  std::unique_ptr<bot::Autoplay> player;
  if (opt.autoplay) {
    auto print = [](const std::string& line) {
      std::fprintf(stdout, "%s\n", line.c_str());
      std::fflush(stdout);
    };
    bot::Autoplay::Shot shot;
    if (!opt.screenshotDir.empty()) {
      shot = [&](const std::string& name) {
        std::string path = opt.screenshotDir + "/" + name + ".png";
        if (!backend->SaveScreenshot(path)) std::fprintf(stderr, "tolvane: cannot write %s\n", path.c_str());
      };
    }
    player = std::make_unique<bot::Autoplay>(opt.bot, print, shot);
    player->Attach(engine);
  }
  SceneManager::LoadScene("Opening");

  int exitCode = 0;
  float last = seconds();
  for (long frame = 0;; ++frame) {
    if (!waiting && sceneFrame < 0) sceneFrame = frame;
    long counted = waiting ? -1 : frame - sceneFrame;
    if (!waiting && opt.frames >= 0 && counted >= opt.frames) break;
    if (waiting && seconds() > opt.timeoutSeconds) {
      std::fprintf(stderr, "tolvane: scene '%s' did not load within %.0f s\n", opt.untilScene.c_str(),
                   opt.timeoutSeconds);
      exitCode = 3;
      break;
    }
    int rate = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
    float dt = 1.0f / static_cast<float>(rate);
    if (!opt.headless) {
      // Real frame time, but never a jump of more than a few frames after a stall.
      float now = seconds();
      dt = std::min(std::max(now - last, 0.0f), 4.0f / static_cast<float>(rate));
      last = now;
    }
    engine.Step(dt);
    if (std::string path = counted >= 0 ? shots.PathFor(counted) : std::string(); !path.empty()) {
      if (!backend->SaveScreenshot(path)) std::fprintf(stderr, "tolvane: cannot write %s\n", path.c_str());
    }
    if (engine.quitRequested() || backend->quitRequested()) break;
    if (player && player->status() != bot::Autoplay::Status::Playing) break;
    backend->WaitForNextFrame();
    // Waiting headless on a download: give the transfer thread the processor.
    const bool downloading = player && SceneManager::GetActiveScene() &&
                             SceneManager::GetActiveScene()->name() == "Opening";
    if ((waiting || downloading) && opt.headless) std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  if (player) {
    player->Detach();
    if (player->status() == bot::Autoplay::Status::Failed) {
      std::fprintf(stderr, "tolvane: autoplay: %s\n", player->failure().c_str());
      // What the screen showed when the bot gave up says more than any log.
      if (!opt.screenshotDir.empty()) backend->SaveScreenshot(opt.screenshotDir + "/autoplay_failure.png");
      exitCode = 4;
    } else if (player->status() == bot::Autoplay::Status::Playing) {
      std::fprintf(stderr, "tolvane: autoplay: the game quit before the run was done\n");
      exitCode = 4;
    }
    std::fprintf(stdout, "%s\n", player->Summary(seconds()).c_str());
  }
  SceneManager::RemoveSceneLoaded(loadedHandle);
  backend->Detach();
  AudioSystem::Shutdown();
  PlayerPrefs::Save();
  return exitCode;
}
