// Texture: decoding with SDL_image, lazy upload per renderer, blurred copy.
#include "platform/ui/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#ifdef TOLVANE_HAVE_LIBPNG
#include <png.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/core/ByteBudget.h"
#include "platform/core/Log.h"
#include "platform/core/Workers.h"

namespace tv {
namespace {
// Never destroyed: textures held by other statics (the resource cache) leave
// it during exit, after a function-local vector would already be gone.
std::vector<Texture*>& Live() {
  static auto* live = new std::vector<Texture*>();
  return *live;
}

// Copies replaced by more detailed ones while a frame is being drawn: the
// frame's list may still name them. Never destroyed, like Live().
std::vector<std::pair<SDL_Renderer*, SDL_Texture*>>& Retired() {
  static auto* retired = new std::vector<std::pair<SDL_Renderer*, SDL_Texture*>>();
  return *retired;
}

// Three box passes approximate a Gaussian; radius follows the picture size so
// the Blur material looks alike on small and large pictures.
void BoxBlur(SDL_Surface* s, int radius) {
  if (radius < 1 || SDL_LockSurface(s) != 0) return;
  const int w = s->w, h = s->h;
  std::vector<Uint8> tmp(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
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
      for (int y = 0; y < h; ++y) std::copy_n(&tmp[static_cast<size_t>(y) * static_cast<size_t>(w) * 4], w * 4, data + y * s->pitch);
    }
  }
  SDL_UnlockSurface(s);
}

bool AllOpaque(SDL_Surface* s) {
  if (SDL_LockSurface(s) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch);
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

std::atomic<float>& OutputScale() {
  static std::atomic<float> scale{1};
  return scale;
}

// Pictures smaller than this decode whole: they cost little, and one drawn
// at more than the output's detail need not be decoded twice.
constexpr long kHeldSmallFrom = 256 * 256;

// Full-size pixels decoding on the workers at once: three large pictures
// decoding together set the peak memory, and how many overlap varies from
// run to run. About one full-screen background and a panel.
ByteBudget& DecodingBytes() {
  static auto* budget = new ByteBudget(std::size_t{12} << 20);  // never destroyed, like Live()
  return *budget;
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

Texture::Texture(int width, int height, std::string name)
    : surface_(nullptr),
      width_(width),
      height_(height),
      serial_(NextSerial()),
      opaque_(false),
      name_(std::move(name)) {
  Live().push_back(this);
}

Texture::~Texture() {
  if (pending_.valid()) {
    Workers::Hurry(job_);  // a queued job would otherwise wait behind others
    Decoded d = pending_.get();
    SDL_FreeSurface(d.surface);
    SDL_FreeSurface(d.held);
  }
  SDL_FreeSurface(held_);
  Release(plain_);
  Release(blurred_);
  std::erase(Live(), this);
  SDL_FreeSurface(blurredSurface_);
  SDL_FreeSurface(surface_);
}

namespace {
// RGBA32, as every picture is held; takes `surface`. Logs nothing, as
// workers may not log.
SDL_Surface* ToRgba(SDL_Surface* surface, std::string* error) {
  if (!surface || surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) *error = std::string("cannot convert picture: ") + SDL_GetError();
  return rgba;
}

#ifdef TOLVANE_HAVE_LIBPNG
// An 8-bit PNG decoded by libpng straight into RGBA32: one full-size copy,
// where SDL_image gives RGB or palette pixels to be converted into a second.
// `handled` stays false for what is left to SDL_image: 16-bit pictures and
// those with a colour space of their own, which libpng would convert where
// SDL_image takes the values as they are.
SDL_Surface* DecodePng(const std::uint8_t* data, std::size_t size, bool* handled, std::string* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    *handled = true;
    *error = std::string("cannot decode picture: ") + image.message;
    return nullptr;
  }
  if ((image.format & PNG_FORMAT_FLAG_LINEAR) != 0 || (image.flags & PNG_IMAGE_FLAG_COLORSPACE_NOT_sRGB) != 0 ||
      image.width > INT32_MAX / 4 || image.height > INT32_MAX) {
    png_image_free(&image);
    return nullptr;
  }
  *handled = true;
  image.format = PNG_FORMAT_RGBA;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width), static_cast<int>(image.height),
                                                  32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    png_image_free(&image);
    *error = std::string("cannot hold picture: ") + SDL_GetError();
    return nullptr;
  }
  if (!png_image_finish_read(&image, nullptr, s->pixels, s->pitch, nullptr)) {
    *error = std::string("cannot decode picture: ") + image.message;
    png_image_free(&image);
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

void HalfReadBytes(png_structp png, png_bytep out, png_size_t n) {
  auto* in = static_cast<std::pair<const std::uint8_t*, std::size_t>*>(png_get_io_ptr(png));
  if (n > in->second) png_error(png, "truncated");
  std::memcpy(out, in->first, n);
  in->first += n;
  in->second -= n;
}
[[noreturn]] void HalfError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void HalfWarning(png_structp, png_const_charp) {}  // workers may not log

// An 8-bit RGB, RGBA or palette PNG of even size, not interlaced, decoded
// row by row straight into its copy at half the size: each pixel the mean of
// the four it covers, rounded down, which is what SDL's linear stretch makes
// of the whole picture at exactly half. A full-screen background so never
// needs its whole size in memory, nor a pass to shrink it. Null for any
// other picture, or damaged bytes (the whole decode then says why).
SDL_Surface* DecodePngAtHalf(const std::uint8_t* data, std::size_t size) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return nullptr;
  const bool asSdlImage = (image.flags & PNG_IMAGE_FLAG_COLORSPACE_NOT_sRGB) != 0;
  png_image_free(&image);
  if (asSdlImage) return nullptr;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, HalfError, HalfWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return nullptr;
  }
  std::pair<const std::uint8_t*, std::size_t> in{data, size};
  // Set after setjmp and freed after a longjmp: volatile.
  SDL_Surface* volatile out = nullptr;
  std::uint8_t* volatile rows = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    SDL_FreeSurface(out);
    std::free(rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return nullptr;
  }
  png_set_read_fn(png, &in, HalfReadBytes);
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, type = 0, interlace = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &type, &interlace, nullptr, nullptr);
  const bool fits = depth == 8 && interlace == PNG_INTERLACE_NONE && w % 2 == 0 && h % 2 == 0 && w <= 1u << 15 &&
                    h <= 1u << 15 &&
                    (type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_RGBA || type == PNG_COLOR_TYPE_PALETTE);
  if (!fits) png_longjmp(png, 1);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
  if (png_get_rowbytes(png, info) != rowBytes) png_longjmp(png, 1);
  out = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(w / 2), static_cast<int>(h / 2), 32,
                                       SDL_PIXELFORMAT_RGBA32);
  rows = static_cast<std::uint8_t*>(std::malloc(2 * rowBytes));
  if (!out || !rows) png_longjmp(png, 1);
  for (int y = 0; y < out->h; ++y) {
    std::uint8_t* const top = rows;
    std::uint8_t* const bottom = rows + rowBytes;
    png_read_row(png, top, nullptr);
    png_read_row(png, bottom, nullptr);
    std::uint8_t* o =
        static_cast<std::uint8_t*>(out->pixels) + static_cast<std::size_t>(y) * static_cast<std::size_t>(out->pitch);
    for (std::size_t i = 0; i < rowBytes / 2; i += 4) {
      for (std::size_t c = 0; c < 4; ++c) {
        const std::size_t at = 2 * i + c;
        o[i + c] = static_cast<std::uint8_t>((top[at] + top[at + 4] + bottom[at] + bottom[at + 4]) >> 2);
      }
    }
  }
  png_read_end(png, nullptr);
  SDL_Surface* done = out;
  std::free(rows);
  png_destroy_read_struct(&png, &info, nullptr);
  return done;
}
#endif
}  // namespace

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string name) {
  std::string error;
  SDL_Surface* rgba = ToRgba(surface, &error);
  if (!rgba) {
    if (!error.empty()) Log::Error("Texture " + name + ": " + error);
    return nullptr;
  }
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

Texture::Decoded Texture::Decode(const std::uint8_t* data, std::size_t size, float heldScale) {
  Decoded d;
  if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
    d.error = "no picture data";
    return d;
  }
  bool handled = false;
#ifdef TOLVANE_HAVE_LIBPNG
  int w = 0, h = 0;
  if (heldScale == 0.5f && PngSize(data, size, &w, &h) && static_cast<long>(w) * h >= kHeldSmallFrom) {
    if (SDL_Surface* half = DecodePngAtHalf(data, size)) {
      d.held = half;
      d.width = w;
      d.height = h;
      // A mean of four is opaque only where all four are.
      d.opaque = AllOpaque(half);
      return d;
    }
  }
  d.surface = DecodePng(data, size, &handled, &d.error);
#endif
  if (!handled) {
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) {
      d.error = std::string("cannot decode picture: ") + IMG_GetError();
      return d;
    }
    d.surface = ToRgba(s, &d.error);
  }
  if (!d.surface) return d;
  d.width = d.surface->w;
  d.height = d.surface->h;
  d.opaque = AllOpaque(d.surface);
  // The whole picture goes at once: only the copy its upload takes is kept.
  if (heldScale < 1 && static_cast<long>(d.width) * d.height >= kHeldSmallFrom) {
    if (SDL_Surface* shrunk = Shrunk(d.surface, heldScale)) {
      SDL_FreeSurface(d.surface);
      d.surface = nullptr;
      d.held = shrunk;
    }
  }
  return d;
}

