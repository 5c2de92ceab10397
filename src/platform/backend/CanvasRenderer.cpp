// CanvasRenderer: the draw walk, quads and fills as SDL_RenderGeometry
// triangles, and text rasters turned into textures once per change.
#include "platform/backend/CanvasRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Workers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PreparedAhead.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Texture.h"
#if __has_include("platform/ui/Text.h")
#include "platform/ui/Text.h"
#define TV_HAS_TEXT 1
#endif

namespace tv {
namespace {
constexpr float kPi = 3.14159265358979f;

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

Color Tinted(const Graphic& g) {
  Color c = g.color();
  if (const Button* b = g.gameObject()->GetComponent<Button>()) {
    Color t = b->CurrentTint();
    c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
  }
  return c;
}

SDL_BlendMode BlendFor(Material m) { return m == Material::AdditiveGlow ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }
}  // namespace

CanvasFit CanvasFit::For(int width, int height) {
  CanvasFit f;
  const auto fw = static_cast<float>(width), fh = static_cast<float>(height);
  f.scale = std::min(fw / Canvas::kWidth, fh / Canvas::kHeight);
  f.offsetX = (fw - Canvas::kWidth * f.scale) / 2;
  f.offsetY = (fh - Canvas::kHeight * f.scale) / 2;
  return f;
}

Affine2D CanvasFit::CanvasToPixels() const {
  // Canvas: origin at the centre, y up. Pixels: origin top-left, y down.
  return {scale, 0, 0, -scale, offsetX + Canvas::kWidth / 2 * scale, offsetY + Canvas::kHeight / 2 * scale};
}

Vector2 CanvasFit::PixelToCanvas(Vector2 p) const {
  return {(p.x - offsetX) / scale - Canvas::kWidth / 2, Canvas::kHeight / 2 - (p.y - offsetY) / scale};
}

// The filler blends through a buffer of the output's format where that has
// alpha, else of ARGB8888; a strip of the same format takes SDL's same blit.
CanvasRenderer::CanvasRenderer(SDL_Renderer* renderer, Uint32 outputFormat)
    : renderer_(renderer),
      stripFormat_(SDL_ISPIXELFORMAT_ALPHA(outputFormat) ? outputFormat : Uint32{SDL_PIXELFORMAT_ARGB8888}) {}

CanvasRenderer::~CanvasRenderer() {
  if (givingUp_) Workers::HoldLater(false);
  for (auto* texts : {&texts_, &aheadTexts_}) {
    for (auto& [key, t] : *texts) {
      if (t.texture) SDL_DestroyTexture(t.texture);
    }
  }
  ForgetScaled();
  Texture::ReleaseUploads(renderer_);
}

size_t CanvasRenderer::ScaleKeyHash::operator()(const ScaleKey& k) const {
  size_t h = std::hash<std::uint64_t>()(k.picture);
  for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h, k.flip * 2 + (k.blurred ? 1 : 0)}) {
    h = h * 1000003u ^ std::hash<int>()(v);
  }
  return h;
}

int CanvasRenderer::scaledCount() const {
  int n = 0;
  for (const auto& [key, copy] : scaled_) n += copy.texture != nullptr;
  return n;
}

void CanvasRenderer::ForgetScaled() {
  auto forget = [](auto& copies) {
    for (auto& [key, copy] : copies) {
      if (copy.texture) SDL_DestroyTexture(copy.texture);
    }
    copies.clear();
  };
  forget(scaled_);
  forget(strips_);
}

void CanvasRenderer::Collect(const GameObject& o, const RectLayout& parent, const Canvas* canvas) {
  if (!o.activeSelf() || o.destroyed()) return;
  RectLayout layout = Canvas::ChildLayout(o.transform(), parent);
  if (!canvas) {
    if (const Canvas* c = o.GetComponent<Canvas>()) {
      if (!c->enabled()) return;
      canvas = c;
    }
  }
  for (const auto& comp : o.components()) {
    const auto* g = dynamic_cast<const Graphic*>(comp.get());
    if (!g || !g->enabled()) continue;
    if (const auto* sr = dynamic_cast<const SpriteRenderer*>(g)) {
      world_.push_back({g, layout, sr->sortingOrder()});
    } else if (canvas) {
      canvas_.push_back({g, layout, canvas->sortingOrder()});
    }
  }
  for (const auto& child : o.children()) Collect(*child, layout, canvas);
}

void CanvasRenderer::BuildList() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  fit_ = CanvasFit::For(w, h);
  toPixels_ = fit_.CanvasToPixels();
  Texture::SetOutputScale(fit_.scale);
  ++draws_;

  list_.ops.clear();
  list_.vertices.clear();
  list_.indices.clear();
  list_.area = {static_cast<int>(std::lround(fit_.offsetX)), static_cast<int>(std::lround(fit_.offsetY)),
                static_cast<int>(std::lround(Canvas::kWidth * fit_.scale)),
                static_cast<int>(std::lround(Canvas::kHeight * fit_.scale))};
  for (auto& t : texts_) t.second.used = false;
  std::swap(details_, lastDetails_);
  details_.clear();
  auto byOrder = [](const Item& a, const Item& b) { return a.order < b.order; };
  std::stable_sort(world_.begin(), world_.end(), byOrder);
  std::stable_sort(canvas_.begin(), canvas_.end(), byOrder);
  for (const Item& item : world_) DrawItem(item);
  for (const Item& item : canvas_) DrawItem(item);
}

