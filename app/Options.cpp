// The option table, the parser that reads it and the --help text made from it.
#include "Options.h"

#include <charconv>
#include <climits>

namespace tv {
namespace {

// Succeeds only when the whole string is one number. from_chars stops at the first character it
// can't use, so "12a" and "1.5" leave p short of the end; an empty string, a leading space or plus
// sign, or a value too big for long long sets ec. A minus sign is accepted, which is why the
// callers check the range themselves.
bool ToLong(const std::string& s, long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Closes a setter's message with the rejected value. ParseOptions puts the option's name in front,
// giving "--seed needs a non-negative number, not 'x'".
std::string Not(const std::string& value) { return ", not '" + value + "'"; }

// Each bool member given as Field yields its own plain function, so its address fits
// OptionSpec::set without any captured state.
template <auto Field>
bool Flag(Options& o, const std::string&, std::string&) {
  o.*Field = true;
  return true;
}

// An empty value would quietly mean "the default", which is never what was asked for.
template <auto Field>
bool Text(Options& o, const std::string& v, std::string& error) {
  if (v.empty()) {
    error = "needs a value";
    return false;
  }
  o.*Field = v;
  return true;
}

// Zero frames is accepted but a negative count isn't, so the default of -1 (no limit) can't be
// typed. The LONG_MAX test matters where long is narrower than long long; without it the cast
// would change the number.
bool SetFrames(Options& o, const std::string& v, std::string& error) {
  long long n = 0;
  if (!ToLong(v, n) || n < 0 || n > LONG_MAX) {
    error = "needs a whole number of frames" + Not(v);
    return false;
  }
  o.frames = static_cast<long>(n);
  return true;
}

// A failed parse leaves o.date empty, which does no harm: ParseOptions then drops the whole
// Options object.
bool SetDate(Options& o, const std::string& v, std::string& error) {
  o.date = Device::ParseDate(v);
  if (!o.date) error = "needs a real date as YYYY-MM-DD (optionally THH:MM[:SS])" + Not(v);
  return o.date.has_value();
}

// Pairs the word typed on the command line with the value it stands for; Choose searches arrays of
// these and lists their names in its error.
template <typename T>
struct Choice {
  const char* name;
  T value;
};

// One of a few named values; the error lists them ("is a, b or c, not 'x'").
template <typename T, size_t N>
bool Choose(const std::string& v, const Choice<T> (&choices)[N], T& out, std::string& error) {
  // The match is exact, so case counts. When nothing matches, out keeps the value it had.
  for (const Choice<T>& c : choices) {
    if (v == c.name) {
      out = c.value;
      return true;
    }
  }
  error = "is ";
  // No separator before the first name, " or " before the last and ", " between the others: three
  // choices read "off, fail or ok", two read "en or ja".
  for (size_t i = 0; i < N; ++i) error += std::string(i == 0 ? "" : i + 1 == N ? " or " : ", ") + choices[i].name;
  error += Not(v);
  return false;
}

// Choose needs a plain SystemLanguage to write to, while the option is a std::optional that must
// stay empty unless a valid language was given; hence the local.
bool SetLanguage(Options& o, const std::string& v, std::string& error) {
  static constexpr Choice<SystemLanguage> kChoices[] = {{"en", SystemLanguage::English},
                                                        {"ja", SystemLanguage::Japanese}};
  SystemLanguage language{};
  if (!Choose(v, kChoices, language, error)) return false;
  o.systemLanguage = language;
  return true;
}

bool SetPlatform(Options& o, const std::string& v, std::string& error) {
  static constexpr Choice<RuntimePlatform> kChoices[] = {{"iphone", RuntimePlatform::IPhonePlayer},
                                                         {"android", RuntimePlatform::Android},
                                                         {"other", RuntimePlatform::Other}};
  return Choose(v, kChoices, o.platform, error);
}

// Zero is a valid seed, and the optional tells it apart from no seed at all. Parsing goes through
// a signed long long, so the largest seed accepted is 2^63 - 1.
bool SetSeed(Options& o, const std::string& v, std::string& error) {
  long long n = 0;
  if (!ToLong(v, n) || n < 0) {
    error = "needs a non-negative number" + Not(v);
    return false;
  }
  o.seed = static_cast<unsigned long long>(n);
  return true;
}

// Splits at the commas and keeps the numbers in the order given, duplicates included. Clearing
// first makes a repeated option replace the earlier list instead of adding to it.
bool SetScreenshotFrames(Options& o, const std::string& v, std::string& error) {
  o.screenshotFrames.clear();
  size_t start = 0;
  while (true) {
    size_t comma = v.find(',', start);
    // For "10,60" the first pass takes "10" and moves start to 3, and the second takes "60" and
    // returns. For "10," start equals the length, where substr still works and gives an empty
    // part, which ToLong refuses.
    std::string part = v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    long long n = 0;
    if (!ToLong(part, n) || n < 0 || n > LONG_MAX) {
      error = "needs frame numbers like 10,60" + Not(v);
      return false;
    }
    o.screenshotFrames.push_back(static_cast<long>(n));
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

// Zero is refused along with negative numbers and fractions, so a limit that was given is at least
// one second.
bool SetTimeout(Options& o, const std::string& v, std::string& error) {
  long long n = 0;
  if (!ToLong(v, n) || n <= 0) {
    error = "needs a whole number of seconds" + Not(v);
    return false;
  }
  o.timeoutSeconds = static_cast<double>(n);
  return true;
}

bool SetWindow(Options& o, const std::string& v, std::string& error) {
  long long w = 0, h = 0;
  size_t x = v.find('x');
  // The npos test has to come first: npos + 1 wraps to 0, so "600" would otherwise be read as 600
  // by 600. A second x, as in "540x960x2", fails because "960x2" isn't a whole number. The upper
  // bounds also keep the casts to int below exact.
  if (x == std::string::npos || !ToLong(v.substr(0, x), w) || !ToLong(v.substr(x + 1), h) || w < 90 || h < 160 ||
      w > 8192 || h > 8192) {
    error = "needs a size from 90x160 to 8192x8192 like 540x960" + Not(v);
    return false;
  }
  o.windowWidth = static_cast<int>(w);
  o.windowHeight = static_cast<int>(h);
  // Lets ParseOptions tell a requested window from the default size, even when the numbers are the
  // same.
  o.windowGiven = true;
  return true;
}

// Each choice's value is its own name, so o.ads can only become one of these three strings, and
// mode is no longer null once Choose has succeeded.
bool SetAds(Options& o, const std::string& v, std::string& error) {
  static constexpr Choice<const char*> kChoices[] = {{"off", "off"}, {"fail", "fail"}, {"ok", "ok"}};
  const char* mode = nullptr;
  if (!Choose(v, kChoices, mode, error)) return false;
  o.ads = mode;
  return true;
}

bool SetSkill(Options& o, const std::string& v, std::string& error) {
  static constexpr Choice<bot::Skill> kChoices[] = {
      {"perfect", bot::Skill::Perfect}, {"good", bot::Skill::Good}, {"poor", bot::Skill::Poor}};
  return Choose(v, kChoices, o.bot.skill, error);
}

// One body serves --levels (true, upper limit 100) and --challenges (false, limit 15). The limit
// passed to ParseRange and the example in the message have to agree.
template <bool kLevels>
bool SetRange(Options& o, const std::string& v, std::string& error) {
  std::optional<bot::Range> range = bot::ParseRange(v, kLevels ? 100 : 15);
  if (!range) {
    error = std::string("needs a range like ") + (kLevels ? "1-100" : "1-15") + Not(v);
    return false;
  }
  (kLevels ? o.bot.levels : o.bot.challenges) = *range;
  // Only levels need this mark, because ParseOptions fills in a default for them; for challenges
  // it looks at whether the range is empty.
  if (kLevels) o.levelsGiven = true;
  return true;
}

// Flag takes a pointer to a member of Options and can't reach into the nested bot options, so this
// switch and --access have setters of their own.
bool SetDrills(Options& o, const std::string&, std::string&) {
  o.bot.drills = true;
  return true;
}

bool SetAccess(Options& o, const std::string&, std::string&) {
  o.bot.access = true;
  return true;
}

// The upper bound is checked before the cast, so the count fits an int.
bool SetRepeat(Options& o, const std::string& v, std::string& error) {
  long long n = 0;
  if (!ToLong(v, n) || n < 1 || n > 1000) {
    error = "needs a count from 1 to 1000" + Not(v);
    return false;
  }
  o.bot.repeat = static_cast<int>(n);
  return true;
}

bool SetRanks(Options& o, const std::string& v, std::string& error) {
  if (!bot::ValidRanks(v)) {
    error = "needs rank letters from SABCDEFG like ABC" + Not(v);
    return false;
  }
  o.bot.ranks = v;
  return true;
}

// Same rule as Text, written out because playerName lies inside o.bot.
bool SetName(Options& o, const std::string& v, std::string& error) {
  if (v.empty()) {
    error = "needs a value";
    return false;
  }
  o.bot.playerName = v;
  return true;
}

// Compares whole names, so neither an abbreviation nor "--seed=4" is found. The pointer stays
// valid after the call because the table is static.
const OptionSpec* Find(const std::string& name) {
  for (const OptionSpec& row : OptionTable()) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

}  // namespace

// Built on the first call and shared from then on by the parser and the help text. Row order is
// the order in --help. A null argument also tells ParseOptions not to consume the next word, so it
// must match what the setter expects.
const std::vector<OptionSpec>& OptionTable() {
  static const std::vector<OptionSpec> table{
      {"--headless", nullptr, "run without a window or sound (tests, automation)", Flag<&Options::headless>},
      {"--frames", "N", "run N frames (fixed time step when headless), then exit 0", SetFrames},
      {"--data-dir", "DIR", "the private data folder (save file, stored settings, cache)", Text<&Options::dataDir>},
      {"--date", "YYYY-MM-DD[THH:MM[:SS]]", "the device's local date (and time) at start", SetDate},
      {"--system-language", "en|ja", "the device's system language", SetLanguage},
      {"--platform", "iphone|android|other", "the platform kind the game believes it runs on", SetPlatform},
      {"--seed", "N", "seed of the random source: the same seed replays a game", SetSeed},
      {"--config", "FILE", "settings file (content address, advert ids, links)", Text<&Options::configFile>},
      {"--content", "URL", "the content server's base address (http, https or file)", Text<&Options::contentUrl>},
      {"--scene", "NAME", "go to scene NAME instead of \"Title\" once the content is in",
       Text<&Options::startScene>},
      {"--until-scene", "NAME",
       "run until scene NAME has loaded, then --frames N more (if given);\n"
       "exits 3 when --timeout S seconds of wall time pass first",
       Text<&Options::untilScene>},
      {"--timeout", "S", "wall-time limit for --until-scene (default 120)", SetTimeout},
      {"--screenshot", "DIR", "write what the window shows to DIR/frame_<N>.png ...", Text<&Options::screenshotDir>},
      {"--screenshot-at", "N[,N...]",
       "... at these frame numbers (default: the last frame); with\n"
       "--until-scene they count from that scene's load",
       SetScreenshotFrames},
      {"--software-renderer", nullptr, "draw with SDL's software renderer", Flag<&Options::softwareRenderer>},
      {"--draw", nullptr,
       "headless: draw every changed frame offscreen with the software\n"
       "renderer, as a window would (to measure what drawing costs)",
       Flag<&Options::draw>},
      {"--paced", nullptr,
       "headless: frames at the frame rate in real time, with real frame\n"
       "times, as a window runs (to time a start without a display)",
       Flag<&Options::paced>},
      {"--time-first-frame", nullptr,
       "once the first frame of \"Title\" (or of --scene's scene) is drawn,\n"
       "print the steady clock's time then in ns and exit 0 (with --draw\n"
       "--paced or in a window: a start timed from outside)",
       Flag<&Options::timeFirstFrame>},
      {"--window", "WxH", "window size in pixels (default 540x960)", SetWindow},
      {"--ads", "off|fail|ok", "adverts: none, always failing, or working (default ok)", SetAds},
      {"--console", nullptr, "show the log console and frame rate (F3 toggles them)", Flag<&Options::console>},
      {"--autoplay", nullptr,
       "the player bot plays through the screen: one JSON line per finished\n"
       "level or challenge, then a summary line; exits 0 when done, 4 when the\n"
       "game stops making progress or logs an error (with --screenshot DIR it\n"
       "also writes named screenshots there)",
       Flag<&Options::autoplay>},
      {"--skill", "perfect|good|poor", "how well the bot plays (default perfect)", SetSkill},
      {"--levels", "A-B", "levels the bot plays, in order (default 1-5)", SetRange<true>},
      {"--challenges", "A-B",
       "challenges the bot plays after the levels; closed ones it opens\n"
       "through the unlock dialog and its advert",
       SetRange<false>},
      {"--drills", nullptr,
       "after the levels and challenges the bot plays a practice round and a\n"
       "span test of every mode, then opens the history page",
       SetDrills},
      {"--access", nullptr,
       "before the levels the bot tries every switch of the accessibility\n"
       "page, chooses keys for OK, Delete, Next and Back, turns every switch\n"
       "on and plays the levels (default 1) with those keys",
       SetAccess},
      {"--repeat", "N", "the bot plays the levels and challenges N times over (soak runs)", SetRepeat},
      {"--ranks", "LETTERS",
       "ranks the bot aims for, one per level or challenge played, over and\n"
       "over (ABC: A, then B, then C, then A...); it fails on any other rank",
       SetRanks},
      {"--name", "NAME", "the name the bot types at the first start (default Bot)", SetName},
      {"--tour", "DIR",
       "headless: the bot visits every title page, plays a level, a practice\n"
       "round and a span test of each mode and opens the history, backups and\n"
       "accessibility pages, in English and in Japanese, writing DIR/en/*.png\n"
       "and DIR/ja/*.png (with --autoplay one language's pass, in a window\n"
       "when --window is given)",
       Text<&Options::tourDir>},
      {"--log", nullptr, "write the debug log to stderr", Flag<&Options::log>},
      {"--help", nullptr, "show this text", Flag<&Options::help>},
  };
  return table;
}

std::string UsageText() {
  // A left part shorter than this is padded up to it: "  --headless" has 12 characters and gets 15
  // spaces. At 27 or more, as with --date and its placeholder, no gap would remain.
  constexpr size_t kHelpColumn = 27;
  std::string text =
      "Usage: tolvane [options]\n\n"
      "Tolvane, a memory-training game. Without options it opens the game window.\n\n";
  for (const OptionSpec& row : OptionTable()) {
    std::string left = std::string("  ") + row.name;
    if (row.argument) left += std::string(" ") + row.argument;
    // A long name and placeholder gets its help on the next line.
    text += left.size() < kHelpColumn ? left + std::string(kHelpColumn - left.size(), ' ')
                                          : left + "\n" + std::string(kHelpColumn, ' ');
    for (const char* c = row.help; *c; ++c) {
      text += *c;
      // Continuation lines of a help text start under its first line.
      if (*c == '\n') text += std::string(kHelpColumn, ' ');
    }
    text += '\n';
  }
  return text;
}

// Applies the arguments from left to right, so a repeated option's last value wins, and stops at
// the first bad one. Defaults that depend on several options wait until the loop is over, which
// makes them independent of the order typed.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    // The conditional yields a copy that the reference keeps alive, so name still holds the
    // option, not its value, after ++i below.
    const std::string& name = args[i] == "-h" ? std::string("--help") : args[i];
    const OptionSpec* row = Find(name);
    if (!row) {
      error = "unknown option '" + args[i] + "' (see --help)";
      return std::nullopt;
    }
    std::string value;
    if (row->argument) {
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return std::nullopt;
      }
      // The next word is taken as the value whatever it looks like, so "--frames -5" reaches the
      // setter and gets its range message.
      value = args[++i];
    }
    std::string why;
    if (!row->set(o, value, why)) {
      error = name + " " + why;
      return std::nullopt;
    }
  }
  // Without --autoplay the folder is left for RunGame, which runs the whole tour by starting this
  // program again with both options.
  if (!o.tourDir.empty() && o.autoplay) {
    // One language's pass of a tour: the bot's named pictures go to the folder.
    o.bot.tour = true;
    if (!o.windowGiven) o.headless = true;
    // Replaces any folder given with --screenshot.
    o.screenshotDir = o.tourDir;
    if (!o.levelsGiven) o.bot.levels = {1, 6};
    // Keeps the block below from replacing the tour's levels; with --drills, which the tour
    // passes, they would become an empty range.
    o.levelsGiven = true;
  }
  // Practice and span tests need no level: with them alone the bot plays none.
  if (o.autoplay && !o.levelsGiven && o.bot.challenges.empty()) {
    // Test order decides: --drills gives no levels even together with --access, --access alone
    // gives level 1, and neither gives 1 to 5.
    o.bot.levels = o.bot.drills ? bot::Range{} : o.bot.access ? bot::Range{1, 1} : bot::Range{1, 5};
  }
  // The bot shares the number that seeds the game's random source; without --seed it keeps its own
  // default.
  if (o.seed) o.bot.seed = *o.seed;
  return o;
}

}  // namespace tv
