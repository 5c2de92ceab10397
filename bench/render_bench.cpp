// tolvane_render_bench: the cost of each scene and phase as a player meets
// them, beside what bare SDL needs for the same pixels. The game runs on the
// headless backend with drawing on (software renderer, 540 x 960); at each
// phase the frame is drawn again and again, its draw list is captured and
// replayed by a bare loop with every copy pre-scaled to its shown size,
// opaque pictures unblended and the clear skipped under a full background.
// PSNR compares the engine's frame with the replay's (99: the same pixels).
// Also: start-up paced as a window; the warm start, the game's program and a
// bare program decoding what the first title frame shows each timed from
// their spawn to their first drawn frame; and peak memory: the game program's own (tolvane
// --headless --draw, its bot playing the same levels on a warm start, in a
// process of its own) beside a plain SDL program showing the same pictures
// and texts and streaming the same music (tolvane_bare_loop --pictures, next
// to this program). With --targets FILE, the figures the performance targets
// are judged on go there for bench/run.sh's closing list.
// With --renderer accelerated, the same scenes and phases are drawn in a
// window (it needs a display) through the accelerated renderer SDL picks
// there, vsync off, and a frame is timed from the render phase's start to
// after SDL_RenderPresent and glFinish: what the CPU issues and the GPU's
// completion, as a frame costs. The bare replay runs on the same renderer,
// timed the same way. The start-up, warm-start and memory lines, which do
// not depend on the renderer, are left to the software run.
//   tolvane_render_bench [--redraws N] [--data-dir DIR] [--shots DIR] [--keep-pictures DIR]
//                        [--targets FILE] [--rows opening] [--renderer software|accelerated]
// TOLVANE_BENCH_FRAMES=1 lists each frame of the phases on stderr.
#include <SDL.h>
#include <SDL_image.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "audio/AudioManager.h"
#include "base/GameConfig.h"
#include "content/AssetBundleManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/Backend.h"
#include "platform/backend/CanvasRenderer.h"
#include "platform/bundles/BundleCache.h"
#include "platform/bundles/ContentBundle.h"
#include "platform/core/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/device/Device.h"
#include "platform/resources/Resources.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture.h"
#include "play/GameManager.h"
#include "play/LevelTable.h"
#include "scenes/Scenes.h"

using namespace tv;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Stats {
  double mean = 0, p99 = 0;
  int n = 0;
};
Stats Summarise(std::vector<double> v) {
  Stats s;
  s.n = static_cast<int>(v.size());
  if (v.empty()) return s;
  s.mean = std::accumulate(v.begin(), v.end(), 0.0) / v.size();
  std::sort(v.begin(), v.end());
  s.p99 = v[std::min(v.size() - 1, static_cast<size_t>(v.size() * 0.99))];
  return s;
}

// The bare loop: the captured list with its own copies, each pre-scaled to
// its shown size once, replayed 1:1.
class BareReplay {
 public:
  BareReplay(const DrawList& list, SDL_Renderer* r) : r_(r), list_(list) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    output_ = {0, 0, w, h};
    for (const DrawList::Op& op : list.ops) {
      Copy c;
      if (!op.geometry) Prescale(op, c);
      copies_.push_back(c);
    }
    // The last opaque full-canvas copy hides all before it.
    for (int i = static_cast<int>(list.ops.size()) - 1; i >= 0; --i) {
      const auto& op = list.ops[static_cast<size_t>(i)];
      const SDL_Rect& a = list.area;
      if (!op.geometry && copies_[static_cast<size_t>(i)].opaque && op.color.a == 255 &&
          op.blend == SDL_BLENDMODE_BLEND && op.dst.x <= a.x && op.dst.y <= a.y &&
          op.dst.x + op.dst.w >= a.x + a.w && op.dst.y + op.dst.h >= a.y + a.h) {
        first_ = i;
        break;
      }
    }
  }
  ~BareReplay() {
    for (auto& c : copies_) {
      if (c.texture) SDL_DestroyTexture(c.texture);
    }
  }

  void Draw() {
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    if (first_ < 0) SDL_RenderClear(r_);
    SDL_RenderSetClipRect(r_, &list_.area);
    for (size_t i = static_cast<size_t>(std::max(first_, 0)); i < list_.ops.size(); ++i) {
      const DrawList::Op& op = list_.ops[i];
      if (op.geometry) {
        if (op.texture) SDL_SetTextureBlendMode(op.texture, op.blend);
        else SDL_SetRenderDrawBlendMode(r_, op.blend);
        SDL_RenderGeometry(r_, op.texture, list_.vertices.data() + op.firstVertex, op.vertexCount,
                           list_.indices.data() + op.firstIndex, op.indexCount);
        continue;
      }
      const Copy& c = copies_[i];
      if (!c.texture) continue;
      SDL_SetTextureBlendMode(c.texture, c.opaque && op.color.a == 255 && op.blend == SDL_BLENDMODE_BLEND
                                             ? SDL_BLENDMODE_NONE
                                             : op.blend);
      SDL_SetTextureColorMod(c.texture, op.color.r, op.color.g, op.color.b);
      SDL_SetTextureAlphaMod(c.texture, op.color.a);
      SDL_RenderCopy(r_, c.texture, nullptr, &op.dst);
    }
    SDL_RenderFlush(r_);
  }

 private:
  struct Copy {
    SDL_Texture* texture = nullptr;
    bool opaque = false;
  };
  void Prescale(const DrawList::Op& op, Copy& c) {
    c.texture = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, op.dst.w, op.dst.h);
    if (!c.texture) return;
    SDL_SetRenderTarget(r_, c.texture);
    SDL_SetTextureBlendMode(op.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(op.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(op.texture, 255);
    SDL_RenderCopyEx(r_, op.texture, &op.src, nullptr, 0, nullptr, op.flip);
    std::vector<Uint32> px(static_cast<size_t>(op.dst.w) * op.dst.h);
    SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ABGR8888, px.data(), op.dst.w * 4);
    c.opaque = std::all_of(px.begin(), px.end(), [](Uint32 p) { return (p >> 24) == 0xFF; });
    SDL_SetRenderTarget(r_, nullptr);
    SDL_SetTextureBlendMode(op.texture, SDL_BLENDMODE_BLEND);
  }

  SDL_Renderer* r_;
  const DrawList& list_;
  SDL_Rect output_{};
  std::vector<Copy> copies_;
  int first_ = -1;
};

