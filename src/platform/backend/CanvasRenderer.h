// Draws the element tree with an SDL_Renderer: world-space sprites first, then
// every active canvas by its sorting order, in hierarchy order among equals
// (persistent objects, then the active scene), each object's graphics before
// its children. Shared by both backends.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/ui/Canvas.h"

namespace tv {

class Graphic;
class Image;
class RawImage;
class SpriteRenderer;
class Text;
class Texture;
struct TextRaster;

// What a frame with nothing to draw may spend on PrepareAhead.
inline constexpr std::chrono::steady_clock::duration kQuietFramePrepare = std::chrono::milliseconds(4);

// The canvas fitted into an output of w x h pixels, centred, with bars.
struct CanvasFit {
  float scale = 1, offsetX = 0, offsetY = 0;
  static CanvasFit For(int width, int height);
  Affine2D CanvasToPixels() const;
  Vector2 PixelToCanvas(Vector2 p) const;
  Vector2 CanvasToPixel(Vector2 c) const { return CanvasToPixels().Apply(c); }
};

// One frame's drawing calls, in order, as they go to the renderer: what a
// benchmark replays beside a bare SDL loop.
struct DrawList {
  struct Op {
    SDL_Texture* texture = nullptr;  // null: a plain fill
    bool geometry = false;           // triangles (vertices/indices below), else a copy
    SDL_Rect src{}, dst{};           // copy: texture pixels onto output pixels
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{255, 255, 255, 255};
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    bool opaque = false;             // copy: every pixel it writes is fully opaque
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
  };
  std::vector<Op> ops;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  SDL_Rect area{};     // the canvas on the output; drawing is clipped to it
  bool clear = true;   // false: an opaque copy covers the area, bars only are filled
  int first = 0;       // ops before it are hidden under that copy and skipped
};

class CanvasRenderer {
 public:
  // `outputFormat`: the pixel format of what `renderer` draws into (the
  // window's or the offscreen surface's); the strips that plain fills are
  // copied from are made in the format SDL's own filler would use there.
  CanvasRenderer(SDL_Renderer* renderer, Uint32 outputFormat);
  ~CanvasRenderer();
  CanvasRenderer(const CanvasRenderer&) = delete;
  CanvasRenderer& operator=(const CanvasRenderer&) = delete;

  // Clears and draws the whole picture (no present). With `waitForPictures`
  // false, a frame showing a picture that a worker is still decoding is not
  // drawn (false): the last picture stays up, rather than the frame stalling.
  // Once they are in, frames are still given up while what the first whole
  // frame would upload and lay out takes longer than the preparing budget.
  // Frames are given up so for a tenth of a second at most; then one waits.
  bool Draw(bool waitForPictures = true);
  // Tests: the time a given-up frame spends preparing (8 ms); at least one
  // picture or text is prepared each time.
  void SetPrepareBudget(std::chrono::steady_clock::duration budget) { prepareBudget_ = budget; }
  // Spends up to `budget` on the pictures and texts of the hidden subtrees
  // marked PreparedAhead, from where the last call stopped: uploads at the
  // detail they will be drawn at and text textures, kept until shown. The
  // backends call it on frames with nothing to draw; Draw gives it what a
  // drawn frame leaves of its share. Costs nothing once all are prepared and
  // nothing has changed.
  void PrepareAhead(std::chrono::steady_clock::duration budget);
  // Reads the current picture and writes it as PNG.
  bool SavePng(const std::string& path);

  SDL_Renderer* renderer() const { return renderer_; }
  // The list issued by the last Draw.
  const DrawList& lastDrawList() const { return list_; }
  // Number of pictures kept scaled to their shown size (for tests).
  int scaledCount() const;
  // Text textures PrepareAhead made that no drawing has taken yet (for tests).
  int aheadTextCount() const { return static_cast<int>(aheadTexts_.size()); }
  // Drops the scaled copies (the renderer lost its target textures).
  void ForgetScaled();

