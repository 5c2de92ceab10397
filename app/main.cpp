// tolvane: parses the command line, sets up the device and the data folder,
// picks a backend and runs the frame loop.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Options.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/Backend.h"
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
  backendOptions.screenshotDir = opt.screenshotDir;
  backendOptions.screenshotFrames = opt.screenshotFrames;
  if (!opt.screenshotDir.empty() && opt.screenshotFrames.empty() && opt.frames > 0) {
    backendOptions.screenshotFrames.push_back(opt.frames - 1);
  }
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
  RegisterScenes();
  SceneManager::LoadScene("Opening");

  float last = seconds();
  for (long frame = 0; opt.frames < 0 || frame < opt.frames; ++frame) {
    int rate = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
    float dt = 1.0f / static_cast<float>(rate);
    if (!opt.headless) {
      // Real frame time, but never a jump of more than a few frames after a stall.
      float now = seconds();
      dt = std::min(std::max(now - last, 0.0f), 4.0f / static_cast<float>(rate));
      last = now;
    }
    engine.Step(dt);
    if (engine.quitRequested() || backend->quitRequested()) break;
    backend->WaitForNextFrame();
  }
  backend->Detach();
  AudioSystem::Shutdown();
  PlayerPrefs::Save();
  return 0;
}
