#include "Options.h"

#include <charconv>

namespace tv {
namespace {

bool ToLong(const std::string& s, long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

const char* UsageText() {
  return R"(Usage: tolvane [options]

Tolvane, a memory-training game. Without options it opens the game window.

  --headless               run without a window or sound (tests, automation)
  --frames N               run N frames (fixed time step when headless), then exit 0
  --data-dir DIR           the private data folder (save file, stored settings, cache)
  --date YYYY-MM-DD[THH:MM[:SS]]
                           the device's local date (and time) at start
  --system-language en|ja  the device's system language
  --platform iphone|android|other
                           the platform kind the game believes it runs on
  --seed N                 seed of the random source: the same seed replays a game
  --config FILE            settings file (content address, advert ids, links)
  --content URL            the content server's base address (http, https or file)
  --scene NAME             go to scene NAME instead of "Title" once the content is in
  --until-scene NAME       run until scene NAME has loaded, then --frames N more (if given);
                           exits 3 when --timeout S seconds of wall time pass first
  --timeout S              wall-time limit for --until-scene (default 120)
  --screenshot DIR         write what the window shows to DIR/frame_<N>.png ...
  --screenshot-at N[,N...] ... at these frame numbers (default: the last frame); with
                           --until-scene they count from that scene's load
  --software-renderer      draw with SDL's software renderer
  --window WxH             window size in pixels (default 540x960)
  --ads off|fail|ok        adverts: none, always failing, or working (default ok)
  --console                show the log console and frame rate (F3 toggles them)
  --autoplay               the player bot plays through the screen and prints one JSON
                           line per finished level or challenge, then a summary line;
                           exits 0 when done, 4 when the game stops making progress
  --skill perfect|good|poor
                           how well the bot plays (default perfect)
  --levels A-B             levels the bot plays, in order (default 1-5 with --autoplay)
  --challenges A-B         challenges the bot plays after the levels (locked ones are
                           opened through the unlock dialog and its advert)
  --name NAME              the name the bot types at the first start (default Bot)
  --log                    write the debug log to stderr
  --help                   show this text
)";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  bool levelsGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--log") {
      o.log = true;
    } else if (a == "--ads") {
      if (!value(o.ads)) return std::nullopt;
      if (o.ads != "off" && o.ads != "fail" && o.ads != "ok") {
        error = "--ads is off, fail or ok, not '" + o.ads + "'";
        return std::nullopt;
      }
    } else if (a == "--console") {
      o.console = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--skill") {
      if (!value(v)) return std::nullopt;
      std::optional<bot::Skill> skill = bot::ParseSkill(v);
      if (!skill) {
        error = "--skill is perfect, good or poor, not '" + v + "'";
        return std::nullopt;
      }
      o.bot.skill = *skill;
    } else if (a == "--levels" || a == "--challenges") {
      if (!value(v)) return std::nullopt;
      const bool levels = a == "--levels";
      std::optional<bot::Range> range = bot::ParseRange(v, levels ? 100 : 15);
      if (!range) {
        error = a + " needs a range like " + (levels ? "1-100" : "1-15") + ", not '" + v + "'";
        return std::nullopt;
      }
      (levels ? o.bot.levels : o.bot.challenges) = *range;
      levelsGiven = levelsGiven || levels;
    } else if (a == "--name") {
      if (!value(o.bot.playerName)) return std::nullopt;
      if (o.bot.playerName.empty()) {
        error = "--name needs a name";
        return std::nullopt;
      }
    } else if (a == "--frames") {
      long long n = 0;
      if (!value(v)) return std::nullopt;
      if (!ToLong(v, n) || n < 0) {
        error = "--frames needs a whole number of frames, not '" + v + "'";
        return std::nullopt;
      }
      o.frames = static_cast<long>(n);
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--config") {
      if (!value(o.configFile)) return std::nullopt;
    } else if (a == "--date") {
      if (!value(v)) return std::nullopt;
      o.date = Device::ParseDate(v);
      if (!o.date) {
        error = "--date needs YYYY-MM-DD (optionally THH:MM[:SS]), not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--system-language") {
      if (!value(v)) return std::nullopt;
      if (v == "en") {
        o.systemLanguage = SystemLanguage::English;
      } else if (v == "ja") {
        o.systemLanguage = SystemLanguage::Japanese;
      } else {
        error = "--system-language is en or ja, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--platform") {
      if (!value(v)) return std::nullopt;
      if (v == "iphone") {
        o.platform = RuntimePlatform::IPhonePlayer;
      } else if (v == "android") {
        o.platform = RuntimePlatform::Android;
      } else if (v == "other") {
        o.platform = RuntimePlatform::Other;
      } else {
        error = "--platform is iphone, android or other, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--seed") {
      long long n = 0;
      if (!value(v)) return std::nullopt;
      if (!ToLong(v, n) || n < 0) {
        error = "--seed needs a non-negative number, not '" + v + "'";
        return std::nullopt;
      }
      o.seed = static_cast<unsigned long long>(n);
    } else if (a == "--screenshot") {
      if (!value(o.screenshotDir)) return std::nullopt;
    } else if (a == "--screenshot-at") {
      if (!value(v)) return std::nullopt;
      size_t start = 0;
      while (start <= v.size()) {
        size_t comma = v.find(',', start);
        std::string part = v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        long long n = 0;
        if (!ToLong(part, n) || n < 0) {
          error = "--screenshot-at needs frame numbers like 10,60, not '" + v + "'";
          return std::nullopt;
        }
        o.screenshotFrames.push_back(static_cast<long>(n));
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    } else if (a == "--scene") {
      if (!value(o.startScene)) return std::nullopt;
    } else if (a == "--until-scene") {
      if (!value(o.untilScene)) return std::nullopt;
    } else if (a == "--content") {
      if (!value(o.contentUrl)) return std::nullopt;
    } else if (a == "--timeout") {
      long long n = 0;
      if (!value(v)) return std::nullopt;
      if (!ToLong(v, n) || n <= 0) {
        error = "--timeout needs a whole number of seconds, not '" + v + "'";
        return std::nullopt;
      }
      o.timeoutSeconds = static_cast<double>(n);
    } else if (a == "--software-renderer") {
      o.softwareRenderer = true;
    } else if (a == "--window") {
      if (!value(v)) return std::nullopt;
      long long w = 0, h = 0;
      size_t x = v.find('x');
      if (x == std::string::npos || !ToLong(v.substr(0, x), w) || !ToLong(v.substr(x + 1), h) || w < 90 ||
          h < 160 || w > 8192 || h > 8192) {
        error = "--window needs a size like 540x960, not '" + v + "'";
        return std::nullopt;
      }
      o.windowWidth = static_cast<int>(w);
      o.windowHeight = static_cast<int>(h);
    } else {
      error = "unknown option '" + a + "' (see --help)";
      return std::nullopt;
    }
  }
  if (o.autoplay && !levelsGiven && o.bot.challenges.empty()) o.bot.levels = {1, 5};
  if (o.seed) o.bot.seed = *o.seed;
  return o;
}

}  // namespace tv
