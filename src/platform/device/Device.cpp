/*
 * Answers from process-wide settings first and from the system second. A fixed date or language
 * wins over the clock and the environment, while platform and headless are plain stored values.
 * The fixed clock moves by calendar arithmetic from its start. Opening a URL checks the scheme
 * first, then the headless setting, and only then starts the opener or calls the browser.
 */
#include "platform/device/Device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/Web.h"
#endif

extern char** environ;

namespace tv {
namespace {

std::optional<LocalDateTime> g_fixed;
std::optional<SystemLanguage> g_language;
RuntimePlatform g_platform = RuntimePlatform::Other;
bool g_headless = false;

// Gregorian rule: 2000 and 2024 are leap years, 1900 is not.
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12, as it indexes the table.
int DaysIn(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Adds whole milliseconds to a calendar date-time (no time zones involved).
LocalDateTime AddMillis(LocalDateTime t, long long ms) {
  // Each unit keeps its remainder and passes the rest up. 2023-12-31 23:59:59.500 plus 600 ms
  // makes 1100: 100 ms stay, one second carries through minute and hour, and one day is left for
  // the loop.
  long long total = t.millisecond + ms;
  t.millisecond = static_cast<int>(total % 1000);
  long long secs = t.second + total / 1000;
  t.second = static_cast<int>(secs % 60);
  long long mins = t.minute + secs / 60;
  t.minute = static_cast<int>(mins % 60);
  long long hours = t.hour + mins / 60;
  t.hour = static_cast<int>(hours % 24);
  long long days = hours / 24;
  // Goes day by day so that each month's length is looked up as it is reached; the example above
  // ends on 2024-01-01.
  while (days-- > 0) {
    if (++t.day > DaysIn(t.year, t.month)) {
      t.day = 1;
      if (++t.month > 12) {
        t.month = 1;
        ++t.year;
      }
    }
  }
  return t;
}

// Digits only: a sign, a space or an empty part fails and leaves out untouched. s must be short
// enough for an int; ParseDate passes at most four digits.
bool ParseInt(std::string_view s, int& out) {
  if (s.empty()) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

}  // namespace

LocalDateTime Device::Now() {
  if (g_fixed) {
    return AddMillis(*g_fixed, static_cast<long long>(Time::realtimeSinceStartup * 1000.0));
  }
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // localtime_r gives whole seconds, so the milliseconds come from the same instant's epoch count.
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
          local.tm_min,         local.tm_sec,     static_cast<int>(ms)};
}

void Device::SetFixedDate(std::optional<LocalDateTime> start) { g_fixed = start; }

std::optional<LocalDateTime> Device::ParseDate(const std::string& text) {
  std::string_view s(text);
  // The length is tested first, so the characters at 4 and 7 exist.
  if (s.size() < 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  LocalDateTime t;
  if (!ParseInt(s.substr(0, 4), t.year) || !ParseInt(s.substr(5, 2), t.month) ||
      !ParseInt(s.substr(8, 2), t.day)) {
    return std::nullopt;
  }
  // The month is tested before DaysIn uses it. 2023-02-29 fails here, 2024-02-29 passes.
  if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysIn(t.year, t.month)) {
    return std::nullopt;
  }
  if (s.size() == 10) return t;
  // 16 characters end at the minutes, 19 at the seconds; a fraction or a zone suffix is refused.
  if ((s[10] != 'T' && s[10] != ' ') || (s.size() != 16 && s.size() != 19) || s[13] != ':') {
    return std::nullopt;
  }
  if (!ParseInt(s.substr(11, 2), t.hour) || !ParseInt(s.substr(14, 2), t.minute)) return std::nullopt;
  if (s.size() == 19 && (s[16] != ':' || !ParseInt(s.substr(17, 2), t.second))) return std::nullopt;
  if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
  return t;
}

SystemLanguage Device::systemLanguage() {
  if (g_language) return *g_language;
  // The first variable that is set and not empty decides, even when it names some other language.
  // LC_ALL comes first because it overrides the rest in POSIX.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    std::string_view lang(v);
    if (lang.substr(0, 2) == "ja") return SystemLanguage::Japanese;
    if (lang.substr(0, 2) == "en" || lang == "C" || lang.substr(0, 5) == "C.UTF" || lang == "POSIX") {
      return SystemLanguage::English;
    }
    return SystemLanguage::Other;
  }
  return SystemLanguage::English;
}

void Device::SetSystemLanguage(std::optional<SystemLanguage> language) { g_language = language; }

RuntimePlatform Device::platform() { return g_platform; }
void Device::SetPlatform(RuntimePlatform platform) { g_platform = platform; }

bool Device::headless() { return g_headless; }
void Device::SetHeadless(bool headless) { g_headless = headless; }

void ApplicationActions::OpenURL(const std::string& url) {
  std::string_view u(url);
  bool web = u.substr(0, 7) == "http://" || u.substr(0, 8) == "https://";
  if (!web) {
    Log::Warning("OpenURL refused (not an http or https address): " + url);
    return;
  }
  if (Device::headless()) {
    Log::Info("OpenURL " + url);
    return;
  }
#ifdef __EMSCRIPTEN__
  web::OpenUrl(url.c_str());
#else
  // Reap openers started earlier; they exit as soon as the browser has the URL.
  int status = 0;
  // WNOHANG returns at once when the openers are still running, so the frame is not held up.
  while (waitpid(-1, &status, WNOHANG) > 0) {
  }
  // Straight to the desktop's opener with the address as one argument: no shell.
  pid_t pid = 0;
  char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
  // Zero means that the opener was started, not that it found a browser; its exit status is not
  // looked at.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    Log::Warning("OpenURL: no browser could be started for " + url);
    return;
  }
#endif
  Log::Info("OpenURL " + url);
}

void ApplicationActions::Quit() {
  if (Device::headless()) Log::Info("Application quit");
  if (Engine::HasCurrent()) Engine::Current().RequestQuit();
}

}  // namespace tv