// The figures the performance targets are judged on, one call per figure
// from the part of the run that measures it. Written as lines of
// "target <TAB> value <TAB> limit <TAB> what was measured <TAB> what the
// limit is" for bench/run.sh, which adds its own and prints the closing list.
class Targets {
 public:
  // A table row: its render against the bare replay, and the p99 of both
  // the settled redraws and the phase's own frames (n of them).
  void RenderRow(const std::string& row, double ratio, double redrawP99, double ownP99, int ownFrames) {
    Worst(ratio_, ratio, row);
    Worst(redrawP99_, redrawP99, row);
    if (ownFrames > 0) Worst(ownP99_, ownP99, row);
  }
  void WarmStart(double ms, double bareMs) { warm_ = {ms, bareMs}; }
  void StartFrames(int over33, double worstMs) { startFrames_ = {over33, worstMs}; }
  void PeakRss(const std::string& when, double mb, double bareMb) {
    if (bareMb > 0) Worst(rss_, mb / bareMb, when + ": " + Fixed(mb, 0) + " MB against " + Fixed(bareMb, 0) + " MB");
  }
  // The rows were drawn through `device`, an accelerated renderer; their
  // p99s are judged against a GPU's limit instead. `cpuRasteriser` names it
  // when it is a CPU standing in for a GPU (llvmpipe), so that the closing
  // list does not pass its figure off as a GPU's.
  void Accelerated(std::string device, std::string cpuRasteriser) {
    accelerated_ = std::move(device);
    cpuRasteriser_ = std::move(cpuRasteriser);
  }
  // An accelerated run that found no accelerated renderer.
  void NoAccelerated(std::string why) { noAccelerated_ = std::move(why); }

  void Write(const std::string& path) const {
    std::ofstream out(path, std::ios::app);
    if (!noAccelerated_.empty()) {
      Line(out, "accelerated render p99 <= 2 ms", std::nullopt, 2, "not measured: " + noAccelerated_, "2 ms");
      return;
    }
    if (!accelerated_.empty()) {
      const std::pair<const Row*, const char*> rows[] = {{&redrawP99_, "settled redraw"},
                                                         {&ownP99_, "the phase's own frames"}};
      for (const auto& [row, what] : rows) {
        if (row->row.empty()) continue;
        Line(out, std::string("accelerated render p99 <= 2 ms, ") + what, row->value, 2,
             Fixed(row->value, 2) + " ms (" + row->row + "; " + accelerated_ + ")", "2 ms", cpuRasteriser_);
      }
      return;
    }
    if (ratio_.row.size()) {
      Line(out, "render <= 1.15 x the bare replay", ratio_.value, 1.15,
           Fixed(ratio_.value, 2) + " x (" + ratio_.row + ")", "1.15 x");
    }
    if (redrawP99_.row.size()) {
      Line(out, "render p99 <= 8 ms, settled redraw", redrawP99_.value, 8,
           Fixed(redrawP99_.value, 2) + " ms (" + redrawP99_.row + ")", "8 ms");
    }
    if (ownP99_.row.size()) {
      Line(out, "render p99 <= 8 ms, the phase's own frames", ownP99_.value, 8,
           Fixed(ownP99_.value, 2) + " ms (" + ownP99_.row + ")", "8 ms");
    }
    if (warm_) {
      Line(out, "warm start <= 1.1 x the bare decode", warm_->second > 0 ? warm_->first / warm_->second : 99, 1.1,
           Fixed(warm_->first, 0) + " ms against " + Fixed(warm_->second, 0) + " ms",
           Fixed(1.1 * warm_->second, 0) + " ms");
    }
    if (startFrames_) {
      Line(out, "no Opening or title first-second frame over 33 ms", startFrames_->second, 33,
           std::to_string(startFrames_->first) + " over 33 ms, worst " + Fixed(startFrames_->second, 0) + " ms",
           "33 ms");
    }
    if (rss_.row.size()) {
      Line(out, "peak RSS after a level <= 1.2 x the bare program", rss_.value, 1.2,
           Fixed(rss_.value, 2) + " x (" + rss_.row + ")", "1.2 x");
    }
  }

 private:
  struct Row {
    double value = 0;
    std::string row;
  };
  static void Worst(Row& into, double value, const std::string& row) {
    if (into.row.empty() || value > into.value) into = {value, row};
  }
  static std::string Fixed(double v, int decimals) {
    char b[32];
    std::snprintf(b, sizeof b, "%.*f", decimals, v);
    return b;
  }
  // No value: not measured. `cpu`: the CPU rasteriser the value was
  // measured on, where the limit is a GPU's.
  static void Line(std::ofstream& out, const std::string& target, std::optional<double> value, double limit,
                   const std::string& measured, const std::string& limitText, const std::string& cpu = {}) {
    out << target << '\t';
    if (value) out << *value;
    out << '\t' << limit << '\t' << measured << '\t' << limitText << '\t' << cpu << '\n';
  }

  Row ratio_, redrawP99_, ownP99_, rss_;
  std::string accelerated_, cpuRasteriser_, noAccelerated_;
  std::optional<std::pair<double, double>> warm_;
  std::optional<std::pair<int, double>> startFrames_;
};

