// CanvasRenderer: the draw walk, quads and fills as SDL_RenderGeometry
// triangles, and text rasters turned into textures once per change.
#include "platform/backend/CanvasRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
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
  f.scale = std::min(width / Canvas::kWidth, height / Canvas::kHeight);
  f.offsetX = (width - Canvas::kWidth * f.scale) / 2;
  f.offsetY = (height - Canvas::kHeight * f.scale) / 2;
  return f;
}

Affine2D CanvasFit::CanvasToPixels() const {
  // Canvas: origin at the centre, y up. Pixels: origin top-left, y down.
  return {scale, 0, 0, -scale, offsetX + Canvas::kWidth / 2 * scale, offsetY + Canvas::kHeight / 2 * scale};
}

Vector2 CanvasFit::PixelToCanvas(Vector2 p) const {
  return {(p.x - offsetX) / scale - Canvas::kWidth / 2, Canvas::kHeight / 2 - (p.y - offsetY) / scale};
}

CanvasRenderer::CanvasRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}

CanvasRenderer::~CanvasRenderer() {
  for (auto& [key, t] : texts_) {
    if (t.texture) SDL_DestroyTexture(t.texture);
  }
  Texture::ReleaseUploads(renderer_);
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

void CanvasRenderer::Draw() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  fit_ = CanvasFit::For(w, h);
  toPixels_ = fit_.CanvasToPixels();

  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_Rect area{static_cast<int>(std::lround(fit_.offsetX)), static_cast<int>(std::lround(fit_.offsetY)),
                static_cast<int>(std::lround(Canvas::kWidth * fit_.scale)),
                static_cast<int>(std::lround(Canvas::kHeight * fit_.scale))};
  SDL_RenderSetClipRect(renderer_, &area);

  world_.clear();
  canvas_.clear();
  for (auto& t : texts_) t.second.used = false;
  Engine& e = Engine::Current();
  RectLayout root = Canvas::RootLayout();
  for (const auto& child : e.persistentRoot().children()) Collect(*child, root, nullptr);
  if (e.activeScene()) {
    for (const auto& child : e.activeScene()->root().children()) Collect(*child, root, nullptr);
  }
  auto byOrder = [](const Item& a, const Item& b) { return a.order < b.order; };
  std::stable_sort(world_.begin(), world_.end(), byOrder);
  std::stable_sort(canvas_.begin(), canvas_.end(), byOrder);
  for (const Item& item : world_) DrawItem(item);
  for (const Item& item : canvas_) DrawItem(item);

  // Texts not drawn this time have gone (or are hidden): free their textures.
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (it->second.used) {
      ++it;
    } else {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void CanvasRenderer::DrawItem(const Item& item) {
  const Graphic& g = *item.graphic;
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
                          float u1, float v1, SDL_Color color) {
  vertices_.clear();
  indices_.clear();
  const Affine2D full = toPixels_ * m;
  // Unturned pictures go through a plain copy: SDL 2.26's software geometry
  // path crashes when it scales a texture of over 1024 pixels a side down,
  // and full-screen backgrounds are exactly that.
  if (tex && std::fabs(full.b) < 1e-6f && std::fabs(full.c) < 1e-6f) {
    Vector2 p0 = full.Apply({r.x, r.y});                     // lower left
    Vector2 p2 = full.Apply({r.x + r.width, r.y + r.height});  // upper right
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)),
                 static_cast<int>(std::lround((u1 - u0) * tw)), static_cast<int>(std::lround((v1 - v0) * th))};
    if (src.w <= 0 || src.h <= 0) return;
    SDL_FRect dst{std::min(p0.x, p2.x), std::min(p0.y, p2.y), std::fabs(p2.x - p0.x), std::fabs(p2.y - p0.y)};
    int flip = (p2.x < p0.x ? SDL_FLIP_HORIZONTAL : 0) | (p0.y < p2.y ? SDL_FLIP_VERTICAL : 0);
    SDL_SetTextureColorMod(tex, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(tex, color.a);
    if (SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip)) != 0) {
      Log::Warning(std::string("Renderer: picture not drawn: ") + SDL_GetError());
    }
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    return;
  }
  auto vert = [&](float x, float y, float u, float v) {
    Vector2 p = full.Apply({x, y});
    vertices_.push_back({{p.x, p.y}, color, {u, v}});
  };
  // Local y is up, texture v is down.
  vert(r.x, r.y, u0, v1);
  vert(r.x, r.y + r.height, u0, v0);
  vert(r.x + r.width, r.y + r.height, u1, v0);
  vert(r.x + r.width, r.y, u1, v1);
  indices_.insert(indices_.end(), {0, 1, 2, 0, 2, 3});
  Flush(tex);
}

void CanvasRenderer::Flush(SDL_Texture* tex) {
  if (vertices_.empty()) return;
  if (SDL_RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertices_.size()),
                         indices_.data(), static_cast<int>(indices_.size())) != 0) {
    Log::Warning(std::string("Renderer: geometry not drawn: ") + SDL_GetError());
  }
}