void CanvasRenderer::NotePlacements() {
  shifted_.clear();
  for (const auto* items : {&world_, &canvas_}) {
    for (const Item& item : *items) {
      const Affine2D& m = item.layout.toCanvas;
      const LocalRect& r = item.layout.rect;
      const Placement now{{m.a, m.b, m.c, m.d, m.tx, m.ty}, {r.x, r.y, r.width, r.height}};
      auto [it, inserted] = placed_.try_emplace(item.graphic, now);
      if (!inserted && !(it->second == now)) {
        shifted_.insert(item.graphic);
        it->second = now;
      }
    }
  }
}

void CanvasRenderer::Rehearse() {
  rehearsing_ = true;
  BuildList();
  rehearsing_ = false;
  list_.ops.clear();
  list_.vertices.clear();
  list_.indices.clear();
}

bool CanvasRenderer::PicturesReady() const {
  // What DrawItem would upload: pictures it does not skip as invisible.
  // Each one still decoding is hurried: the frame waits for it, and the
  // pictures for later can wait for the frame.
  bool all = true;
  auto ready = [&all](Texture* t) {
    if (!t || t->ready()) return;
    t->Hurry();
    all = false;
  };
  for (const auto* items : {&world_, &canvas_}) {
    for (const Item& item : *items) {
      const Graphic& g = *item.graphic;
      if (const auto* img = dynamic_cast<const Image*>(&g)) {
        if (ToSdl(Tinted(g)).a > 0 && img->sprite()) ready(img->sprite()->texture().get());
      } else if (const auto* raw = dynamic_cast<const RawImage*>(&g)) {
        if (ToSdl(Tinted(g)).a > 0) ready(raw->texture().get());
      } else if (const auto* sr = dynamic_cast<const SpriteRenderer*>(&g)) {
        if (ToSdl(sr->color()).a > 0 && sr->sprite()) ready(sr->sprite()->texture().get());
      }
    }
  }
  return all;
}

bool CanvasRenderer::Draw(bool waitForPictures) {
  // Past a tenth of a second the frame waits after all.
  constexpr auto kMostGivenUp = std::chrono::milliseconds(100);
  // A drawn frame that took less than half of this spends the rest on what
  // hidden subtrees will need (PrepareAhead).
  constexpr auto kAheadShare = std::chrono::milliseconds(4);
  const auto started = std::chrono::steady_clock::now();
  world_.clear();
  canvas_.clear();
  Engine& e = Engine::Current();
  RectLayout root = Canvas::RootLayout();
  for (const auto& child : e.persistentRoot().children()) Collect(*child, root, nullptr);
  if (e.activeScene()) {
    for (const auto& child : e.activeScene()->root().children()) Collect(*child, root, nullptr);
  }
  // Once the pictures are in, frames are still given up while their uploads
  // and the texts still to lay out take more than a frame's share: a scene's
  // first whole frame would otherwise do all of it at once.
  // Nor is a scene drawn in the frame that built it, before its Start hooks
  // have set it up (a background chosen there, say): a window would show it
  // half-made for a frame.
  const bool unstarted = e.sceneBuiltThisFrame();
  if (!waitForPictures && (givingUp_ || unstarted || !PicturesReady())) {
    const auto now = std::chrono::steady_clock::now();
    if (!givingUp_) {
      givenUpSince_ = now;
      prepareFrom_ = 0;
      preparedReady_ = 0;
      rehearsed_ = kNotRehearsed;
      placed_.clear();
      // The pictures this frame waits for and its preparing have the cores;
      // decodes for later start once it is drawn.
      Workers::HoldLater(true);
    }
    givingUp_ = true;
    NotePlacements();
    // The spare time goes to what the frame would do first once drawn. The
    // frame is drawn once every item has been prepared with every picture
    // in, so that the drawn frame has no upload left to stretch it.
    // A picture Prepare sends back to a worker for more detail is not in.
    const bool before = PicturesReady();
    const size_t prepared = Prepare(prepareBudget_);
    const bool ready = before && PicturesReady();
    preparedReady_ = ready ? preparedReady_ + prepared : 0;
    const bool whole = ready && preparedReady_ >= world_.size() + canvas_.size();
    const bool late = now - givenUpSince_ >= kMostGivenUp;
    // Once all is in, the frame is gone through once without drawing, which
    // makes the scaled copies a drawing makes only once it has seen a
    // picture at a size twice: the first drawn frames would stretch them.
    // Again if what it shows has changed since (a scene whose Start hooks
    // show its pages: its first frame had none of them to go through).
    const size_t items = world_.size() + canvas_.size();
    if (whole && rehearsed_ != items && !late) {
      rehearsed_ = items;
      Rehearse();
      return false;
    }
    if (unstarted || (!late && !whole)) return false;
  }
  const bool gaveUp = givingUp_;
  givingUp_ = false;
  if (gaveUp) {
    placed_.clear();
    shifted_.clear();
  }

  BuildList();
  Submit();
  Texture::DropRetired(renderer_);
  if (gaveUp) Workers::HoldLater(false);  // drawn

  // Texts not drawn this time have gone (or are hidden): free their textures.
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (it->second.used) {
      ++it;
    } else {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    }
  }
  // Likewise scaled copies of pictures not shown at that size this time,
  // and strips of colours not filled with.
  auto unused = [this](auto& entry) {
    if (entry.second.lastDraw == draws_) return false;
    if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
    return true;
  };
  std::erase_if(scaled_, unused);
  std::erase_if(strips_, unused);
  aheadDue_ = true;
  // Only work known to be left: going through every hidden subtree again
  // after each drawing would cost every redraw; frames with nothing to draw
  // look for changes.
  const auto spent = std::chrono::steady_clock::now() - started;
  if (spent < kAheadShare / 2 && (aheadUnfinished_ || aheadMarkers_ != PreparedAhead::version())) {
    PrepareAhead(kAheadShare - spent);
  }
  return true;
}