class Bench {
 public:
  Bench(int redraws, std::string shots, std::string bareLoop, std::string game, bool accelerated)
      : redraws_(redraws),
        shots_(std::move(shots)),
        bareLoop_(std::move(bareLoop)),
        game_(std::move(game)),
        accelerated_(accelerated) {}

  bool Open(const std::string& dataDir) {
    Device::SetHeadless(true);
    Random::InitState(5);  // the same questions every run
    Device::SetFixedDate(Device::ParseDate("2024-06-15"));
    Device::SetSystemLanguage(SystemLanguage::English);
    Storage::SetPersistentDataPath(dataDir);
    std::string error;
    Config::LoadFile(Config::DefaultPath(), &error);
    levels_ = LevelTable::Load(LevelTable::DefaultPath(), error);
    if (!levels_) {
      std::fprintf(stderr, "bench: level table: %s\n", error.c_str());
      return false;
    }
    Resources::SetRoot(std::string(TOLVANE_BUILD_DIR) + "/content/resources");
    BundleCache::SetRoot(Storage::persistentDataPath() + "/bundle-cache");
    AudioSystem::Init(AudioSystem::Mode::Headless);
    // Render-phase systems run in the order added: the clock starts before
    // the backend's and stops after it.
    engine_.AddSystem(FramePhase::Render, [this] { renderStart_ = Clock::now(); });
    BackendOptions o;
    o.onDrawn = [this](const DrawList& list, SDL_Renderer* r) {
      drawn_ = true;
      renderer_ = r;
      if (capture_) {
        captured_ = list;
        capture_ = false;
      }
      // Before it is presented: a window's back buffer is undefined after.
      if (readFrame_) {
        frame_ = ReadFrame();
        readFrame_ = false;
      }
    };
    if (accelerated_) {
      o.vsync = false;  // a frame waiting for the display's refresh would time the refresh
      o.windowTitle = "tolvane_render_bench";
      backend_ = CreateSdlBackend(o);
      if (!backend_) {
        targets_.NoAccelerated(noAccelerated_ = "no window could be opened here");
        return false;
      }
      if (!FindAccelerated()) return false;
    } else {
      o.headlessDrawing = true;
      backend_ = CreateHeadlessBackend(o);
    }
    backend_->Attach(engine_);
    engine_.AddSystem(FramePhase::Render, [this] {
      // The GPU's part of the frame, where it draws on its own.
      if (drawn_ && glFinish_) glFinish_();
      renderTime_ = Clock::now() - renderStart_;
    });
    RegisterScenes(*levels_);
    return true;
  }

