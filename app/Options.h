// The command line of the tolvane executable.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bot/Autoplay.h"
#include "platform/device/Device.h"

namespace tv {

struct Options {
  bool help = false;
  bool headless = false;
  long frames = -1;  // -1: until the game quits
  std::string dataDir;
  std::optional<LocalDateTime> date;
  std::optional<SystemLanguage> systemLanguage;
  RuntimePlatform platform = RuntimePlatform::Other;
  std::optional<unsigned long long> seed;
  bool log = false;
  std::string configFile;
  std::string screenshotDir;
  std::vector<long> screenshotFrames;
  bool softwareRenderer = false;
  int windowWidth = 540, windowHeight = 960;
  std::string untilScene;      // run until this scene has loaded, then `frames` more
  double timeoutSeconds = 120; // wall-time limit while waiting for untilScene
  std::string startScene;      // the scene after the download, instead of "Title"
  std::string contentUrl;      // the content server's base address
  std::string ads = "ok";      // the simulated advert provider: off, fail or ok
  bool console = false;        // the diagnostics overlay shown from the start (F3 toggles)
  bool autoplay = false;       // the player bot plays (--skill, --levels, --challenges)
  bot::AutoplayOptions bot;
};

// Parses argv; on a bad option returns nothing and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* UsageText();

}  // namespace tv