bool CanvasRenderer::Moving(const Graphic& g, float detail) {
  details_[&g] = detail;
  const auto last = lastDetails_.find(&g);
  return last != lastDetails_.end() && std::fabs(last->second - detail) > 1e-4f * detail;
}

void CanvasRenderer::Submit() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const SDL_Rect& area = list_.area;
  // The last opaque copy over the whole canvas hides everything before it,
  // the clear included.
  list_.clear = true;
  list_.first = 0;
  for (int i = static_cast<int>(list_.ops.size()) - 1; i >= 0; --i) {
    const DrawList::Op& op = list_.ops[static_cast<size_t>(i)];
    if (!op.geometry && op.opaque && op.dst.x <= area.x && op.dst.y <= area.y &&
        op.dst.x + op.dst.w >= area.x + area.w && op.dst.y + op.dst.h >= area.y + area.h) {
      list_.clear = false;
      list_.first = i;
      break;
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (list_.clear) {
    SDL_RenderClear(renderer_);
  } else {
    // Only the letterbox bars, if any, still need their black.
    const SDL_Rect bars[4] = {{0, 0, w, area.y},
                              {0, area.y + area.h, w, h - area.y - area.h},
                              {0, area.y, area.x, area.h},
                              {area.x + area.w, area.y, w - area.x - area.w, area.h}};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    for (const SDL_Rect& bar : bars) {
      if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
    }
  }
  SDL_RenderSetClipRect(renderer_, &area);
  for (size_t i = static_cast<size_t>(list_.first); i < list_.ops.size(); ++i) {
    const DrawList::Op& op = list_.ops[i];
    if (op.geometry) {
      if (op.texture) {
        SDL_SetTextureBlendMode(op.texture, op.blend);
      } else {
        SDL_SetRenderDrawBlendMode(renderer_, op.blend);
      }
      if (SDL_RenderGeometry(renderer_, op.texture, list_.vertices.data() + op.firstVertex, op.vertexCount,
                             list_.indices.data() + op.firstIndex, op.indexCount) != 0) {
        Log::Warning(std::string("Renderer: geometry not drawn: ") + SDL_GetError());
      }
      continue;
    }
    SDL_SetTextureBlendMode(op.texture, op.opaque ? SDL_BLENDMODE_NONE : op.blend);
    SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
    SDL_SetTextureAlphaMod(op.texture, op.color.a);
    int failed = op.flip == SDL_FLIP_NONE ? SDL_RenderCopy(renderer_, op.texture, &op.src, &op.dst)
                                          : SDL_RenderCopyEx(renderer_, op.texture, &op.src, &op.dst, 0, nullptr, op.flip);
    if (failed) Log::Warning(std::string("Renderer: picture not drawn: ") + SDL_GetError());
    SDL_SetTextureColorMod(op.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(op.texture, 255);
    SDL_SetTextureBlendMode(op.texture, SDL_BLENDMODE_BLEND);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void CanvasRenderer::DrawItem(const Item& item) {
  const Graphic& g = *item.graphic;
  moving_ = false;
  shiftedNow_ = rehearsing_ && shifted_.count(&g) > 0;
  if (const auto* img = dynamic_cast<const Image*>(&g)) {
    SDL_Color c = ToSdl(Tinted(g));
    if (c.a > 0) DrawImage(*img, item.layout, c);
  } else if (const auto* raw = dynamic_cast<const RawImage*>(&g)) {
    SDL_Color c = ToSdl(Tinted(g));
    if (c.a > 0) DrawRawImage(*raw, item.layout, c);
  } else if (const auto* sr = dynamic_cast<const SpriteRenderer*>(&g)) {
    DrawSprite(*sr, item.layout);
  } else {
    const Button* b = g.gameObject()->GetComponent<Button>();
    DrawText(g, item.layout, ToSdl(b ? b->CurrentTint() : Color::White()));
  }
}

void CanvasRenderer::Quad(SDL_Texture* tex, const Affine2D& m, const LocalRect& r, float u0, float v0,
                          float u1, float v1, SDL_Color color, SDL_BlendMode blend, const Texture* source,
                          bool blurred) {
  const Affine2D full = toPixels_ * m;
  // Unturned pictures go through a plain copy: SDL 2.26's software geometry
  // path crashes when it scales a texture of over 1024 pixels a side down,
  // and full-screen backgrounds are exactly that.
  if (tex && std::fabs(full.b) < 1e-6f && std::fabs(full.c) < 1e-6f) {
    Vector2 p0 = full.Apply({r.x, r.y});                     // lower left
    Vector2 p2 = full.Apply({r.x + r.width, r.y + r.height});  // upper right
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const auto ftw = static_cast<float>(tw), fth = static_cast<float>(th);
    DrawList::Op op;
    op.src = {static_cast<int>(std::lround(u0 * ftw)), static_cast<int>(std::lround(v0 * fth)),
              static_cast<int>(std::lround((u1 - u0) * ftw)), static_cast<int>(std::lround((v1 - v0) * fth))};
    if (op.src.w <= 0 || op.src.h <= 0) return;
    // Whole pixels, cut as the software renderer cuts them; a size that is
    // the picture's own but for float error stays 1:1.
    const float fw = std::fabs(p2.x - p0.x), fh = std::fabs(p2.y - p0.y);
    op.dst = {static_cast<int>(std::min(p0.x, p2.x)), static_cast<int>(std::min(p0.y, p2.y)),
              std::fabs(fw - static_cast<float>(op.src.w)) < 0.01f ? op.src.w : static_cast<int>(fw),
              std::fabs(fh - static_cast<float>(op.src.h)) < 0.01f ? op.src.h : static_cast<int>(fh)};
    if (op.dst.w <= 0 || op.dst.h <= 0) return;
    op.flip = static_cast<SDL_RendererFlip>((p2.x < p0.x ? SDL_FLIP_HORIZONTAL : 0) |
                                            (p0.y < p2.y ? SDL_FLIP_VERTICAL : 0));
    op.texture = tex;
    op.color = color;
    op.blend = blend;
    if (source && !moving_ && !shiftedNow_ &&
        (op.src.w != op.dst.w || op.src.h != op.dst.h || op.flip != SDL_FLIP_NONE)) {
      if (SDL_Texture* scaled = Scaled(tex, *source, blurred, op.src, op.dst, op.flip)) {
        op.texture = scaled;
        op.src = {0, 0, op.dst.w, op.dst.h};
        op.flip = SDL_FLIP_NONE;
      }
    }
    // An opaque picture at full alpha replaces what is under it: no blending.
    op.opaque = source && source->opaque() && blend == SDL_BLENDMODE_BLEND && color.a == 255;
    list_.ops.push_back(op);
    return;
  }
  if (!tex && (blend == SDL_BLENDMODE_BLEND || blend == SDL_BLENDMODE_ADD) && std::fabs(full.b) < 1e-6f &&
      std::fabs(full.c) < 1e-6f && FillByStrips(full, r, color, blend)) {
    return;
  }
  const size_t first = list_.vertices.size(), firstIndex = list_.indices.size();
  auto vert = [&](float x, float y, float u, float v) {
    Vector2 p = full.Apply({x, y});
    list_.vertices.push_back({{p.x, p.y}, color, {u, v}});
  };
  // Local y is up, texture v is down.
  vert(r.x, r.y, u0, v1);
  vert(r.x, r.y + r.height, u0, v0);
  vert(r.x + r.width, r.y + r.height, u1, v0);
  vert(r.x + r.width, r.y, u1, v1);
  list_.indices.insert(list_.indices.end(), {0, 1, 2, 0, 2, 3});
  Triangles(tex, blend, first, firstIndex);
}

void CanvasRenderer::Triangles(SDL_Texture* tex, SDL_BlendMode blend, size_t firstVertex, size_t firstIndex) {
  DrawList::Op op;
  op.geometry = true;
  op.texture = tex;
  op.blend = blend;
  // Indices count from the op's first vertex.
  op.firstVertex = static_cast<int>(firstVertex);
  op.vertexCount = static_cast<int>(list_.vertices.size() - firstVertex);
  op.firstIndex = static_cast<int>(firstIndex);
  op.indexCount = static_cast<int>(list_.indices.size() - firstIndex);
  if (op.vertexCount > 0 && op.indexCount > 0) list_.ops.push_back(op);
}

bool CanvasRenderer::FillByStrips(const Affine2D& full, const LocalRect& r, SDL_Color color, SDL_BlendMode blend) {
  const Vector2 p0 = full.Apply({r.x, r.y}), p2 = full.Apply({r.x + r.width, r.y + r.height});
  // The software filler cuts each corner to whole pixels toward zero and
  // covers the pixels whose centres fall inside; so does this. Far off the
  // output nothing is drawn, and the cut must not overflow.
  static constexpr float kFar = 1 << 20;
  auto cut = [](float v) { return static_cast<int>(std::clamp(v, -kFar, kFar)); };
  if (!std::isfinite(p0.x) || !std::isfinite(p0.y) || !std::isfinite(p2.x) || !std::isfinite(p2.y)) return false;
  const int left = cut(std::min(p0.x, p2.x)), top = cut(std::min(p0.y, p2.y));
  const int right = cut(std::max(p0.x, p2.x)), bottom = cut(std::max(p0.y, p2.y));
  const SDL_Rect covered{left, top, right - left, bottom - top};
  // Drawing is clipped to the canvas: the strips need cover no more.
  SDL_Rect rect;
  if (!SDL_IntersectRect(&covered, &list_.area, &rect)) return true;
  SDL_Texture* strip = Strip(color, rect.w);
  if (!strip) return false;
  for (int y = rect.y; y < rect.y + rect.h; y += kStripRows) {
    DrawList::Op op;
    op.texture = strip;
    const int rows = std::min(kStripRows, rect.y + rect.h - y);
    op.src = {0, 0, rect.w, rows};
    op.dst = {rect.x, y, rect.w, rows};
    op.blend = blend;
    op.opaque = blend == SDL_BLENDMODE_BLEND && color.a == 255;
    list_.ops.push_back(op);
  }
  return true;
}

bool CanvasRenderer::MakeNow(ScaledCopy& copy, bool inserted) const {
  const bool seenBefore = !inserted && copy.lastDraw < draws_;
  copy.lastDraw = draws_;
  return !copy.texture && (rehearsing_ || seenBefore);
}

SDL_Texture* CanvasRenderer::Strip(SDL_Color color, int width) {
  const StripKey key{static_cast<std::uint32_t>(color.r) << 24 | static_cast<std::uint32_t>(color.g) << 16 |
                         static_cast<std::uint32_t>(color.b) << 8 | color.a,
                     width};
  ScaledCopy& strip = strips_[key];
  strip.lastDraw = draws_;
  if (strip.texture) return strip.texture;
  // Made at once, a veil fading in too (a strip for each of its steps): a few
  // rows cost far less than one fill of the screen. Its alpha is in its
  // pixels, as the software renderer copies a texture drawn through an alpha
  // of its own several times slower.
  SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, width, kStripRows, 32, stripFormat_);
  if (!pixels) return nullptr;
  SDL_FillRect(pixels, nullptr, SDL_MapRGBA(pixels->format, color.r, color.g, color.b, color.a));
  strip.texture = SDL_CreateTexture(renderer_, stripFormat_, SDL_TEXTUREACCESS_STATIC, width, kStripRows);
  if (strip.texture && SDL_UpdateTexture(strip.texture, nullptr, pixels->pixels, pixels->pitch) != 0) {
    SDL_DestroyTexture(strip.texture);
    strip.texture = nullptr;
  }
  SDL_FreeSurface(pixels);
  if (strip.texture) SDL_SetTextureBlendMode(strip.texture, SDL_BLENDMODE_BLEND);
  return strip.texture;
}

SDL_Texture* CanvasRenderer::Scaled(SDL_Texture* tex, const Texture& source, bool blurred, const SDL_Rect& src,
                                    const SDL_Rect& dst, SDL_RendererFlip flip) {
  if (!SDL_RenderTargetSupported(renderer_)) return nullptr;
  ScaleKey key{source.serial(), blurred, src.x, src.y, src.w, src.h, dst.w, dst.h, static_cast<int>(flip)};
  auto [it, inserted] = scaled_.try_emplace(key);
  ScaledCopy& copy = it->second;
  if (!MakeNow(copy, inserted)) return copy.texture;
  Uint32 format = 0;
  SDL_QueryTexture(tex, &format, nullptr, nullptr, nullptr);
  SDL_Texture* t = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, dst.w, dst.h);
  if (!t) return nullptr;
  // The same filtering as a stretched copy, done once: the picture looks the same.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  bool ok = SDL_SetRenderTarget(renderer_, t) == 0;
  if (ok) {
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    ok = SDL_RenderCopyEx(renderer_, tex, &src, nullptr, 0, nullptr, flip) == 0;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, previous);
  }
  if (!ok) {
    Log::Warning(std::string("Renderer: cannot keep a scaled picture: ") + SDL_GetError());
    SDL_DestroyTexture(t);
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  copy.texture = t;
  return t;
}

float CanvasRenderer::ImageDetail(const Image& img, const RectLayout& layout, LocalRect& r) const {
  const Sprite& sprite = *img.sprite();
  if (img.preserveAspect() && r.width > 0 && r.height > 0) {
    float aspect = sprite.width() / sprite.height();
    if (r.width / r.height > aspect) {
      float w = r.height * aspect;
      r.x += (r.width - w) / 2;
      r.width = w;
    } else {
      float h = r.width / aspect;
      r.y += (r.height - h) / 2;
      r.height = h;
    }
  }
  const PixelRect& pr = sprite.rect();
  return Detail(layout.toCanvas, r, static_cast<float>(pr.w), static_cast<float>(pr.h));
}

float CanvasRenderer::Detail(const Affine2D& m, const LocalRect& r, float w, float h) const {
  if (w <= 0 || h <= 0) return fit_.scale;
  const Affine2D full = toPixels_ * m;
  const float sx = std::hypot(full.a, full.b) * std::fabs(r.width) / w;
  const float sy = std::hypot(full.c, full.d) * std::fabs(r.height) / h;
  // Stretched out of its proportions (a panel, a wide button), a picture is
  // copied from all its pixels, as ever: shrunk first and stretched again,
  // its thin edges would come out stronger than drawn.
  if (std::fabs(sx - sy) > 0.005f * std::max(sx, sy)) return 1;
  return std::max({fit_.scale, sx, sy});
}

void CanvasRenderer::DrawImage(const Image& img, const RectLayout& layout, SDL_Color color) {
  LocalRect r = layout.rect;
  SDL_Texture* tex = nullptr;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  const Sprite* sprite = img.sprite().get();
  const bool blurred = img.material() == Material::Blur;
  const SDL_BlendMode blend = BlendFor(img.material());
  const Texture* source = sprite ? sprite->texture().get() : nullptr;
  if (sprite) {
    const Texture& t = *sprite->texture();
    const PixelRect& pr = sprite->rect();
    const auto tw = static_cast<float>(t.width()), th = static_cast<float>(t.height());
    u0 = static_cast<float>(pr.x) / tw;
    u1 = static_cast<float>(pr.x + pr.w) / tw;
    v0 = static_cast<float>(pr.y) / th;
    v1 = static_cast<float>(pr.y + pr.h) / th;
    const float detail = ImageDetail(img, layout, r);
    moving_ = Moving(img, detail);
    tex = sprite->texture()->Upload(renderer_, blurred, detail, moving_);
    if (!tex) return;
  }

  if (Image::strongContrast() && img.fillMethod() == Image::FillMethod::None) {
    const float e = Image::kEdge;
    if (img.rimmed) {
      // The picture's silhouette in black, moved out in eight directions, under it.
      constexpr float kDiagonal = 0.7071f;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          if (dx == 0 && dy == 0) continue;
          const float step = dx != 0 && dy != 0 ? e * kDiagonal : e;
          const LocalRect moved{r.x + static_cast<float>(dx) * step, r.y + static_cast<float>(dy) * step, r.width,
                                r.height};
          Quad(tex, layout.toCanvas, moved, u0, v0, u1, v1, {0, 0, 0, color.a}, blend, source, blurred);
        }
      }
    } else if (img.edged) {
      // The picture's own silhouette, a little larger and black, under it.
      const LocalRect grown{r.x - e, r.y - e, r.width + 2 * e, r.height + 2 * e};
      Quad(tex, layout.toCanvas, grown, u0, v0, u1, v1, {0, 0, 0, color.a}, blend, source, blurred);
    }
  }
  const float fill = img.fillAmount();
  switch (img.fillMethod()) {
    case Image::FillMethod::None:
      Quad(tex, layout.toCanvas, r, u0, v0, u1, v1, color, blend, source, blurred);
      break;
    case Image::FillMethod::Horizontal: {
      if (fill <= 0) return;
      LocalRect part = r;
      part.width = r.width * fill;
      if (img.fillOrigin() == Image::Right) {
        part.x = r.x + r.width - part.width;
        Quad(tex, layout.toCanvas, part, u1 - (u1 - u0) * fill, v0, u1, v1, color, blend, source, blurred);
      } else {
        Quad(tex, layout.toCanvas, part, u0, v0, u0 + (u1 - u0) * fill, v1, color, blend, source, blurred);
      }
      break;
    }
    case Image::FillMethod::Radial360: {
      if (fill <= 0) return;
      // A fan from the centre over the swept angle, measured in the rect's
      // normalised square so a quarter fill is exactly one quarter.
      static constexpr float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};
      const float start = kStart[std::clamp(img.fillOrigin(), 0, 3)];
      const float dir = img.fillClockwise() ? -1.0f : 1.0f;
      const float sweep = fill * 2 * kPi;
      const Affine2D full = toPixels_ * layout.toCanvas;
      const size_t first = list_.vertices.size(), firstIndex = list_.indices.size();
      auto vert = [&](float nx, float ny) {  // nx, ny in [-1, 1]
        float fx = (nx + 1) / 2, fy = (ny + 1) / 2;
        Vector2 p = full.Apply({r.x + fx * r.width, r.y + fy * r.height});
        list_.vertices.push_back({{p.x, p.y}, color, {u0 + (u1 - u0) * fx, v1 - (v1 - v0) * fy}});
      };
      auto boundary = [&](float a) {
        float cx = std::cos(a), cy = std::sin(a);
        float m = std::max(std::fabs(cx), std::fabs(cy));
        vert(cx / m, cy / m);
      };
      vert(0, 0);
      boundary(start);
      // Corners sit at odd multiples of 45 degrees; step through those inside the sweep.
      const float quarter = kPi / 2;
      float rel = 0;
      float firstCorner = std::fmod(dir * (kPi / 4 - start), quarter);
      if (firstCorner <= 1e-5f) firstCorner += quarter;
      for (rel = firstCorner; rel < sweep - 1e-5f; rel += quarter) boundary(start + dir * rel);
      boundary(start + dir * sweep);
      const int count = static_cast<int>(list_.vertices.size() - first);
      for (int i = 1; i + 1 < count; ++i) list_.indices.insert(list_.indices.end(), {0, i, i + 1});
      Triangles(tex, blend, first, firstIndex);
      break;
    }
  }
}