  // The window's renderer, when it is an accelerated one. SDL's accelerated
  // renderers on this system draw through OpenGL, whose context the window
  // holds: its driver names the device, and glFinish waits for it.
  bool FindAccelerated() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_Renderer* r = window ? SDL_GetRenderer(window) : nullptr;
    SDL_RendererInfo info{};
    if (!r || SDL_GetRendererInfo(r, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED)) {
      targets_.NoAccelerated(noAccelerated_ = "SDL has no accelerated renderer for a window here");
      return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    const unsigned char* gl = getString ? getString(0x1F01) : nullptr;      // GL_RENDERER
    const unsigned char* vendor = getString ? getString(0x1F00) : nullptr;  // GL_VENDOR
    if (!gl || !glFinish_) {
      glFinish_ = nullptr;
      targets_.NoAccelerated(noAccelerated_ = std::string(info.name) + " gives no GL driver to wait for");
      return false;
    }
    const std::string device = reinterpret_cast<const char*>(gl);
    device_ = std::string(info.name) + ": " + device + " (" + (vendor ? reinterpret_cast<const char*>(vendor) : "?") +
              ")";
    // Mesa's llvmpipe and its kin rasterise on the CPU.
    std::string lower = device;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string cpu;
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software", "swiftshader"}) {
      if (lower.find(name) != std::string::npos) cpu = device.substr(0, device.find(" ("));
    }
    targets_.Accelerated(device_, cpu);
    renderer_ = r;
    return true;
  }
  // What the table draws with, for its first line.
  std::string Describe() const {
    if (!accelerated_) return "software renderer, 540 x 960";
    return "accelerated renderer (" + device_ +
           "), a window of 540 x 960, vsync off; render and bare replay each timed to after SDL_RenderPresent and "
           "glFinish";
  }
  const std::string& noAccelerated() const { return noAccelerated_; }

  // Accelerated: what a frame with nothing in it costs on this renderer
  // (clear, present, glFinish), the floor under every row.
  void EmptyFrames() {
    if (!accelerated_) return;
    std::vector<double> empty;
    for (int i = 0; i < redraws_; ++i) {
      auto t0 = Clock::now();
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
      Present();
      empty.push_back(Ms(Clock::now() - t0));
    }
    const Stats e = Summarise(empty);
    std::printf("an empty frame on this renderer (clear, present, glFinish), %d times: mean %.2f, p99 %.2f ms\n", e.n,
                e.mean, e.p99);
  }
  ~Bench() {
    if (backend_) backend_->Detach();
    AudioSystem::Shutdown();
  }

  // One frame of 1/60 s; false when the frame was not drawn.
  // `cpu`: the main thread's own CPU time for the frame, which other
  // programs on a shared machine do not stretch as they do the wall time.
  void Step(std::vector<double>* update, std::vector<double>* render, double* total = nullptr,
            double* cpu = nullptr) {
    drawn_ = false;
    auto t0 = Clock::now();
    const double c0 = ThreadCpuMs();
    engine_.Step(1.0f / 60);
    double all = Ms(Clock::now() - t0), draw = drawn_ ? Ms(renderTime_) : 0;
    if (update) update->push_back(all - draw);
    if (render && drawn_) render->push_back(draw);
    if (total) *total = all;
    if (cpu) *cpu = ThreadCpuMs() - c0;
  }
  static double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  }

  bool StepUntil(const std::function<bool()>& done, int limit, std::vector<double>* u = nullptr,
                 std::vector<double>* r = nullptr) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Step(u, r);
    }
    return done();
  }

  // The phase's own frames for update (and natural render), then the frame
  // as it stands drawn `redraws_` times, and the bare replay of its list.
  // `update` and `natural` may come with the frame that began the phase.
  void Phase(const std::string& name, int frames, const std::function<bool()>& over = {},
             std::vector<double> update = {}, std::vector<double> natural = {}) {
    for (int i = 0; i < frames && !(over && over()); ++i) {
      const size_t drawn = natural.size();
      Step(&update, &natural);
      if (std::getenv("TOLVANE_BENCH_FRAMES")) {
        std::fprintf(stderr, "%s, frame %d: update %.2f ms, render %s\n", name.c_str(), i, update.back(),
                     natural.size() > drawn ? std::to_string(natural.back()).c_str() : "(not drawn)");
      }
    }
    Row(name, update, natural);
  }

  void Row(const std::string& name, const std::vector<double>& update, const std::vector<double>& natural) {
    // The frame as it stands, its pictures in: the redraws time drawing only.
    drawn_ = false;
    for (int i = 0; i < 1000 && !drawn_; ++i) {
      Engine::MarkCanvasDirty();
      engine_.Step(0);
      if (!drawn_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    NoteShown(shown_);
    NoteTextsAndMusic();
    // Two more draws let the renderer make its scaled copies (a picture gets
    // one once drawn at the same size twice), so the list captured next keeps
    // its textures while the engine's redraws and the replay's take turns;
    // taking turns lands a busy moment on a shared machine on both alike.
    std::vector<double> render, bare;
    Redraw(nullptr);
    Redraw(nullptr);
    capture_ = true;
    Redraw(nullptr);
    double psnr = 0;
    if (renderer_) {
      BareReplay replay(captured_, renderer_);
      replay.Draw();  // warm
      Present();
      for (int i = 0; i < redraws_; ++i) {
        Redraw(&render);
        auto t0 = Clock::now();
        replay.Draw();
        Present();
        bare.push_back(Ms(Clock::now() - t0));
      }
      // The two frames compared, untimed, each read before it is presented.
      frame_.clear();
      readFrame_ = true;
      Redraw(nullptr);
      readFrame_ = false;
      std::vector<Uint32> engineFrame = std::move(frame_);
      replay.Draw();
      std::vector<Uint32> bareFrame = ReadFrame();
      Present();
      psnr = Psnr(engineFrame, bareFrame);
      if (!shots_.empty()) {
        Save(engineFrame, shots_ + "/" + Slug(name) + "_engine.png");
        Save(bareFrame, shots_ + "/" + Slug(name) + "_bare.png");
      }
    }
    Engine::MarkCanvasDirty();
    Stats u = Summarise(update), n = Summarise(natural), r = Summarise(render), b = Summarise(bare);
    targets_.RenderRow(name, b.mean > 0 ? r.mean / b.mean : 0.0, r.p99, n.p99, n.n);
    std::printf("%-26s %7.2f %7.2f | %7.2f %7.2f (%3d) | %7.2f %7.2f | %7.2f %7.2f | %5.2f | %4zu | %5.1f\n",
                name.c_str(), u.mean, u.p99, n.mean, n.p99, n.n, r.mean, r.p99, b.mean, b.p99,
                b.mean > 0 ? r.mean / b.mean : 0.0, captured_.ops.size(), psnr);
    std::fflush(stdout);
  }

  // The replay's frame shown and finished, as the window's own frames are
  // timed; offscreen there is nothing to show.
  void Present() {
    if (!accelerated_) return;
    SDL_RenderPresent(renderer_);
    glFinish_();
  }

  // The frame drawn again as it stands; its render time added to `into`.
  void Redraw(std::vector<double>* into) {
    Engine::MarkCanvasDirty();
    drawn_ = false;
    engine_.Step(0);
    if (drawn_ && into) into->push_back(Ms(renderTime_));
  }

  static void Header() {
    std::printf("%-26s %15s | %21s | %15s | %15s | %5s | %4s | %5s\n", "scene / phase", "update ms",
                "render, own frames", "render ms", "bare replay ms", "ratio", "ops", "PSNR");
    std::printf("%-26s %7s %7s | %7s %7s %5s | %7s %7s | %7s %7s |       |      |  (dB)\n", "", "mean", "p99",
                "mean", "p99", "(n)", "mean", "p99", "mean", "p99");
  }

  std::vector<Uint32> ReadFrame() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    std::vector<Uint32> px(static_cast<size_t>(w) * h);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, px.data(), w * 4);
    return px;
  }
  // Of the colour channels; 99 when the pictures are the same.
  static double Psnr(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    double se = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
      for (int c = 0; c < 3; ++c) {
        double d = static_cast<double>((a[i] >> (8 * c)) & 0xFF) - static_cast<double>((b[i] >> (8 * c)) & 0xFF);
        se += d * d;
      }
    }
    if (a.empty() || a.size() != b.size()) return 0;  // a frame not read is no match
    if (se == 0) return 99;
    return 10 * std::log10(255.0 * 255.0 / (se / (3.0 * a.size())));
  }
  void Save(std::vector<Uint32>& px, const std::string& path) const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
    if (s) IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
  }
  static std::string Slug(const std::string& name) {
    std::string out;
    for (char c : name) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return out;
  }

  // The names of the pictures on screen now, added to `into`.
  void NoteShown(std::set<std::string>& into) {
    std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
      if (!o.activeSelf() || o.destroyed()) return;
      for (const auto& c : o.components()) {
        const Texture* t = nullptr;
        if (const auto* img = dynamic_cast<const Image*>(c.get())) {
          if (img->sprite()) t = img->sprite()->texture().get();
        } else if (const auto* raw = dynamic_cast<const RawImage*>(c.get())) {
          t = raw->texture().get();
        } else if (const auto* sr = dynamic_cast<const SpriteRenderer*>(c.get())) {
          if (sr->sprite()) t = sr->sprite()->texture().get();
        }
        if (t && !t->name().empty()) into.insert(t->name());
      }
      for (const auto& child : o.children()) walk(*child);
    };
    walk(engine_.persistentRoot());
    if (engine_.activeScene()) walk(engine_.activeScene()->root());
  }

  // The texts on screen now, as "font file <tab> pixel size <tab> outline
  // pixels <tab> text" at the 540 x 960 window's scale, and the music
  // tracks ("bundle/asset"), for the bare program to show and play.
  void NoteTextsAndMusic() {
    constexpr float kScale = 0.5f;  // 540 / 1080
    std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
      if (!o.activeSelf() || o.destroyed()) return;
      for (const auto& c : o.components()) {
        const auto* text = dynamic_cast<const Text*>(c.get());
        if (!text || !text->enabled() || text->text().empty() || !text->font()) continue;
        std::string line = text->font()->filePath() + "\t" +
                           std::to_string(std::max(1L, std::lround(text->drawnSize() * kScale))) + "\t" +
                           std::to_string(std::lround(text->outlineWidth() * kScale)) + "\t";
        for (char ch : text->text()) line += ch == '\t' ? ' ' : ch;
        texts_.insert(line);
      }
      for (const auto& child : o.children()) walk(*child);
    };
    walk(engine_.persistentRoot());
    if (engine_.activeScene()) walk(engine_.activeScene()->root());
    GameObject* main = GameObject::FindWithTag("MainAudio");
    const AudioManager* audio = main ? main->GetComponent<AudioManager>() : nullptr;
    if (!audio) return;
    // The scene's track; the result's once its panel is up.
    if (audio->ac) music_.insert(std::string(audio->BGMode == 0 ? "title/" : "gameplay/") + audio->ac->name());
    if (audio->resultTrack() && GameObject::Find("PointEffect")) music_.insert("result/" + audio->resultTrack()->name());
  }

  // A picture's bytes as shipped: a resource file, or "bundle/asset" of the
  // generated bundles.
  std::vector<std::uint8_t> PictureBytes(const std::string& name) {
    if (fs::path(name).is_absolute()) {
      std::ifstream in(name, std::ios::binary);
      return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    const size_t slash = name.find('/');
    if (slash == std::string::npos) return {};
    auto& bundle = bundles_[name.substr(0, slash)];
    if (!bundle) {
      std::string error;
      bundle = ContentBundle::FromFile(std::string(TOLVANE_BUILD_DIR) + "/content/Android/" + name.substr(0, slash),
                                       &error);
      if (!bundle) return {};
    }
    const auto* bytes = bundle->AssetBytes(name.substr(slash + 1));
    return bytes ? *bytes : std::vector<std::uint8_t>{};
  }

  // What a bare program spends decoding `names` one after another on one
  // thread, into the RGBA pixels the game holds.
  double BareDecode(const std::set<std::string>& names) {
    double total = 0;
    for (const std::string& name : names) {
      std::vector<std::uint8_t> bytes = PictureBytes(name);
      if (bytes.empty()) continue;
      auto t0 = Clock::now();
      SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
      SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
      total += Ms(Clock::now() - t0);
      SDL_FreeSurface(rgba);
      SDL_FreeSurface(s);
    }
    return total;
  }

  // The shipped bytes of `names` as DIR/<n>.png, for the bare program; with
  // `everything`, also the texts (DIR/texts.tsv) and music (DIR/<n>.mp3)
  // noted so far.
  void WritePictures(const std::set<std::string>& names, const fs::path& dir, bool everything = false) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto write = [&](const std::string& name, const fs::path& to) {
      std::vector<std::uint8_t> bytes = PictureBytes(name);
      if (bytes.empty()) return false;
      std::ofstream(to, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      return true;
    };
    int n = 0;
    for (const std::string& name : names) n += write(name, dir / (std::to_string(n) + ".png"));
    if (!everything) return;
    std::ofstream texts(dir / "texts.tsv");
    for (const std::string& line : texts_) texts << line << "\n";
    int t = 0;
    for (const std::string& track : music_) t += write(track, dir / ("track" + std::to_string(t) + ".mp3"));
  }

  // The peak RSS in KB of `argv` run to its end (no shell), -1 when it
  // could not run or failed. Started through tolvane_bare_loop --peak-rss:
  // a program started straight from this one would be charged this one's
  // size. Its standard output goes to `output` when given.
  static long PeakRssKb(const std::string& bareLoop, const std::vector<std::string>& argv,
                        std::string* output = nullptr) {
    std::vector<std::string> all{bareLoop, "--peak-rss"};
    all.insert(all.end(), argv.begin(), argv.end());
    const std::optional<std::string> ran = RunChild(std::move(all));
    if (!ran) return -1;
    const std::string& text = *ran;
    // The helper's own line comes last.
    const size_t at = text.rfind("peak RSS ");
    if (at == std::string::npos) return -1;
    if (output) *output = text.substr(0, at);
    return std::atol(text.c_str() + at + 9);
  }

  // The game program's peak RSS, its bot playing levels 1 to `levels` for a
  // new player on a warm start, headless but drawing every changed frame as
  // a window would (this process's own figure would include the replay copies),
  // beside the bare program showing every picture and text this benchmark's
  // pass showed and streaming its music; with `keep`, the bare program's
  // folder stays there for bench/run.sh.
  void MemoryRow(const std::string& when, int levels, const std::string& bareLoop, const std::string& keep = {}) {
    if (accelerated_) return;  // another process's memory: the software run's figure
    const std::string tag = std::to_string(getpid());
    // A new player, the content already cached (this benchmark's download),
    // as most starts are: what only a download needs does not count.
    const fs::path data = fs::temp_directory_path() / ("tolvane-bench-memory-" + tag);
    fs::remove_all(data);
    std::error_code ec;
    fs::create_directories(data, ec);
    fs::copy(Storage::persistentDataPath() + "/bundle-cache", data / "bundle-cache", fs::copy_options::recursive, ec);
    const std::string range = "1-" + std::to_string(levels);
    const long game = PeakRssKb(bareLoop, {std::string(TOLVANE_BUILD_DIR) + "/tolvane", "--headless", "--draw",
                                           "--autoplay", "--levels", range, "--seed", "5", "--date", "2024-06-15",
                                           "--system-language", "en", "--data-dir", data.string()});
    fs::remove_all(data);
    const fs::path dir = keep.empty() ? fs::temp_directory_path() / ("tolvane-bench-pictures-" + tag) : fs::path(keep);
    WritePictures(shown_, dir, true);
    std::string bareLine;
    const long bare = PeakRssKb(bareLoop, {bareLoop, "--pictures", dir.string()}, &bareLine);
    if (keep.empty()) fs::remove_all(dir);
    const double gameMb = game > 0 ? static_cast<double>(game) / 1024 : -1;
    const double bareMb = bare > 0 ? static_cast<double>(bare) / 1024 : -1;
    if (gameMb > 0) targets_.PeakRss(when, gameMb, bareMb);
    // "bare program holding the same 25 pictures, 40 texts, ...: peak RSS 46 MB"
    const std::string shows = bareLine.substr(0, std::min(bareLine.find(':'), bareLine.find('\n')));
    std::printf("peak RSS %s: the game %.0f MB (tolvane --headless --draw, warm start, its bot through levels %s); "
                "%s: %.0f MB; ratio %.2f\n",
                when.c_str(), gameMb, range.c_str(), shows.empty() ? "bare program" : shows.c_str(), bareMb,
                gameMb > 0 && bareMb > 0 ? gameMb / bareMb : 0.0);
    std::fflush(stdout);
  }

  std::string SceneName() const { return engine_.activeScene() ? engine_.activeScene()->name() : ""; }

  // Runs `args` (the program first) without a shell and waits for it: its
  // standard output, or nothing when it did not run or failed.
  static std::optional<std::string> RunChild(std::vector<std::string> args) {
    std::fflush(stdout);
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    if (!started || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      return std::nullopt;
    }
    return text;
  }

  // A program started from here, from the moment before it is spawned to
  // the first frame it draws, which it prints on the steady clock ("...: N ns
  // on the steady clock"): the same span for the game and the bare program,
  // loading and exit of the process included on both sides up to that frame.
  static std::optional<double> TimedStart(std::vector<std::string> args) {
    const auto spawned = Clock::now();
    std::optional<std::string> out = RunChild(std::move(args));
    const size_t at = out ? out->find(" ns on the steady clock") : std::string::npos;
    if (at == std::string::npos) return std::nullopt;
    const size_t from = out->rfind(' ', at - 1) + 1;
    const Clock::time_point drawn{std::chrono::nanoseconds(std::atoll(out->c_str() + from))};
    return Ms(drawn - spawned);
  }

  struct Spread {
    double low = 0, median = 0, high = 0;
  };
  static Spread SpreadOf(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
  }

  // From the Opening's first frame to the first drawn title frame, and the
  // title's first second after it, paced at 60 Hz as a window is (a frame
  // whose pictures are still decoding is not drawn, and waits at most a
  // tenth of a second of real time), in this process, with the bundles
  // already cached. Then the warm start as a player has it: the game's own
  // program started anew (headless, drawn offscreen and paced at 60 Hz) to
  // its first drawn title frame, beside the bare program started the same
  // way to its first frame of the same pictures.
  void Start() {
    const fs::path warm = fs::temp_directory_path() / ("tolvane-bench-warm-" + std::to_string(getpid()));
    fs::remove_all(warm);
    const std::vector<std::string> game{game_,    "--headless", "--draw",     "--paced",           "--time-first-frame",
                                        "--data-dir", warm.string(), "--date", "2024-06-15", "--system-language",
                                        "en",     "--seed",     "5"};
    // A first start copies the bundles into the cache, for the in-process
    // start below and the timed ones after it.
    const std::optional<double> first = TimedStart(game);
    std::error_code ec;
    fs::copy(warm / "bundle-cache", fs::path(Storage::persistentDataPath()) / "bundle-cache",
             fs::copy_options::recursive, ec);
    if (!first || ec) std::printf("(the game's first start did not run: %s)\n", ec.message().c_str());

    std::vector<double> update, natural;
    std::set<std::string> firstShown;
    int over20 = 0, over33 = 0, cpuOver33 = 0;
    double worst = 0, worstCpu = 0;
    std::string stalls;
    const auto t0 = Clock::now();
    const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    SceneManager::LoadScene("Opening");
    double firstTitle = -1;
    int titleFrames = 0;
    for (int i = 0; i < 3000 && titleFrames < 60; ++i) {
      double total = 0, cpu = 0;
      const size_t drawnBefore = natural.size();
      Step(&update, &natural, &total, &cpu);
      if (std::getenv("TOLVANE_BENCH_FRAMES") && natural.size() > drawnBefore) {
        std::fprintf(stderr, "Opening, frame %d (%s): update %.2f ms, render %.2f ms\n", i, SceneName().c_str(),
                     update.back(), natural.back());
      }
      worst = std::max(worst, total);
      worstCpu = std::max(worstCpu, cpu);
      cpuOver33 += cpu > 33;
      if (total > 20) {
        ++over20;
        over33 += total > 33;
        char note[96];
        std::snprintf(note, sizeof note, " frame %d (%s) %.0f ms;", i, SceneName().c_str(), total);
        stalls += note;
      }
      if (firstTitle < 0 && SceneName() == "Title" && drawn_) {
        firstTitle = Ms(Clock::now() - t0);
        NoteShown(firstShown);
      }
      if (firstTitle >= 0) ++titleFrames;
      std::this_thread::sleep_until(t0 + frame * (i + 1));
    }
    std::printf("bundles cached, no record yet; in this process, the Opening's first frame to the first drawn title "
                "frame: %.0f ms; the Opening and the title's first second: %zu frames, %d over 20 ms, %d over 33 ms, "
                "worst %.0f ms:%s\n",
                firstTitle, update.size(), over20, over33, worst, stalls.c_str());
    std::printf("the same frames in the main thread's own CPU time: worst %.0f ms, %d over 33 ms\n", worstCpu,
                cpuOver33);
    if (accelerated_) {  // the start's own figures are the software run's
      Header();
      Row("Opening, title's 1st second", update, natural);
      return;
    }
    targets_.StartFrames(over33, worst);
    const double decode = BareDecode(firstShown);
    const fs::path dir = fs::temp_directory_path() / ("tolvane-bench-first-" + std::to_string(getpid()));
    WritePictures(firstShown, dir);
    std::printf("the first title frame's %zu pictures: decoded one after another in this process %.0f ms\n",
                firstShown.size(), decode);

    // Taken in turn, so that a busy moment of the machine falls on both.
    constexpr int kRuns = 5;
    std::vector<double> games, bares;
    for (int run = 0; run < kRuns; ++run) {
      // The same start as the first title frame above: bundles cached, no record.
      for (const auto& entry : fs::directory_iterator(warm, ec)) {
        if (entry.path().filename() != "bundle-cache") fs::remove_all(entry.path(), ec);
      }
      if (std::optional<double> ms = TimedStart(game)) games.push_back(*ms);
      if (std::optional<double> ms = TimedStart({bareLoop_, "--first-frame", dir.string()})) bares.push_back(*ms);
    }
    fs::remove_all(dir);
    fs::remove_all(warm);
    const Spread g = SpreadOf(games), b = SpreadOf(bares);
    std::printf("first start (bundles copied in from file://), spawn to first drawn title frame: %.0f ms\n",
                first.value_or(0));
    std::printf("warm start, spawn to first drawn frame, %zu and %zu runs: the game (headless, drawn offscreen, paced "
                "at 60 Hz) %.0f-%.0f ms, median %.0f; the bare program drawing the same %zu pictures %.0f-%.0f ms, "
                "median %.0f; ratio of the medians %.2f\n",
                games.size(), bares.size(), g.low, g.high, g.median, firstShown.size(), b.low, b.high, b.median,
                b.median > 0 ? g.median / b.median : 0.0);
    // The warm-start figure: the ratio of these two medians.
    targets_.WarmStart(g.median, b.median);
    Header();
    Row("Opening, title's 1st second", update, natural);
  }

  static bool Interactable(const char* name) {
    GameObject* o = GameObject::Find(name);
    Button* b = o ? o->GetComponent<Button>() : nullptr;
    return b && b->IsInteractable();
  }
  // As a person taps: once the object is what the pointer would hit (a new
  // scene's hidden dialogs are put away only by its first frame).
  void Tap(const GameObject* o) {
    if (!o) return;
    auto c = Canvas::GetWorldCorners(*o);
    const Vector2 centre{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    StepUntil([&] {
      for (const GameObject* h = Canvas::Raycast(centre); h; h = h->parent()) {
        if (h == o) return true;
      }
      return false;
    }, 60);
    Input::InjectClick(centre.x, centre.y);
    Step(nullptr, nullptr);
  }

  GameManager* Manager() {
    GameObject* o = GameObject::FindWithTag("GameController");
    return o ? o->GetComponent<GameManager>() : nullptr;
  }

  // Question and answer phases of a level's first round; with `finish`, every
  // round answered right, then the result panel.
  void Level(int level, bool finish) {
    const std::string scene = "Level" + std::to_string(level);
    SceneManager::LoadScene(scene);
    // The level's first half second, and on to a START button that takes
    // taps: the scene's build, its music and its pictures, at whatever
    // frames they cost.
    std::vector<double> starting, startingCpu;
    for (int i = 0; i < 190 && (i < 30 || !(SceneName() == scene && Interactable("StartButton"))); ++i) {
      double total = 0, cpu = 0;
      Step(nullptr, nullptr, &total, &cpu);
      starting.push_back(total);
      startingCpu.push_back(cpu);
    }
    GameManager* gm = Manager();
    if (!gm) return;
    std::string mode = "L" + std::to_string(level) + " " + ModeName(gm->gameMode);
    NoteStart(mode, starting, startingCpu);
    Tap(GameObject::Find("StartButton"));
    StepUntil([gm] { return gm->QusstionCountDownOK; }, 400);
    Phase(mode + " question", 40, [gm] { return gm->AnswerCountDownOK; });
    // The frame in which the question gives way to the keys is the answer's
    // own: it is the one that shows them first.
    std::vector<double> update, render;
    for (int i = 0; i < 600 && !gm->AnswerCountDownOK; ++i) {
      update.clear();
      render.clear();
      Step(&update, &render);
    }
    StepUntil([] { return Interactable("KeyOK"); }, 90, &update, &render);
    Phase(mode + " answer", 40, {}, std::move(update), std::move(render));
    if (!finish) return;
    for (int round = 0; round < 20; ++round) {
      // Looked up again: a scene change between rounds would leave `gm` dangling.
      GameManager* now = Manager();
      if (!now) break;
      Answer(*now);
      if (StepUntil([] { return GameObject::Find("PointEffect") != nullptr || Interactable("NumRoundButton"); }, 300) &&
          GameObject::Find("PointEffect")) {
        break;
      }
      Tap(GameObject::Find("NumRoundButton"));
      StepUntil([gm] { return gm->AnswerCountDownOK; }, 900);
      StepUntil([] { return Interactable("KeyOK"); }, 90);
    }
    Phase("result panel, figures", 90);
  }

  void NoteStart(const std::string& mode, const std::vector<double>& frames, const std::vector<double>& cpu) {
    auto worst = [](const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); };
    auto over = [](const std::vector<double>& v) { return std::count_if(v.begin(), v.end(), [](double f) { return f > 33; }); };
    char line[200];
    std::snprintf(line, sizeof line, "%s, first %zu frames: worst %.0f ms, %ld over 33 ms; main thread's CPU: worst %.0f ms, %ld over 33 ms\n",
                  mode.c_str(), frames.size(), worst(frames), over(frames), worst(cpu), over(cpu));
    levelStarts_ += line;
  }
  void PrintLevelStarts() const { std::printf("%s", levelStarts_.c_str()); }
  void WriteTargets(const std::string& path) const { targets_.Write(path); }

  void Answer(GameManager& gm) {
    bool grid = gm.gameMode == GameMode::Place || gm.gameMode == GameMode::MovementFlash;
    for (int v : std::vector<int>(gm.Num.begin(), gm.Num.end())) {
      Tap(grid ? gm.AnserButtons[static_cast<size_t>(v)] : GameObject::Find("Key" + std::to_string(v)));
    }
    Tap(GameObject::Find("KeyOK"));
  }

  static std::string ModeName(int mode) {
    static const char* kNames[] = {"Numbers", "Geometry", "Place", "Shape", "MovementFlash", "Flash"};
    return mode >= 0 && mode < 6 ? kNames[mode] : "?";
  }

 private:
  int redraws_;
  std::string shots_;
  std::string bareLoop_;
  std::string game_;  // the game's own program, for its timed starts
  bool accelerated_;  // drawn in a window through the accelerated renderer
  void (*glFinish_)() = nullptr;
  std::string device_, noAccelerated_;
  Engine engine_;
  std::optional<LevelTable> levels_;
  std::unique_ptr<Backend> backend_;
  Clock::time_point renderStart_;
  Clock::duration renderTime_{};
  bool drawn_ = false, capture_ = false, readFrame_ = false;
  std::vector<Uint32> frame_;  // read when drawn, on request
  DrawList captured_;
  SDL_Renderer* renderer_ = nullptr;
  std::set<std::string> shown_;  // every picture a measured frame showed
  std::set<std::string> texts_;  // and every text, as the bare program reads them
  std::set<std::string> music_;  // and the music playing ("bundle/asset")
  std::string levelStarts_;        // a line per level, printed under the table
  Targets targets_;
  std::map<std::string, std::unique_ptr<ContentBundle>> bundles_;
};

}  // namespace

