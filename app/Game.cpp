// RunGame: everything the executable sets up before the first frame, in order.
#include "Game.h"

#include "TourServer.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "ads/AdsMode.h"
#include "base/ConfigKeys.h"
#include "base/GameConfig.h"
#include "bot/Autoplay.h"
#include "content/AssetBundleManager.h"
#include "diagnostics/DiagnosticsOverlay.h"
#include "platform/ads/MobileAds.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/Backend.h"
#include "platform/backend/Runner.h"
#include "platform/bundles/BundleCache.h"
#include "platform/bundles/BundleFetch.h"
#include "platform/core/AppIdentity.h"
#include "platform/core/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/device/Device.h"
#include "platform/resources/Resources.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Font.h"
#include "play/LevelTable.h"
#include "scenes/Scenes.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include "platform/web/Web.h"
#endif

namespace tv {
namespace {

// A settings file named on the command line must load; the default one may be
// absent (built-in defaults), but one that is there and broken is an error too.
bool LoadSettings(const Options& opt) {
  if (!opt.contentUrl.empty()) Config::Set(ContentKeys::kBaseUrl, opt.contentUrl);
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

constexpr int kAutoplayFailed = 4;

bool SceneNamed(const char* option, const std::string& name) {
  if (name.empty() || SceneManager::Exists(name)) return true;
  std::fprintf(stderr, "tolvane: %s: there is no scene '%s'\n", option, name.c_str());
  return false;
}

double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The player bot, looking at every frame; the run ends when it is done or stuck.
std::unique_ptr<bot::Autoplay> StartAutoplay(const Options& opt, Runner& runner) {
  auto print = [](const std::string& line) {
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
  };
  bot::Autoplay::Shot shot;
  if (!opt.screenshotDir.empty()) {
    std::filesystem::create_directories(opt.screenshotDir);
    shot = [dir = opt.screenshotDir, &runner](const std::string& name) {
      std::string path = dir + "/" + name + ".png";
      if (!runner.backend().SaveScreenshot(path)) std::fprintf(stderr, "tolvane: cannot write %s\n", path.c_str());
    };
  }
  auto player = std::make_unique<bot::Autoplay>(opt.bot, print, shot);
  player->Attach(runner.engine());
  bot::Autoplay* p = player.get();
#ifdef __EMSCRIPTEN__
  // In a page the game goes on after the bot: it reports how its run ended,
  // lets go, and the player has the game.
  runner.AfterStep([p, print, started = Seconds(), over = false](Runner&) mutable {
    if (over || p->status() == bot::Autoplay::Status::Playing) return;
    over = true;
    if (p->status() == bot::Autoplay::Status::Failed) {
      std::fprintf(stderr, "tolvane: autoplay: %s\n", p->failure().c_str());
    } else {
      print(p->Summary(Seconds() - started));
    }
    p->Detach();
  });
#else
  runner.AfterStep([p, shot](Runner& r) {
    if (p->status() == bot::Autoplay::Status::Done) r.Stop(0);
    if (p->status() != bot::Autoplay::Status::Failed) return;
    // What the screen showed when the bot gave up says more than any log.
    if (shot) shot("autoplay_failure");
    r.Stop(kAutoplayFailed, "autoplay: " + p->failure());
  });
#endif
  return player;
}

}  // namespace

// Runs this program again with `args` (started directly, no shell); its exit code, or -1.
int RunSelf(const std::string& self, std::vector<std::string> args) {
  args.insert(args.begin(), self);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// A tour: per language, a headless bot pass from an empty data folder (the
// download, paced by a local server so that its bar is seen part-way; the
// introduction, the title's pages, the profile editor, a level of each mode;
// the practice page, a practice round and a span test of every mode, the
// history, the backups and accessibility pages); on that record, a level for
// each rank from A to G; the next day, for the login bonus; the console over
// the title; and a start whose download fails, for the picture of the error
// panel.
int RunTour(const Options& opt) {
  namespace fs = std::filesystem;
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const fs::path tmp = fs::temp_directory_path() / ("tolvane-tour-" + std::to_string(getpid()));
  int status = 0;
  // Moves the picture `from` (under `folder`) into the tour as `to`.
  auto keep = [&status](const fs::path& folder, const std::string& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(folder / (from + ".png"), to, ec);
    if (ec) status = 1;
  };
  TourServer slowly(std::string(TOLVANE_BUILD_DIR) + "/content", std::chrono::milliseconds(250));
  for (std::string language : {"en", "ja"}) {
    const fs::path dir = fs::path(opt.tourDir) / language;
    const std::string data = (tmp / language).string(), failing = (tmp / (language + "-failing")).string();
    std::vector<std::string> first{"--autoplay", "--tour", dir.string(), "--drills", "--system-language", language,
                                   "--data-dir", data, "--date", "2024-06-15", "--seed", "1"};
    if (!slowly.Url().empty()) first.insert(first.end(), {"--content", slowly.Url()});
    if (RunSelf(self, first) != 0) status = 1;
    // Levels 1 to 7 are open now: one result of each rank below S.
    const fs::path ranks = tmp / (language + "-ranks");
    if (RunSelf(self, {"--headless", "--autoplay", "--levels", "1-7", "--ranks", "ABCDEFG", "--system-language",
                       language, "--data-dir", data, "--date", "2024-06-15", "--seed", "4", "--screenshot",
                       ranks.string()}) != 0) {
      status = 1;
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(ranks, ec)) {
      const std::string name = entry.path().stem().string();
      if (name.find("_result_") != std::string::npos) keep(ranks, name, dir / (name + ".png"));
    }
    const fs::path later = tmp / (language + "-later");
    if (RunSelf(self, {"--headless", "--autoplay", "--levels", "1", "--system-language", language, "--data-dir", data,
                       "--date", "2024-06-16", "--seed", "2", "--screenshot", later.string()}) != 0) {
      status = 1;
    }
    keep(later, "title_login_bonus", dir / "title_login_bonus.png");
    const fs::path console = tmp / (language + "-console");
    if (RunSelf(self, {"--headless", "--console", "--until-scene", "Title", "--frames", "30", "--system-language",
                       language, "--data-dir", data, "--date", "2024-06-16", "--screenshot", console.string()}) != 0) {
      status = 1;
    }
    keep(console, "frame_29", dir / "title_console.png");
    // Nothing listens on the discard port of this machine: the download fails.
    RunSelf(self, {"--headless", "--autoplay", "--levels", "1", "--system-language", language, "--data-dir", failing,
                   "--content", "http://127.0.0.1:9", "--screenshot", failing});
    keep(failing, "autoplay_failure", dir / "opening_download_error.png");
    std::fprintf(stderr, "tolvane: tour (%s): %s\n", language.c_str(), dir.c_str());
  }
  std::error_code ec;
  fs::remove_all(tmp, ec);
  return status;
}

int RunGame(const Options& opt) {
  if (!opt.tourDir.empty() && !opt.autoplay) return RunTour(opt);
  const auto entered = std::chrono::steady_clock::now();
  ResetGameState();  // the game's names too, before anything reads the data folder or settings file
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
  // Without its fonts every label of the game would be blank.
  if (std::vector<std::string> missing = Font::MissingResources(); !missing.empty()) {
    for (const auto& m : missing) std::fprintf(stderr, "tolvane: font missing: %s\n", m.c_str());
    std::fprintf(stderr, "tolvane: install fonts-quicksand and fonts-ipafont-gothic\n");
    return 1;
  }
  RegisterScenes(*levels);
  if (!SceneNamed("--scene", opt.startScene) || !SceneNamed("--until-scene", opt.untilScene)) return 2;

  // Built-in resources and the download cache come from this build and the data folder.
  Resources::SetRoot(std::string(TOLVANE_BUILD_DIR) + "/content/resources");
  BundleCache::SetRoot(Storage::persistentDataPath() + "/bundle-cache");

  BackendOptions backendOptions;
  backendOptions.windowTitle = GetAppIdentity().name;
  backendOptions.windowWidth = opt.windowWidth;
  backendOptions.windowHeight = opt.windowHeight;
  backendOptions.softwareRenderer = opt.softwareRenderer;
  backendOptions.headlessDrawing = opt.draw;
  backendOptions.headlessPaced = opt.paced;
  // --time-first-frame: the first frame drawn after the download, on the
  // clock a program that started this one can read too.
  auto firstFrameTimed = std::make_shared<bool>(false);
  if (opt.timeFirstFrame) {
    const std::string scene = opt.startScene.empty() ? "Title" : opt.startScene;
    backendOptions.onDrawn = [firstFrameTimed, scene, entered](const DrawList&, SDL_Renderer*) {
      const Scene* active = SceneManager::GetActiveScene();
      if (*firstFrameTimed || !active || active->name() != scene) return;
      *firstFrameTimed = true;
      const auto now = std::chrono::steady_clock::now();
      std::printf("first drawn frame of %s: %lld ns on the steady clock, %.1f ms after the game's set-up began\n",
                  scene.c_str(),
                  static_cast<long long>(
                      std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count()),
                  std::chrono::duration<double, std::milli>(now - entered).count());
      std::fflush(stdout);
    };
  }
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
  // Setting up curl and its TLS library takes about as long as the Opening's
  // set-up: a start that will download does it meanwhile. Not earlier: the
  // loader's lock would hold up the sound system's own libraries.
  if (!AssetBundleManager::EveryBundleCached()) BundleFetch::PrepareDownloads();
  SceneManager::LoadScene("Opening");
  const double started = Seconds();

  RunOptions run;
  run.fixedStep = opt.headless && !opt.paced;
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
  web::UseWholeFontOnDemand("/tolvane/fonts/ipagp.ranges", "fonts/ipagp.ttf");
  web::UsePhoneKeyboard(webRunner);
  static std::unique_ptr<bot::Autoplay> webPlayer;
  if (opt.autoplay) webPlayer = StartAutoplay(opt, webRunner);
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
    std::unique_ptr<bot::Autoplay> player;
    if (opt.autoplay) player = StartAutoplay(opt, runner);
    if (opt.timeFirstFrame) {
      runner.AfterStep([firstFrameTimed](Runner& r) {
        if (*firstFrameTimed) r.Stop(0);
      });
    }
    exitCode = runner.Run();
    if (!runner.message().empty()) std::fprintf(stderr, "tolvane: %s\n", runner.message().c_str());
    if (player) std::fprintf(stdout, "%s\n", player->Summary(Seconds() - started).c_str());
  }
  backend->Detach();
  AudioSystem::Shutdown();
  PlayerPrefs::Save();
  return exitCode;
}

}  // namespace tv