 private:
  struct Item {
    const Graphic* graphic;
    RectLayout layout;
    int order;  // sorting order: the sprite's, or its canvas's
  };
  // `canvas`: the outermost enabled canvas above `o`, or nullptr off canvas.
  void Collect(const GameObject& o, const RectLayout& parent, const Canvas* canvas);
  // Every picture of the collected items can be uploaded without waiting.
  bool PicturesReady() const;
  // Every graphic under `o`, shown or not, for PrepareAhead.
  void CollectHidden(const GameObject& o, const RectLayout& parent);
  // The upload or text texture the first drawing of `item` would make
  // (`ahead`: a text is kept aside until drawn); false when its picture is
  // still decoding.
  bool PrepareItem(const Item& item, bool ahead);
  // Work the first drawing of the collected items would do, done ahead for
  // `budget`: uploads of the pictures that are decoded, and text rasters.
  // True when it got through all of them.
  // Returns how many items it went through, from where the last one stopped.
  size_t Prepare(std::chrono::steady_clock::duration budget);
  // The draw list of the collected items (uploads and scaled copies made as
  // needed); Rehearse builds it and throws it away.
  void BuildList();
  void Rehearse();
  void DrawItem(const Item& item);
  // The detail a picture needs where `r` (under `m`) shows `w` x `h` of its
  // pixels, in output pixels per picture pixel; never below the output's
  // scale, so one that grows in from nothing is not made again at each step,
  // and all of it for one stretched out of its proportions.
  // The detail `img` is drawn at (as Detail), its rect `r` fitted to the
  // sprite's proportions where it keeps them.
  float ImageDetail(const Image& img, const RectLayout& layout, LocalRect& r) const;
  float Detail(const Affine2D& m, const LocalRect& r, float w, float h) const;
  void DrawImage(const Image& img, const RectLayout& layout, SDL_Color color);
  void DrawRawImage(const RawImage& img, const RectLayout& layout, SDL_Color color);
  void DrawSprite(const SpriteRenderer& sr, const RectLayout& layout);
  void DrawText(const Graphic& g, const RectLayout& layout, SDL_Color tint);
  // `source`: the picture behind `tex`, whose scaled copies may be kept;
  // null for text rasters, which are made at the shown size already.
  void Quad(SDL_Texture* tex, const Affine2D& m, const LocalRect& r, float u0, float v0, float u1,
            float v1, SDL_Color color, SDL_BlendMode blend, const Texture* source = nullptr,
            bool blurred = false);
  void Triangles(SDL_Texture* tex, SDL_BlendMode blend, size_t firstVertex, size_t firstIndex);
  // An unturned plain fill, blended or added: copied from strips of its
  // colour over the pixels the triangle filler would cover, which the
  // software renderer does several times faster with the same pixels. False
  // (nothing listed) where it does not apply.
  bool FillByStrips(const Affine2D& full, const LocalRect& r, SDL_Color color, SDL_BlendMode blend);
  // The strip of `color`, `width` pixels wide; null where no texture can be
  // made.
  SDL_Texture* Strip(SDL_Color color, int width);
  static constexpr int kStripRows = 64;
  // A copy of `src` at `dst`'s size, made once the same size has been asked
  // for in two draws running (so a scale animation stretches instead); null
  // until then or where the renderer cannot draw into textures.
  SDL_Texture* Scaled(SDL_Texture* tex, const Texture& source, bool blurred, const SDL_Rect& src,
                      const SDL_Rect& dst, SDL_RendererFlip flip);
  void Submit();

