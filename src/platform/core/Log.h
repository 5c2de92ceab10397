// The debug log: every message goes to its subscribers with its type, and to
// stderr when asked (--log). Types keep the numbers the diagnostics console uses.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tv {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class Log {
 public:
  using Callback = std::function<void(const std::string& message,
                                      const std::string& stackTrace, LogType type)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Exception(std::string_view message);
  static void Assert(std::string_view message);
  static void Write(LogType type, std::string_view message);

  // Returns a handle for Unsubscribe. Subscribers may (un)subscribe while a
  // message is being delivered; the change applies from the next message.
  static int Subscribe(Callback callback);
  static void Unsubscribe(int handle);

  static void SetEcho(bool toStderr);
  static bool Echo();
};

}  // namespace tv
