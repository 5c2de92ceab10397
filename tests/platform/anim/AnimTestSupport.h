// Shared pieces of the animator tests: a component that records the handler
// calls it receives, and a capture of the debug log.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace tv::animtest {

struct Call {
  std::string name;
  int arg;
  long frame;  // 1 for the first Step of the test's engine
};

class Recorder : public Component {
 public:
  Recorder() {
    RegisterHandler("hit", &Recorder::Hit);
    RegisterHandler("end", &Recorder::End);
    RegisterHandler("action", &Recorder::Action);
  }
  void Hit(int arg) { Record("hit", arg); }
  void End(int arg) { Record("end", arg); }
  void Action(int arg) {
    Record("action", arg);
    if (onAction) onAction(arg);
  }

  std::vector<Call> calls;
  std::vector<Call>* mirror = nullptr;  // outlives the recorder, for tests that destroy it
  std::function<void(int)> onAction;

  int Count(const std::string& name) const {
    int n = 0;
    for (const Call& c : calls) n += c.name == name;
    return n;
  }

 private:
  void Record(const char* name, int arg) {
    calls.push_back({name, arg, Time::frameCount + 1});
    if (mirror) mirror->push_back(calls.back());
  }
};

class LogCapture {
 public:
  LogCapture() {
    handle_ = Log::Subscribe([this](const std::string& m, const std::string&, LogType t) {
      lines.emplace_back(t, m);
    });
  }
  ~LogCapture() { Log::Unsubscribe(handle_); }
  std::vector<std::string> Of(LogType type) const {
    std::vector<std::string> out;
    for (const auto& [t, m] : lines) {
      if (t == type) out.push_back(m);
    }
    return out;
  }
  std::vector<std::pair<LogType, std::string>> lines;

 private:
  int handle_ = 0;
};

// A controller with one state "Main" playing `clip`.
inline std::shared_ptr<AnimatorController> OneState(AnimationClip clip) {
  auto c = std::make_shared<AnimatorController>("test");
  c->AddState("Main", std::make_shared<AnimationClip>(std::move(clip)));
  return c;
}

}  // namespace tv::animtest