SDL_Surface* Texture::DecodeLogged(const std::uint8_t* data, std::size_t size, const std::string& name) {
  Decoded d = Decode(data, size);
  if (!d.surface) Log::Error("Texture " + name + ": " + d.error);
  return d.surface;
}

bool Texture::PngSize(const std::uint8_t* b, std::size_t size, int* w, int* h) {
  // The signature, then the IHDR chunk, which a valid PNG has first.
  static const std::uint8_t kHead[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                         0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  if (!b || size < 24 || !std::equal(kHead, kHead + 16, b)) return false;
  auto be32 = [&](size_t at) {
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) |
           std::uint32_t(b[at + 3]);
  };
  const std::uint32_t uw = be32(16), uh = be32(20);
  if (uw == 0 || uh == 0 || uw > INT32_MAX || uh > INT32_MAX) return false;
  *w = static_cast<int>(uw);
  *h = static_cast<int>(uh);
  return true;
}

std::shared_ptr<Texture> Texture::Encoded(SharedBytes bytes, int width, int height, std::string name) {
  std::shared_ptr<Texture> t(new Texture(width, height, std::move(name)));
  t->encoded_ = std::move(bytes);
  return t;
}

std::shared_ptr<Texture> Texture::DecodeInBackground(const std::vector<std::uint8_t>& bytes, int width,
                                                     int height, std::string name) {
  return DecodeInBackground(std::make_shared<const std::vector<std::uint8_t>>(bytes), width, height,
                            std::move(name));
}