void CanvasRenderer::DrawRawImage(const RawImage& img, const RectLayout& layout, SDL_Color color) {
  SDL_Texture* tex = nullptr;
  const bool blurred = img.material() == Material::Blur;
  const UvRect& uv = img.uvRect();
  if (const Texture* t = img.texture().get()) {
    const float detail = Detail(layout.toCanvas, layout.rect, std::fabs(uv.w) * static_cast<float>(t->width()),
                                std::fabs(uv.h) * static_cast<float>(t->height()));
    moving_ = Moving(img, detail);
    tex = img.texture()->Upload(renderer_, blurred, detail, moving_);
    if (!tex) return;
  }
  Quad(tex, layout.toCanvas, layout.rect, uv.x, uv.y, uv.x + uv.w, uv.y + uv.h, color, BlendFor(img.material()),
       img.texture().get(), blurred);
}

void CanvasRenderer::DrawSprite(const SpriteRenderer& sr, const RectLayout& layout) {
  const Sprite* s = sr.sprite().get();
  SDL_Color color = ToSdl(sr.color());
  if (!s || color.a == 0) return;
  Texture& t = *s->texture();
  // One canvas unit per sprite pixel, placed by the sprite's pivot.
  LocalRect r{-s->pivot().x * s->width(), -s->pivot().y * s->height(), s->width(), s->height()};
  const PixelRect& pr = s->rect();
  const float detail = Detail(layout.toCanvas, r, static_cast<float>(pr.w), static_cast<float>(pr.h));
  moving_ = Moving(sr, detail);
  SDL_Texture* tex = t.Upload(renderer_, false, detail, moving_);
  if (!tex) return;
  // Quad copies unturned pictures plainly, as a background wants.
  const auto tw = static_cast<float>(t.width()), th = static_cast<float>(t.height());
  Quad(tex, layout.toCanvas, r, static_cast<float>(pr.x) / tw, static_cast<float>(pr.y) / th,
       static_cast<float>(pr.x + pr.w) / tw, static_cast<float>(pr.y + pr.h) / th, color, SDL_BLENDMODE_BLEND, &t);
}

