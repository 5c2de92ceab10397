// A real window under Xvfb: an xdotool click on the demo's button reaches its
// handler through SDL's events. Skipped when Xvfb or xdotool is missing.
#include <SDL.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/core/Engine.h"
#include "support/DemoScene.h"

// Last: it brings X11 headers, whose macros (None, Bool) clash with others.
#include <SDL_syswm.h>

extern char** environ;

namespace tv {
namespace {

bool OnPath(const char* tool) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string file = dirs.substr(start, end - start) + "/" + tool;
    if (access(file.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Runs a program directly (no shell) and returns its pid, or -1.
pid_t Spawn(const std::vector<std::string>& args, posix_spawn_file_actions_t* actions = nullptr) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An Xvfb server on a display number it picks itself (-displayfd).
class Xvfb {
 public:
  bool Start() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1080x1920x24", "-nolisten", "tcp"},
                 &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    // The server writes its display number once it accepts clients.
    std::string number;
    char c;
    while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return false;
    display_ = ":" + number;
    return true;
  }
  ~Xvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      Wait(pid_);
    }
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Sets an environment variable for the test's duration.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SdlWindowClick, XdotoolClickReachesTheDemoButton) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool not installed: window click not tested";
  Xvfb server;
  ASSERT_TRUE(server.Start()) << "Xvfb did not start";
  ScopedEnv display("DISPLAY", server.display());
  ScopedEnv driver("SDL_VIDEODRIVER", "x11");

  BackendOptions options;
  options.softwareRenderer = true;
  Engine engine;
  auto backend = CreateSdlBackend(options);
  ASSERT_NE(backend, nullptr);
  backend->Attach(engine);
  DemoScene demo = BuildDemoScene();
  engine.Run(30);  // the pulse is at rest on frame 30

  SDL_Window* window = SDL_GetWindowFromID(1);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(window && SDL_GetWindowWMInfo(window, &info));
  Vector2 at = backend->CanvasToWindow({0, -620});
  pid_t click = Spawn({"xdotool", "mousemove", "--sync", "--window", std::to_string(info.info.x11.window),
                       std::to_string(std::lround(at.x)), std::to_string(std::lround(at.y)), "click", "1"});
  ASSERT_GT(click, 0);
  ASSERT_EQ(Wait(click), 0);
  // The X server delivers the click asynchronously: poll frames (engine time
  // stays fixed-step) for up to about three seconds of wall time.
  for (int i = 0; i < 300 && *demo.clicks == 0; ++i) {
    engine.Step(1.0f / 60);
    SDL_Delay(10);
  }
  EXPECT_EQ(*demo.clicks, 1);
  EXPECT_FALSE(backend->quitRequested());
  backend.reset();
}

}  // namespace
}  // namespace tv