  SDL_Renderer* renderer_;
  Uint32 stripFormat_;
  CanvasFit fit_;
  Affine2D toPixels_;
  std::vector<Item> world_, canvas_, hidden_;
  DrawList list_;
  long draws_ = 0;
  // Frames running are not drawn for a decoding picture since then.
  bool givingUp_ = false;
  std::chrono::steady_clock::time_point givenUpSince_;
  std::chrono::steady_clock::duration prepareBudget_ = std::chrono::milliseconds(8);
  size_t prepareFrom_ = 0;  // where the last Prepare ran out of time
  size_t preparedReady_ = 0;  // items Prepare went through since every picture was in
  // The frames given up have built the list once, unsubmitted, of so many items.
  static constexpr size_t kNotRehearsed = static_cast<size_t>(-1);
  size_t rehearsed_ = kNotRehearsed;
  bool rehearsing_ = false;    // ... and are building it now
  size_t aheadFrom_ = 0;       // where the last PrepareAhead ran out of time
  bool aheadDue_ = true;       // something may have changed since all were prepared
  bool aheadUnfinished_ = true;  // new markers, a pass cut short, or a picture still decoding
  bool aheadWaiting_ = false;    // this pass met a picture still decoding
  unsigned aheadMarkers_ = 0;  // PreparedAhead::version() when they were
  // Where each shown graphic was placed (its canvas transform and rect) in
  // the last frame given up; a rehearsal keeps no scaled copy of one that
  // has moved since, as an animation will have moved it again when drawn.
  struct Placement {
    float m[6];
    float r[4];
    friend bool operator==(const Placement&, const Placement&) = default;
  };
  std::unordered_map<const Graphic*, Placement> placed_;
  std::unordered_set<const Graphic*> shifted_;
  // The one being drawn has, and this is a rehearsal.
  bool shiftedNow_ = false;
  // Notes where the collected items are and which have moved since last time.
  void NotePlacements();
  // The detail each graphic was drawn at in the last drawing and this one:
  // one whose detail changes is being animated.
  std::unordered_map<const Graphic*, float> details_, lastDetails_;
  // True when `g` asks for another detail than in the last drawing.
  bool Moving(const Graphic& g, float detail);
  // The graphic being drawn is: it is stretched, and no scaled copy is kept
  // of a size it passes through.
  bool moving_ = false;

  struct ScaleKey {
    std::uint64_t picture;
    bool blurred;
    int sx, sy, sw, sh, w, h, flip;
    friend bool operator==(const ScaleKey&, const ScaleKey&) = default;
  };
  struct ScaleKeyHash {
    size_t operator()(const ScaleKey& k) const;
  };
  struct ScaledCopy {
    SDL_Texture* texture = nullptr;
    long lastDraw = 0;
  };
  // Whether the copy asked for now is to be made: once it has been asked
  // for in the last draw too (or while rehearsing). Marks it used in this one.
  bool MakeNow(ScaledCopy& copy, bool inserted) const;
  std::unordered_map<ScaleKey, ScaledCopy, ScaleKeyHash> scaled_;
  struct StripKey {
    std::uint32_t rgba;
    int width;
    friend bool operator==(const StripKey&, const StripKey&) = default;
  };
  struct StripKeyHash {
    size_t operator()(const StripKey& k) const {
      return std::hash<std::uint64_t>()(static_cast<std::uint64_t>(k.rgba) << 32 | static_cast<std::uint32_t>(k.width));
    }
  };
  std::unordered_map<StripKey, ScaledCopy, StripKeyHash> strips_;

  struct TextTexture {
    SDL_Texture* texture = nullptr;
    SDL_Surface* surface = nullptr;
    int version = -1;
    bool used = false;
  };
  std::unordered_map<const void*, TextTexture> texts_;
  // Made by PrepareAhead for texts not drawn yet; taken by their first drawing.
  std::unordered_map<const void*, TextTexture> aheadTexts_;
  // The texture of `text`'s current raster, made anew when it changed.
  TextTexture* TextureFor(Text& text, const TextRaster** raster);
  // Brings `tt` up to `raster`; false when no texture can be made.
  bool Refresh(TextTexture& tt, const TextRaster& raster);
};

}  // namespace tv