#ifdef TV_HAS_TEXT
CanvasRenderer::TextTexture* CanvasRenderer::TextureFor(Text& text, const TextRaster** raster) {
  *raster = text.Raster(fit_.scale);
  if (!*raster || !(*raster)->surface) return nullptr;
  TextTexture& tt = texts_[&text];
  tt.used = true;
  if (auto ahead = aheadTexts_.find(&text); ahead != aheadTexts_.end()) {
    // Made while hidden: taken as it is if the text has not changed since.
    if (!tt.texture) std::swap(tt, ahead->second);
    tt.used = true;
    if (ahead->second.texture) SDL_DestroyTexture(ahead->second.texture);
    aheadTexts_.erase(ahead);
  }
  return Refresh(tt, **raster) ? &tt : nullptr;
}

bool CanvasRenderer::Refresh(TextTexture& tt, const TextRaster& raster) {
  if (tt.texture && tt.version == raster.version && tt.surface == raster.surface) return true;
  if (tt.texture) SDL_DestroyTexture(tt.texture);
  tt.texture = SDL_CreateTextureFromSurface(renderer_, raster.surface);
  tt.version = raster.version;
  tt.surface = raster.surface;
  return tt.texture != nullptr;
}
#endif

size_t CanvasRenderer::Prepare(std::chrono::steady_clock::duration budget) {
  const auto end = std::chrono::steady_clock::now() + budget;
  // Each time goes on where the last one stopped, with one item at least,
  // so that every frame given up gets further.
  const size_t count = world_.size() + canvas_.size();
  if (prepareFrom_ >= count) prepareFrom_ = 0;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  fit_ = CanvasFit::For(w, h);  // texts are rasterised for it
  Texture::SetOutputScale(fit_.scale);
  // Pictures at the detail their drawing will ask for, decoded again on a
  // worker where the copy at hand has too little; others at the output's
  // scale, as most are drawn (one drawn larger is made again at its first
  // drawing).
  toPixels_ = fit_.CanvasToPixels();
  for (size_t i = prepareFrom_; i < count; ++i) {
    if (i > prepareFrom_ && std::chrono::steady_clock::now() >= end) {
      const size_t went = i - prepareFrom_;
      prepareFrom_ = i;
      return went;
    }
    PrepareItem(i < world_.size() ? world_[i] : canvas_[i - world_.size()], false);
  }
  const size_t went = count - prepareFrom_;
  prepareFrom_ = 0;
  return went;
}

