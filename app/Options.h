// The command line of the tolvane executable: one table of options, from which
// both the parser and the --help text are made.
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
  bool draw = false;           // headless: every changed frame drawn offscreen, as a window would
  bool paced = false;          // headless: real frame time at the frame rate, as a window runs
  bool timeFirstFrame = false; // print when the first frame after the download is drawn, then exit
  int windowWidth = 540, windowHeight = 960;
  bool windowGiven = false;    // --window: a tour's pass then plays in a window
  std::string untilScene;      // run until this scene has loaded, then `frames` more
  double timeoutSeconds = 120; // wall-time limit while waiting for untilScene
  std::string startScene;      // the scene after the download, instead of "Title"
  std::string contentUrl;      // the content server's base address
  std::string ads = "ok";      // the simulated advert provider: off, fail or ok
  bool console = false;        // the diagnostics overlay shown from the start (F3 toggles)
  bool autoplay = false;       // the player bot plays (--skill, --levels, --challenges)
  bool levelsGiven = false;    // --levels was given (else the bot plays 1-5, or challenges only)
  bot::AutoplayOptions bot;
  std::string tourDir;         // --tour: screenshots of every screen, in both languages
};

// One option. `argument` is the value's placeholder in --help, nullptr for a
// flag. `help` may hold several lines ('\n'); --help indents them. `set`
// stores the value (flags get ""), or returns false with the reason in `error`
// (the option's name is put in front).
struct OptionSpec {
  const char* name;
  const char* argument;
  const char* help;
  bool (*set)(Options& options, const std::string& value, std::string& error);
};

const std::vector<OptionSpec>& OptionTable();

// Parses argv; on a bad option returns nothing and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string UsageText();

}  // namespace tv