void CanvasRenderer::DrawImage(const Image& img, const RectLayout& layout, SDL_Color color) {
  LocalRect r = layout.rect;
  SDL_Texture* tex = nullptr;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  const Sprite* sprite = img.sprite().get();
  if (sprite) {
    Texture& t = *sprite->texture();
    tex = t.Upload(renderer_, img.material() == Material::Blur);
    if (!tex) return;
    SDL_SetTextureBlendMode(tex, BlendFor(img.material()));
    const PixelRect& pr = sprite->rect();
    u0 = static_cast<float>(pr.x) / t.width();
    u1 = static_cast<float>(pr.x + pr.w) / t.width();
    v0 = static_cast<float>(pr.y) / t.height();
    v1 = static_cast<float>(pr.y + pr.h) / t.height();
    if (img.preserveAspect() && r.width > 0 && r.height > 0) {
      float aspect = sprite->width() / sprite->height();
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
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, BlendFor(img.material()));
  }

  const float fill = img.fillAmount();
  switch (img.fillMethod()) {
    case Image::FillMethod::None:
      Quad(tex, layout.toCanvas, r, u0, v0, u1, v1, color);
      break;
    case Image::FillMethod::Horizontal: {
      if (fill <= 0) return;
      LocalRect part = r;
      part.width = r.width * fill;
      if (img.fillOrigin() == Image::Right) {
        part.x = r.x + r.width - part.width;
        Quad(tex, layout.toCanvas, part, u1 - (u1 - u0) * fill, v0, u1, v1, color);
      } else {
        Quad(tex, layout.toCanvas, part, u0, v0, u0 + (u1 - u0) * fill, v1, color);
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
      vertices_.clear();
      indices_.clear();
      auto vert = [&](float nx, float ny) {  // nx, ny in [-1, 1]
        float fx = (nx + 1) / 2, fy = (ny + 1) / 2;
        Vector2 p = full.Apply({r.x + fx * r.width, r.y + fy * r.height});
        vertices_.push_back({{p.x, p.y}, color, {u0 + (u1 - u0) * fx, v1 - (v1 - v0) * fy}});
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
      for (int i = 1; i + 1 < static_cast<int>(vertices_.size()); ++i) {
        indices_.insert(indices_.end(), {0, i, i + 1});
      }
      Flush(tex);
      break;
    }
  }
  if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void CanvasRenderer::DrawRawImage(const RawImage& img, const RectLayout& layout, SDL_Color color) {
  SDL_Texture* tex = nullptr;
  if (img.texture()) {
    tex = img.texture()->Upload(renderer_, img.material() == Material::Blur);
    if (!tex) return;
    SDL_SetTextureBlendMode(tex, BlendFor(img.material()));
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, BlendFor(img.material()));
  }
  const UvRect& uv = img.uvRect();
  Quad(tex, layout.toCanvas, layout.rect, uv.x, uv.y, uv.x + uv.w, uv.y + uv.h, color);
  if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void CanvasRenderer::DrawSprite(const SpriteRenderer& sr, const RectLayout& layout) {
  const Sprite* s = sr.sprite().get();
  SDL_Color color = ToSdl(sr.color());
  if (!s || color.a == 0) return;
  Texture& t = *s->texture();
  SDL_Texture* tex = t.Upload(renderer_);
  if (!tex) return;
  // One canvas unit per sprite pixel, placed by the sprite's pivot.
  LocalRect r{-s->pivot().x * s->width(), -s->pivot().y * s->height(), s->width(), s->height()};
  const PixelRect& pr = s->rect();
  Quad(tex, layout.toCanvas, r, static_cast<float>(pr.x) / t.width(), static_cast<float>(pr.y) / t.height(),
       static_cast<float>(pr.x + pr.w) / t.width(), static_cast<float>(pr.y + pr.h) / t.height(), color);
}

void CanvasRenderer::DrawText(const Graphic& g, const RectLayout& layout, SDL_Color tint) {
#ifdef TV_HAS_TEXT
  auto* text = dynamic_cast<Text*>(const_cast<Graphic*>(&g));
  if (!text) return;
  // Rasterised at the window's resolution; a scaled element stretches it
  // instead of being rasterised again every frame of an animation.
  const TextRaster* raster = text->Raster(fit_.scale);
  if (!raster || !raster->surface) return;
  TextTexture& tt = texts_[text];
  tt.used = true;
  if (!tt.texture || tt.version != raster->version || tt.surface != raster->surface) {
    if (tt.texture) SDL_DestroyTexture(tt.texture);
    tt.texture = SDL_CreateTextureFromSurface(renderer_, raster->surface);
    tt.version = raster->version;
    tt.surface = raster->surface;
    if (!tt.texture) return;
    SDL_SetTextureBlendMode(tt.texture, SDL_BLENDMODE_BLEND);
  }
  // The raster has the text's colour baked in; only a button's tint goes on top.
  SDL_Color c = tint;
  const LocalRect& r = layout.rect;
  float w = raster->surface->w * raster->unitsPerPixel, h = raster->surface->h * raster->unitsPerPixel;
  float top = r.y + r.height - raster->offsetY;
  LocalRect quad{r.x + raster->offsetX, top - h, w, h};
  Quad(tt.texture, layout.toCanvas, quad, 0, 0, 1, 1, c);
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