bool CanvasRenderer::PrepareItem(const Item& item, bool ahead) {
  auto upload = [this](Texture* t, bool blurred, float detail) {
    return !t || t->PrepareUpload(renderer_, blurred, detail);
  };
  const Graphic& g = *item.graphic;
  if (const auto* img = dynamic_cast<const Image*>(&g)) {
    LocalRect shown = item.layout.rect;
    if (!img->sprite()) return true;
    return upload(img->sprite()->texture().get(), img->material() == Material::Blur,
                  ImageDetail(*img, item.layout, shown));
  }
  if (const auto* raw = dynamic_cast<const RawImage*>(&g)) {
    return upload(raw->texture().get(), raw->material() == Material::Blur, fit_.scale);
  }
  if (const auto* sr = dynamic_cast<const SpriteRenderer*>(&g)) {
    return !sr->sprite() || upload(sr->sprite()->texture().get(), false, fit_.scale);
  }
#ifdef TV_HAS_TEXT
  if (auto* text = dynamic_cast<Text*>(const_cast<Graphic*>(&g))) {
    if (!ahead) {
      const TextRaster* raster = nullptr;
      TextureFor(*text, &raster);
      return true;
    }
    const TextRaster* raster = text->Raster(fit_.scale);
    if (!raster || !raster->surface) return true;
    // Shown and drawn already: its drawing keeps it.
    if (auto drawn = texts_.find(text); drawn != texts_.end() && drawn->second.texture &&
                                        drawn->second.version == raster->version &&
                                        drawn->second.surface == raster->surface) {
      return true;
    }
    TextTexture& tt = aheadTexts_[text];
    tt.used = true;
    Refresh(tt, *raster);
  }
#endif
  return true;
}

