// Debug log delivery. Messages from other threads are not expected here: the
// thread-crossing SDKs queue onto the main thread before they log.
#include "platform/core/Log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace tv {
namespace {

struct Subscriber {
  int handle;
  Log::Callback callback;
};

std::vector<Subscriber>& Subscribers() {
  static std::vector<Subscriber> list;
  return list;
}
int g_nextHandle = 1;
bool g_echo = false;

const char* TypeName(LogType type) {
  switch (type) {
    case LogType::Error: return "error";
    case LogType::Assert: return "assert";
    case LogType::Warning: return "warning";
    case LogType::Log: return "log";
    case LogType::Exception: return "exception";
  }
  return "log";
}

}  // namespace

void Log::Info(std::string_view m) { Write(LogType::Log, m); }
void Log::Warning(std::string_view m) { Write(LogType::Warning, m); }
void Log::Error(std::string_view m) { Write(LogType::Error, m); }
void Log::Exception(std::string_view m) { Write(LogType::Exception, m); }
void Log::Assert(std::string_view m) { Write(LogType::Assert, m); }

void Log::Write(LogType type, std::string_view message) {
  std::string text(message);
  if (g_echo) std::fprintf(stderr, "[%s] %s\n", TypeName(type), text.c_str());
  // A copy, so that a subscriber may unsubscribe itself while being called.
  std::vector<Subscriber> snapshot = Subscribers();
  static const std::string noTrace;
  for (const Subscriber& s : snapshot) s.callback(text, noTrace, type);
}

int Log::Subscribe(Callback callback) {
  int handle = g_nextHandle++;
  Subscribers().push_back({handle, std::move(callback)});
  return handle;
}

void Log::Unsubscribe(int handle) {
  auto& list = Subscribers();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->handle == handle) {
      list.erase(it);
      return;
    }
  }
}

void Log::SetEcho(bool toStderr) { g_echo = toStderr; }
bool Log::Echo() { return g_echo; }

}  // namespace tv
