// The SDL2 backend: a resizable portrait window, the accelerated renderer
// where there is one (software on request or as a fallback), mouse and touch
// mapped to canvas units, keys and IME text, and frame pacing.
#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/backend/Backend.h"
#include "platform/backend/CanvasRenderer.h"
#include "platform/backend/FramePacer.h"
#include "platform/backend/ScreenshotSchedule.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Input.h"

namespace tv {
namespace {

class SdlBackend : public Backend {
 public:
  explicit SdlBackend(const BackendOptions& o) : options_(o), shots_(o) {}

  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      Log::Error(std::string("SDL: cannot start video: ") + SDL_GetError());
      return false;
    }
    videoStarted_ = true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    window_ = SDL_CreateWindow(options_.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.windowWidth, options_.windowHeight, SDL_WINDOW_RESIZABLE);
    if (!window_) {
      Log::Error(std::string("SDL: cannot open a window: ") + SDL_GetError());
      return false;
    }
    if (!options_.softwareRenderer) {
      Uint32 flags = SDL_RENDERER_ACCELERATED | (options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
      renderer_ = SDL_CreateRenderer(window_, -1, flags);
      if (!renderer_) Log::Warning(std::string("SDL: no accelerated renderer, using software: ") + SDL_GetError());
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      Log::Error(std::string("SDL: cannot create a renderer: ") + SDL_GetError());
      return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_StopTextInput();  // only a focused InputField takes text
    canvas_ = std::make_unique<CanvasRenderer>(renderer_, SDL_GetWindowPixelFormat(window_));
    pacer_.Restart();
    return true;
  }

  ~SdlBackend() override {
    Detach();
    canvas_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  void Attach(Engine& engine) override {
    Detach();
    engine_ = &engine;
    Input::Reset();
    Engine::MarkCanvasDirty();
    inputSystem_ = engine.AddSystem(FramePhase::Input, [this] { Pump(); });
    renderSystem_ = engine.AddSystem(FramePhase::Render, [this] { Render(); });
  }

  void Detach() override {
    if (!engine_) return;
    engine_->RemoveSystem(inputSystem_);
    engine_->RemoveSystem(renderSystem_);
    engine_ = nullptr;
  }

  bool quitRequested() const override { return quit_; }

  bool SaveScreenshot(const std::string& pngPath) override {
    Draw();
    bool ok = canvas_->SavePng(pngPath);
    SDL_RenderPresent(renderer_);
    return ok;
  }

  void WaitForNextFrame() override {
#ifdef __EMSCRIPTEN__
    return;  // the browser calls each frame at its own pace; waiting here would spin
#endif
    using Clock = std::chrono::steady_clock;
    const int fps = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
    const Clock::duration frame = FramePacer::Frame();
    // A screen unchanged for a second, with no input, is idle: its frames
    // come at a third of the rate, and input wakes the loop at once. Game
    // time still follows the clock; only a counted time step must not slow.
    if (quietFrames_ >= fps && engine_ && engine_->hasRealClock()) {
      const Clock::time_point due = pacer_.lastTick() + kIdleFrames * frame;
      if (Clock::now() < due) WaitForInputUntil(due);
      pacer_.Restart();
      return;
    }
    pacer_.Wait(frame);
  }

  Vector2 WindowToCanvas(Vector2 p) const override { return Fit().PixelToCanvas(p); }
  Vector2 CanvasToWindow(Vector2 c) const override { return Fit().CanvasToPixel(c); }

 private:
  CanvasFit Fit() const {
    int w = options_.windowWidth, h = options_.windowHeight;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return CanvasFit::For(w, h);
  }

  // Sleeps until `due`, or less when an event comes in first: where the
  // video driver waits for events itself (elsewhere SDL would poll every
  // millisecond, so a plain sleep is cheaper).
  void WaitForInputUntil(std::chrono::steady_clock::time_point due) {
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const Uint32 flags = SDL_GetWindowFlags(window_);
    const bool waits = (driver == "x11" || driver == "wayland" || driver == "windows" || driver == "cocoa") &&
                       (flags & SDL_WINDOW_SHOWN) && !(flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
    if (!waits) {
      std::this_thread::sleep_until(due);
      return;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - std::chrono::steady_clock::now());
    if (left.count() > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(left.count()));
  }

  void Pump() {
    Input::BeginFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      quietFrames_ = 0;
      switch (e.type) {
        case SDL_QUIT:
          quit_ = true;
          if (engine_) engine_->RequestQuit();
          break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
          // Target textures lost their pixels: scale the pictures again.
          canvas_->ForgetScaled();
          Engine::MarkCanvasDirty();
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
              e.window.event == SDL_WINDOWEVENT_RESTORED) {
            Engine::MarkCanvasDirty();
          }
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          // Touches arrive as finger events; their mouse copies would click twice.
          if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
          {
            Vector2 p = WindowToCanvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            if (e.type == SDL_MOUSEBUTTONDOWN) {
              Input::QueuePointerDown(p);
            } else {
              Input::QueuePointerUp(p);
            }
          }
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which != SDL_TOUCH_MOUSEID) {
            Input::QueuePointerMove(WindowToCanvas({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
          }
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: Finger(e.tfinger, e.type); break;
        case SDL_KEYDOWN:
          if (!e.key.repeat) Input::QueueKeyDown(e.key.keysym.sym);
          break;
        case SDL_KEYUP: Input::QueueKeyUp(e.key.keysym.sym); break;
        case SDL_TEXTINPUT: Input::QueueText(e.text.text); break;
        case SDL_TEXTEDITING: Input::QueueComposition(e.edit.text); break;
        default: break;
      }
    }
    Input::ProcessEvents();
  }

  // The first finger down is the pointer until it lifts.
  void Finger(const SDL_TouchFingerEvent& f, Uint32 type) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    Vector2 p = WindowToCanvas({f.x * static_cast<float>(w), f.y * static_cast<float>(h)});
    if (type == SDL_FINGERDOWN && !fingerDown_) {
      fingerDown_ = true;
      finger_ = f.fingerId;
      Input::QueuePointerDown(p);
    } else if (fingerDown_ && f.fingerId == finger_) {
      if (type == SDL_FINGERUP) {
        fingerDown_ = false;
        Input::QueuePointerUp(p);
      } else {
        Input::QueuePointerMove(p);
      }
    }
  }

  bool Draw(bool waitForPictures = true) {
    if (!canvas_->Draw(waitForPictures)) return false;
    if (options_.onDrawn) options_.onDrawn(canvas_->lastDrawList(), renderer_);
    return true;
  }

  void Render() {
    std::string shot = shots_.PathFor(Time::frameCount);
    // A clean frame keeps the last picture on screen and costs nothing.
    if (!Engine::canvasDirty() && shot.empty()) {
      ++quietFrames_;
      // Its time readies what hidden screens will show.
      if (canvas_) canvas_->PrepareAhead(kQuietFramePrepare);
      return;
    }
    quietFrames_ = 0;
    // So does one whose pictures are still decoding (it stays dirty, to be
    // drawn once they are in); a screenshot waits for them.
    if (!Draw(!shot.empty())) {
      pacer_.GaveUp();
      return;
    }
    if (!shot.empty()) canvas_->SavePng(shot);
    SDL_RenderPresent(renderer_);
    Engine::ClearCanvasDirty();
  }

  BackendOptions options_;
  ScreenshotSchedule shots_;
  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<CanvasRenderer> canvas_;
  Engine* engine_ = nullptr;
  int inputSystem_ = 0, renderSystem_ = 0;
  bool quit_ = false;
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
  FramePacer pacer_;
  static constexpr int kIdleFrames = 3;
  int quietFrames_ = 0;  // frames running with nothing drawn and no input
};

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend(const BackendOptions& options) {
  auto b = std::make_unique<SdlBackend>(options);
  if (!b->Open()) return nullptr;
  return b;
}

}  // namespace tv