void CanvasRenderer::CollectHidden(const GameObject& o, const RectLayout& parent) {
  if (o.destroyed()) return;
  RectLayout layout = Canvas::ChildLayout(o.transform(), parent);
  // Kept at scale nothing until its entrance, it is prepared as built, at
  // one unit per unit: shown, that is the size it comes to rest at.
  const Affine2D& m = layout.toCanvas;
  if (std::fabs(m.a * m.d - m.b * m.c) < 1e-6f) layout.toCanvas = Affine2D::Translate(m.tx, m.ty);
  for (const auto& comp : o.components()) {
    if (const auto* g = dynamic_cast<const Graphic*>(comp.get())) hidden_.push_back({g, layout, 0});
  }
  for (const auto& child : o.children()) CollectHidden(*child, layout);
}

void CanvasRenderer::PrepareAhead(std::chrono::steady_clock::duration budget) {
  if (aheadMarkers_ != PreparedAhead::version()) {
    aheadMarkers_ = PreparedAhead::version();
    aheadUnfinished_ = true;
  }
  if (!aheadDue_ && !aheadUnfinished_) return;
  const auto end = std::chrono::steady_clock::now() + budget;
  // Gathered again each time: objects may have gone since the last call.
  hidden_.clear();
  for (const PreparedAhead* marker : PreparedAhead::All()) {
    const GameObject* o = marker->gameObject();
    bool gone = !o;
    for (const GameObject* p = o; p && !gone; p = p->parent()) gone = p->destroyed();
    if (gone || o->activeInHierarchy()) continue;  // a shown one is prepared by its drawing
    RectLayout parent = Canvas::RootLayout();
    if (const GameObject* up = o->parent()) parent = Canvas::LayoutOf(*up);
    CollectHidden(*o, parent);
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  fit_ = CanvasFit::For(w, h);
  Texture::SetOutputScale(fit_.scale);
  toPixels_ = fit_.CanvasToPixels();
  if (aheadFrom_ >= hidden_.size()) aheadFrom_ = 0;
  if (aheadFrom_ == 0) {
    for (auto& t : aheadTexts_) t.second.used = false;
    aheadWaiting_ = false;
  }
  for (size_t i = aheadFrom_; i < hidden_.size(); ++i) {
    if (std::chrono::steady_clock::now() >= end) {
      aheadFrom_ = i;
      aheadUnfinished_ = true;
      hidden_.clear();
      return;
    }
    aheadWaiting_ |= !PrepareItem(hidden_[i], true);
  }
  hidden_.clear();
  aheadFrom_ = 0;
  // Texts no longer under a hidden marker (shown, changed or gone) are let go.
  std::erase_if(aheadTexts_, [](auto& entry) {
    if (entry.second.used) return false;
    if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
    return true;
  });
  aheadDue_ = false;
  aheadUnfinished_ = aheadWaiting_;
}

void CanvasRenderer::DrawText(const Graphic& g, const RectLayout& layout, SDL_Color tint) {
#ifdef TV_HAS_TEXT
  auto* text = dynamic_cast<Text*>(const_cast<Graphic*>(&g));
  if (!text) return;
  // Rasterised at the window's resolution; a scaled element stretches it
  // instead of being rasterised again every frame of an animation.
  const TextRaster* raster = nullptr;
  TextTexture* found = TextureFor(*text, &raster);
  if (!found) return;
  TextTexture& tt = *found;
  // The raster has the text's colour baked in; only a button's tint goes on top.
  SDL_Color c = tint;
  const LocalRect& r = layout.rect;
  float w = static_cast<float>(raster->surface->w) * raster->unitsPerPixel,
        h = static_cast<float>(raster->surface->h) * raster->unitsPerPixel;
  float top = r.y + r.height - raster->offsetY;
  LocalRect quad{r.x + raster->offsetX, top - h, w, h};
  Quad(tt.texture, layout.toCanvas, quad, 0, 0, 1, 1, c, SDL_BLENDMODE_BLEND);
#else
  (void)g;
  (void)layout;
  (void)tint;
#endif
}

bool CanvasRenderer::SavePng(const std::string& path) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!shot) return false;
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0 &&
            IMG_SavePNG(shot, path.c_str()) == 0;
  if (!ok) Log::Error("Screenshot: cannot write " + path + ": " + SDL_GetError());
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace tv