std::shared_ptr<Texture> Texture::DecodeInBackground(SharedBytes bytes, int width, int height, std::string name) {
  if (!bytes || bytes->empty() || width <= 0 || height <= 0) {
    return bytes ? LoadFromMemory(*bytes, std::move(name)) : nullptr;
  }
  auto t = Encoded(std::move(bytes), width, height, std::move(name));
  t->StartDecode(OutputScale());
  return t;
}

std::shared_ptr<Texture> Texture::DecodeWhenShown(const std::vector<std::uint8_t>& bytes, int width,
                                                  int height, std::string name) {
  return DecodeWhenShown(std::make_shared<const std::vector<std::uint8_t>>(bytes), width, height, std::move(name));
}

std::shared_ptr<Texture> Texture::DecodeWhenShown(SharedBytes bytes, int width, int height, std::string name) {
  if (!bytes || bytes->empty() || width <= 0 || height <= 0) {
    return bytes ? LoadFromMemory(*bytes, std::move(name)) : nullptr;
  }
  auto t = Encoded(std::move(bytes), width, height, std::move(name));
  t->waiting_ = true;
  return t;
}

bool Texture::ready() {
  Prefetch();
  return !pending_.valid() || pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void Texture::HoldDecoding(bool hold) { Workers::Hold(hold); }

void Texture::SetOutputScale(float scale) { OutputScale() = std::clamp(scale, 1.0f / 64, 1.0f); }

void Texture::Prefetch() {
  if (waiting_) StartDecode(OutputScale());
}

void Texture::Hurry() {
  if (!hurried_) {
    hurried_ = true;
    if (pending_.valid() && pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      Workers::Hurry(job_);
    }
  }
  Prefetch();
}

void Texture::StartDecode(float heldScale) {
  waiting_ = false;
  // SDL_image sets up its PNG reader on first use, which is not safe to race.
  static const bool pngReady = (IMG_Init(IMG_INIT_PNG), true);
  (void)pngReady;
  // The texture waits for this job before it goes, so the bytes outlive it.
  const std::uint8_t* data = encoded_->data();
  const std::size_t size = encoded_->size();
  const float scale = heldScale;
  auto result = std::make_shared<std::promise<Decoded>>();
  pending_ = result->get_future();
  // Small pictures cost little and go at once.
  const long pixels = static_cast<long>(width_) * height_;
  const std::size_t bytes = pixels >= kHeldSmallFrom ? static_cast<std::size_t>(std::min(pixels, 1L << 40)) * 4 : 0;
  std::packaged_task<void()> job([data, size, scale, bytes, result] {
    if (bytes) DecodingBytes().Take(bytes);
    Decoded d = Decode(data, size, scale);
    if (bytes) DecodingBytes().Give(bytes);
    result->set_value(std::move(d));
  });
  job_ = Workers::Submit(std::move(job), hurried_);
  if (!job_) result->set_value(Decode(data, size, scale));
}

void Texture::Settle() const {
  if (!pending_.valid()) return;
  // Waited for here and now: ahead of the pictures decoding for later.
  Workers::Hurry(job_);
  Take(pending_.get());
}

void Texture::Take(Decoded d) const {
  if (!d.surface && !d.held) {
    broken_ = true;
    Log::Error("Texture " + name_ + ": " + d.error);
  } else if (d.width != width_ || d.height != height_) {
    Log::Error("Texture " + name_ + ": decoded size differs from its header");
    SDL_FreeSurface(d.surface);
    SDL_FreeSurface(d.held);
    d.surface = d.held = nullptr;
    broken_ = true;
  }
  surface_ = d.surface;
  if (d.held) {
    SDL_FreeSurface(held_);
    held_ = d.held;
  }
  opaque_ = d.opaque;
}

std::shared_ptr<Texture> Texture::LoadFromMemory(const std::uint8_t* data, std::size_t size,
                                                 std::string name) {
  SDL_Surface* s = DecodeLogged(data, size, name);
  if (!s) return nullptr;
  std::shared_ptr<Texture> t(new Texture(s, std::move(name)));
  t->encoded_ = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
  return t;
}

int Texture::width() const { return width_; }
int Texture::height() const { return height_; }

SDL_Surface* Texture::surface() {
  Settle();
  // A picture that failed once is not decoded, and logged, every frame again.
  if (!surface_ && encoded_ && !broken_) {
    // Here too for the first time, when a DecodeWhenShown picture is drawn
    // without a Prefetch.
    waiting_ = false;
    Take(Decode(encoded_->data(), encoded_->size()));
  }
  return surface_;
}

float Texture::CopyScale(const Upload_& u, SDL_Renderer* renderer, float scale, bool moving) {
  scale = std::clamp(scale, 1.0f / 64, 1.0f);
  if (!u.texture || u.renderer != renderer) return scale;
  // A little less detail than asked is rounding, not worth a new copy.
  if (u.scale >= scale * (moving ? 0.8f : 0.98f)) return 0;
  // Asked again for more: a picture growing in an animation, which would
  // otherwise be made again at every step of it.
  return std::min(1.0f, scale * 1.25f);
}

bool Texture::IsAt(const SDL_Surface* copy, float scale) const {
  return copy->w == std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * scale))) &&
         copy->h == std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * scale)));
}

