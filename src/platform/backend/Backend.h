// The presentation backend: a window with renderer and input (SDL2), or none
// at all (headless, for tests and automation). Chosen once, by the program;
// it attaches its input pump and its renderer to the engine's frame phases.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

struct SDL_Renderer;

namespace tv {

class Engine;
struct DrawList;

struct BackendOptions {
  int windowWidth = 540, windowHeight = 960;
  bool softwareRenderer = false;
  bool vsync = true;
  std::string screenshotDir;            // frames listed below go to <dir>/frame_<N>.png
  std::vector<long> screenshotFrames;   // Time::frameCount values at render
  std::string windowTitle;
  // Headless: draw each changed frame into the offscreen picture as a window
  // would (for benchmarks); otherwise only screenshots draw.
  bool headlessDrawing = false;
  // Headless: WaitForNextFrame sleeps to the frame rate as a window's loop
  // does (a start timed without a display); otherwise it returns at once.
  bool headlessPaced = false;
  // Called after each drawn frame with what went to the renderer.
  std::function<void(const DrawList&, SDL_Renderer*)> onDrawn;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Hooks the input pump into FramePhase::Input and the renderer into
  // FramePhase::Render of `engine`; Detach (or destruction) removes them.
  virtual void Attach(Engine& engine) = 0;
  virtual void Detach() = 0;

  // The window was closed (the engine is asked to quit as well).
  virtual bool quitRequested() const = 0;
  // Renders what the window shows now and writes it as PNG.
  virtual bool SaveScreenshot(const std::string& pngPath) = 0;
  // Sleeps until the next frame is due at Application::targetFrameRate
  // (60 when unset); headless returns at once unless paced.
  virtual void WaitForNextFrame() = 0;

  // Window pixels <-> canvas units, through the letterboxed fit.
  virtual Vector2 WindowToCanvas(Vector2 windowPixel) const = 0;
  virtual Vector2 CanvasToWindow(Vector2 canvasPoint) const = 0;
};

// nullptr (logged) when no window can be opened.
std::unique_ptr<Backend> CreateSdlBackend(const BackendOptions& options);
std::unique_ptr<Backend> CreateHeadlessBackend(const BackendOptions& options);

}  // namespace tv