int main(int argc, char** argv) {
  int redraws = 120;
  std::string dataDir, shots, keepPictures, targets, rows, renderer = "software";
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--redraws") redraws = std::max(1, std::atoi(argv[i + 1]));
    else if (a == "--data-dir") dataDir = argv[i + 1];
    else if (a == "--shots") shots = argv[i + 1];
    else if (a == "--keep-pictures") keepPictures = argv[i + 1];
    else if (a == "--targets") targets = argv[i + 1];
    else if (a == "--rows") rows = argv[i + 1];
    else if (a == "--renderer") renderer = argv[i + 1];
  }
  if (renderer != "software" && renderer != "accelerated") {
    std::fprintf(stderr, "bench: --renderer is software or accelerated, not %s\n", renderer.c_str());
    return 2;
  }
  if (dataDir.empty()) {
    dataDir = (fs::temp_directory_path() / ("tolvane-bench-" + std::to_string(getpid()))).string();
    fs::remove_all(dataDir);
  }
  if (!shots.empty()) fs::create_directories(shots);
  const fs::path here = fs::path(argv[0]).parent_path();
  const std::string bareLoop = (here / "tolvane_bare_loop").string();
  Bench bench(redraws, shots, bareLoop, (here.parent_path() / "tolvane").string(), renderer == "accelerated");
  if (!bench.Open(dataDir)) {
    if (bench.noAccelerated().empty()) return 1;
    // Not an error: the closing list says why there is no accelerated row.
    std::printf("accelerated renderer: not measured: %s\n", bench.noAccelerated().c_str());
    if (!targets.empty()) bench.WriteTargets(targets);
    return 0;
  }
  std::printf("%s; times in ms; ratio = render mean / bare replay mean\n", bench.Describe().c_str());
  bench.EmptyFrames();
  bench.Start();
  if (rows == "opening") {  // the start-up rows alone, to look into the title's first frames
    if (!targets.empty()) bench.WriteTargets(targets);
    return 0;
  }
  bench.Phase("Title, new player", 60);
  for (int level = 1; level <= 6; ++level) {
    bench.Level(level, level == 1);
    if (level == 1) bench.MemoryRow("after level 1", 1, bareLoop, keepPictures);
  }
  SceneManager::LoadScene("Title");
  bench.StepUntil([&] { return bench.SceneName() == "Title"; }, 10);
  bench.StepUntil([] { return false; }, 30);  // past the title's entrance
  bench.Phase("Title, returning player", 60);
  bench.MemoryRow("after six levels", 6, bareLoop);
  bench.PrintLevelStarts();
  if (!targets.empty()) bench.WriteTargets(targets);
  return 0;
}