bool Texture::PrepareUpload(SDL_Renderer* renderer, bool blurred, float wanted) {
  if (!ready()) return false;
  Settle();
  const float scale = CopyScale(blurred ? blurred_ : plain_, renderer, wanted, false);
  if (scale == 0) return true;
  const bool atHand = surface_ || (blurred ? blurredSurface_ != nullptr : held_ && IsAt(held_, scale));
  if (atHand || !encoded_ || broken_) {
    Upload(renderer, blurred, wanted);
    return true;
  }
  // The blurred copy is made from the whole picture.
  SDL_FreeSurface(held_);
  held_ = nullptr;
  StartDecode(blurred ? 1 : scale);
  return false;
}

SDL_Texture* Texture::Upload(SDL_Renderer* renderer, bool blurred, float wanted, bool moving) {
  Upload_& u = blurred ? blurred_ : plain_;
  const float scale = CopyScale(u, renderer, wanted, moving);
  if (scale == 0) return u.texture;
  if (u.texture && u.renderer == renderer) {
    // Another sprite of this picture may already be in the frame being drawn.
    Retired().emplace_back(u.renderer, u.texture);
    u = {};
  }
  Release(u);
  Settle();
  if (!blurred && held_) {
    // The worker's copy, made for the output's scale or the detail prepared:
    // taken as it is when that is the detail asked for; any other decodes
    // the picture again.
    SDL_Surface* copy = held_;
    held_ = nullptr;
    if (IsAt(copy, scale)) {
      u.texture = SDL_CreateTextureFromSurface(renderer, copy);
      SDL_FreeSurface(copy);
      if (!u.texture) {
        Log::Error("Texture " + name_ + ": upload failed: " + SDL_GetError());
        return nullptr;
      }
      u.renderer = renderer;
      u.scale = scale;
      SDL_SetTextureBlendMode(u.texture, SDL_BLENDMODE_BLEND);
      return u.texture;
    }
    SDL_FreeSurface(copy);
  }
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
  SDL_Surface* shrunk = Shrunk(source, scale);
  u.texture = SDL_CreateTextureFromSurface(renderer, shrunk ? shrunk : source);
  SDL_FreeSurface(shrunk);
  if (!u.texture) {
    Log::Error("Texture " + name_ + ": upload failed: " + SDL_GetError());
    return nullptr;
  }
  u.renderer = renderer;
  u.scale = shrunk ? scale : 1;
  SDL_SetTextureBlendMode(u.texture, SDL_BLENDMODE_BLEND);
  // The renderer has its own copy; what can be decoded again need not stay.
  if (encoded_) {
    SDL_FreeSurface(blurredSurface_);
    blurredSurface_ = nullptr;
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
  }
  return u.texture;
}

