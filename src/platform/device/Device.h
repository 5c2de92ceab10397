// The device: local date and time, system language, platform kind, opening a
// URL and quitting. Everything can be fixed from the command line or a test,
// so that runs are reproducible; in headless mode URLs and quitting only log.
#pragma once

#include <optional>
#include <string>

namespace tv {

struct LocalDateTime {
  int year = 1970, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

enum class SystemLanguage { English, Japanese, Other };
enum class RuntimePlatform { IPhonePlayer, Android, Other };

class Device {
 public:
  // The local date and time now. With a fixed date, the clock starts there
  // and advances with engine time.
  static LocalDateTime Now();
  static void SetFixedDate(std::optional<LocalDateTime> start);
  // Parses "YYYY-MM-DD", optionally followed by "THH:MM[:SS]" or " HH:MM[:SS]".
  static std::optional<LocalDateTime> ParseDate(const std::string& text);

  // Default: from the environment's locale (LANG / LC_ALL / LC_MESSAGES).
  static SystemLanguage systemLanguage();
  static void SetSystemLanguage(std::optional<SystemLanguage> language);

  static RuntimePlatform platform();
  static void SetPlatform(RuntimePlatform platform);

  static bool headless();
  static void SetHeadless(bool headless);
};

// Application-level actions, named as the game calls them.
struct ApplicationActions {
  // Opens the URL in the system's browser or store, never through a shell;
  // only http(s) addresses are opened. Headless: writes a log line instead.
  static void OpenURL(const std::string& url);
  // Ends the run cleanly at the end of the frame.
  static void Quit();
};

}  // namespace tv
