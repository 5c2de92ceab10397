// Texture: decoding with SDL_image, lazy upload per renderer, blurred copy.
#include "platform/ui/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/core/Log.h"

namespace tv {
namespace {
// Never destroyed: textures held by other statics (the resource cache) leave
// it during exit, after a function-local vector would already be gone.
std::vector<Texture*>& Live() {
  static auto* live = new std::vector<Texture*>();
  return *live;
}

// Three box passes approximate a Gaussian; radius follows the picture size so
// the Blur material looks alike on small and large pictures.
void BoxBlur(SDL_Surface* s, int radius) {
  if (radius < 1 || SDL_LockSurface(s) != 0) return;
  const int w = s->w, h = s->h;
  std::vector<Uint8> tmp(static_cast<size_t>(w) * h * 4);
  auto px = [&](Uint8* base, int x, int y, int pitch) { return base + y * pitch + x * 4; };
  auto* data = static_cast<Uint8*>(s->pixels);
  for (int pass = 0; pass < 3; ++pass) {
    for (int horizontal = 1; horizontal >= 0; --horizontal) {
      const int len = horizontal ? w : h, lines = horizontal ? h : w;
      for (int line = 0; line < lines; ++line) {
        int sum[4] = {0, 0, 0, 0};
        auto at = [&](int i) {
          i = std::clamp(i, 0, len - 1);
          return horizontal ? px(data, i, line, s->pitch) : px(data, line, i, s->pitch);
        };
        for (int i = -radius; i <= radius; ++i)
          for (int c = 0; c < 4; ++c) sum[c] += at(i)[c];
        for (int i = 0; i < len; ++i) {
          Uint8* out = horizontal ? px(tmp.data(), i, line, w * 4) : px(tmp.data(), line, i, w * 4);
          for (int c = 0; c < 4; ++c) out[c] = static_cast<Uint8>(sum[c] / (2 * radius + 1));
          Uint8* add = at(i + radius + 1);
          Uint8* sub = at(i - radius);
          for (int c = 0; c < 4; ++c) sum[c] += add[c] - sub[c];
        }
      }
      for (int y = 0; y < h; ++y) std::copy_n(&tmp[static_cast<size_t>(y) * w * 4], w * 4, data + y * s->pitch);
    }
  }
  SDL_UnlockSurface(s);
}

bool AllOpaque(SDL_Surface* s) {
  if (SDL_LockSurface(s) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      if (row[x * 4 + 3] != 255) {  // RGBA32: alpha is the fourth byte
        opaque = false;
        break;
      }
    }
  }
  SDL_UnlockSurface(s);
  return opaque;
}

std::uint64_t NextSerial() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}
}  // namespace

Texture::Texture(SDL_Surface* surface, std::string name)
    : surface_(surface),
      width_(surface->w),
      height_(surface->h),
      serial_(NextSerial()),
      opaque_(AllOpaque(surface)),
      name_(std::move(name)) {
  Live().push_back(this);
}

Texture::~Texture() {
  Release(plain_);
  Release(blurred_);
  std::erase(Live(), this);
  SDL_FreeSurface(blurredSurface_);
  SDL_FreeSurface(surface_);
}

namespace {
// RGBA32, as every picture is held; takes `surface`.
SDL_Surface* ToRgba(SDL_Surface* surface, const std::string& name) {
  if (!surface || surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) Log::Error("Texture " + name + ": cannot convert picture: " + SDL_GetError());
  return rgba;
}
}  // namespace

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string name) {
  SDL_Surface* rgba = ToRgba(surface, name);
  if (!rgba) return nullptr;
  return std::shared_ptr<Texture>(new Texture(rgba, std::move(name)));
}

std::shared_ptr<Texture> Texture::LoadFromFile(const std::string& path) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  size_t size = 0;
  void* data = rw ? SDL_LoadFile_RW(rw, &size, 1) : nullptr;
  if (!data) {
    Log::Error("Texture: cannot load " + path + ": " + SDL_GetError());
    return nullptr;
  }
  auto texture = LoadFromMemory(static_cast<const std::uint8_t*>(data), size, path);
  SDL_free(data);
  return texture;
}

SDL_Surface* Texture::Decode(const std::uint8_t* data, std::size_t size, const std::string& name) {
  if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
    Log::Error("Texture " + name + ": no picture data");
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!s) {
    Log::Error("Texture " + name + ": cannot decode picture: " + IMG_GetError());
    return nullptr;
  }
  return ToRgba(s, name);
}

std::shared_ptr<Texture> Texture::LoadFromMemory(const std::uint8_t* data, std::size_t size,
                                                 std::string name) {
  SDL_Surface* s = Decode(data, size, name);
  if (!s) return nullptr;
  std::shared_ptr<Texture> t(new Texture(s, std::move(name)));
  t->encoded_.assign(data, data + size);
  return t;
}

int Texture::width() const { return width_; }
int Texture::height() const { return height_; }

SDL_Surface* Texture::surface() {
  if (!surface_ && !encoded_.empty()) surface_ = Decode(encoded_.data(), encoded_.size(), name_);
  return surface_;
}

SDL_Texture* Texture::Upload(SDL_Renderer* renderer, bool blurred) {
  Upload_& u = blurred ? blurred_ : plain_;
  if (u.texture && u.renderer == renderer) return u.texture;
  Release(u);
  SDL_Surface* source = surface();
  if (!source) return nullptr;
  if (blurred) {
    if (!blurredSurface_) {
      blurredSurface_ = SDL_DuplicateSurface(source);
      if (!blurredSurface_) return nullptr;
      BoxBlur(blurredSurface_, std::max(1, std::min(source->w, source->h) / 12));
    }
    source = blurredSurface_;
  }
  u.texture = SDL_CreateTextureFromSurface(renderer, source);
  if (!u.texture) {
    Log::Error("Texture " + name_ + ": upload failed: " + SDL_GetError());
    return nullptr;
  }
  u.renderer = renderer;
  SDL_SetTextureBlendMode(u.texture, SDL_BLENDMODE_BLEND);
  // The renderer has its own copy; what can be decoded again need not stay.
  if (!encoded_.empty()) {
    SDL_FreeSurface(blurredSurface_);
    blurredSurface_ = nullptr;
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
  }
  return u.texture;
}

void Texture::Release(Upload_& u) {
  if (u.texture) SDL_DestroyTexture(u.texture);
  u = {};
}

void Texture::ReleaseUploads(SDL_Renderer* renderer) {
  for (Texture* t : Live()) {
    if (t->plain_.renderer == renderer) t->Release(t->plain_);
    if (t->blurred_.renderer == renderer) t->Release(t->blurred_);
  }
}

int Texture::liveCount() { return static_cast<int>(Live().size()); }

}  // namespace tv