SDL_Surface* Texture::Shrunk(SDL_Surface* source, float scale) {
  const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(source->w) * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(source->h) * scale)));
  if (w >= source->w && h >= source->h) return nullptr;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  // The same smoothing as the renderer's stretch of the whole picture.
  if (out && SDL_SoftStretchLinear(source, nullptr, out, nullptr) == 0) return out;
  // Not worth failing the picture for: it is held whole instead.
  SDL_FreeSurface(out);
  return nullptr;
}

void Texture::Release(Upload_& u) {
  if (u.texture) SDL_DestroyTexture(u.texture);
  u = {};
}

void Texture::DropRetired(SDL_Renderer* renderer) {
  std::erase_if(Retired(), [renderer](const std::pair<SDL_Renderer*, SDL_Texture*>& r) {
    if (r.first != renderer) return false;
    SDL_DestroyTexture(r.second);
    return true;
  });
}

void Texture::ReleaseUploads(SDL_Renderer* renderer) {
  DropRetired(renderer);
  for (Texture* t : Live()) {
    if (t->plain_.renderer == renderer) t->Release(t->plain_);
    if (t->blurred_.renderer == renderer) t->Release(t->blurred_);
  }
}

int Texture::liveCount() { return static_cast<int>(Live().size()); }

}  // namespace tv
