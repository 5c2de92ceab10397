// Pictures let their decoded pixels go once a renderer has them, and decode
// them again for another renderer or a reader.
#include "platform/ui/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <utility>

#include "platform/core/Log.h"
#include "support/PixelTools.h"

namespace tv {
namespace {

struct Offscreen {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ~Offscreen() {
    Texture::ReleaseUploads(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  // What `t` shows when copied over the whole output.
  SDL_Color Shown(Texture& t, bool blurred = false, float scale = 1) {
    SDL_Texture* tex = t.Upload(renderer, blurred, scale);
    if (!tex) return {};
    SDL_RenderCopy(renderer, tex, nullptr, nullptr);
    SDL_RenderFlush(renderer);
    return testing::PixelAt(surface, 4, 2);
  }
};

TEST(Texture, ADecodedPictureLetsItsPixelsGoOnceUploadedAndDecodesThemAgain) {
  auto file = testing::FreshDir("texture") / "solid.png";
  ASSERT_TRUE(testing::WriteSolidPng(file, 8, 4, {30, 160, 220, 255}));
  auto t = Texture::LoadFromFile(file.string());
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->holdsPixels());
  Offscreen first, second;
  EXPECT_EQ(first.Shown(*t).g, 160);
  EXPECT_FALSE(t->holdsPixels());
  // Still known without the pixels.
  EXPECT_EQ(t->width(), 8);
  EXPECT_EQ(t->height(), 4);
  EXPECT_TRUE(t->opaque());
  // Another renderer, the blurred copy, and a reader get them decoded again.
  EXPECT_EQ(second.Shown(*t).b, 220);
  EXPECT_EQ(second.Shown(*t, true).r, 30);
  EXPECT_FALSE(t->holdsPixels());
  SDL_Surface* pixels = t->surface();
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(testing::PixelAt(pixels, 0, 0).g, 160);
}

TEST(Texture, APictureMadeInMemoryKeepsItsPixels) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 10, 10, 128));
  auto t = Texture::FromSurface(s, "made");
  Offscreen out;
  out.Shown(*t);
  EXPECT_TRUE(t->holdsPixels());
  EXPECT_FALSE(t->opaque());
}

std::vector<std::uint8_t> SolidPngBytes(int w, int h, SDL_Color c) {
  auto file = testing::FreshDir("texture-bg") / "solid.png";
  EXPECT_TRUE(testing::WriteSolidPng(file, w, h, c));
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Texture, APictureDecodedInTheBackgroundDrawsLikeOneDecodedAtOnce) {
  auto bytes = SolidPngBytes(8, 4, {30, 160, 220, 255});
  auto t = Texture::DecodeInBackground(bytes, 8, 4, "bg");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 8);  // known before the pixels are
  EXPECT_EQ(t->height(), 4);
  Offscreen out;
  SDL_Color c = out.Shown(*t);
  EXPECT_EQ(c.r, 30);
  EXPECT_EQ(c.g, 160);
  EXPECT_TRUE(t->opaque());
  EXPECT_FALSE(t->holdsPixels());  // let go after the upload, as ever
  EXPECT_EQ(out.Shown(*t, true).b, 220);
}

// Drawn without anyone asking for it first: decoded then, opaque found then.
TEST(Texture, APictureDecodedWhenShownDrawsAtItsFirstUploadIfNotAskedForEarlier) {
  auto t = Texture::DecodeWhenShown(SolidPngBytes(8, 4, {30, 160, 220, 255}), 8, 4, "part");
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->holdsPixels());
  Offscreen out;
  EXPECT_EQ(out.Shown(*t).g, 160);
  EXPECT_TRUE(t->opaque());
  t->Prefetch();  // already decoded and uploaded: nothing to do
  EXPECT_FALSE(t->holdsPixels());
}

// A picture is held at the detail asked for: smaller but the same colours,
// the same copy while that is enough, a larger one (decoded again from its
// bytes) once more is wanted, and never larger than the picture itself.
TEST(Texture, AnUploadIsHeldAtTheDetailAskedFor) {
  auto file = testing::FreshDir("texture-scale") / "solid.png";
  ASSERT_TRUE(testing::WriteSolidPng(file, 64, 32, {30, 160, 220, 255}));
  auto t = Texture::LoadFromFile(file.string());
  ASSERT_NE(t, nullptr);
  Offscreen out;
  auto size = [](SDL_Texture* tex) {
    int w = 0, h = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
    return std::pair{w, h};
  };
  SDL_Texture* half = t->Upload(out.renderer, false, 0.5f);
  ASSERT_NE(half, nullptr);
  EXPECT_EQ(size(half), (std::pair{32, 16}));
  EXPECT_FALSE(t->holdsPixels());
  EXPECT_EQ(out.Shown(*t, false, 0.5f).g, 160);
  EXPECT_EQ(t->Upload(out.renderer, false, 0.25f), half);
  EXPECT_EQ(t->Upload(out.renderer, false, 0.495f), half);  // rounding, not more detail
  SDL_Texture* more = t->Upload(out.renderer, false, 0.6f);
  ASSERT_NE(more, nullptr);
  EXPECT_GE(size(more).first, 39);
  EXPECT_LE(size(more).first, 64);
  SDL_Texture* whole = t->Upload(out.renderer, false, 3.0f);
  EXPECT_EQ(size(whole), (std::pair{64, 32}));
  EXPECT_EQ(t->Upload(out.renderer, false, 1.0f), whole);
  // The blurred copy is held small too, and a sliver keeps a pixel.
  EXPECT_EQ(size(t->Upload(out.renderer, true, 0.5f)), (std::pair{32, 16}));
  EXPECT_EQ(size(Texture::FromSurface(SDL_CreateRGBSurfaceWithFormat(0, 1, 40, 32, SDL_PIXELFORMAT_RGBA32))
                     ->Upload(out.renderer, false, 0.1f)),
            (std::pair{1, 4}));
}

// A PNG in one of libpng's formats, each pixel from `rgba(x, y)`.
std::vector<std::uint8_t> PngOf(int w, int h, png_uint_32 format,
                                const std::function<SDL_Color(int, int)>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = format;
  const bool wide = (format & PNG_FORMAT_FLAG_LINEAR) != 0;
  const bool mapped = (format & PNG_FORMAT_FLAG_COLORMAP) != 0;
  const int channels = static_cast<int>(PNG_IMAGE_PIXEL_CHANNELS(format & ~PNG_FORMAT_FLAG_COLORMAP));
  std::vector<std::uint8_t> narrow, colormap;
  std::vector<png_uint_16> linear;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const SDL_Color c = rgba(x, y);
      const std::uint8_t all[4] = {c.r, c.g, c.b, c.a};
      const std::uint8_t gray[2] = {c.g, c.a};
      const std::uint8_t* v = channels <= 2 ? gray : all;
      if (mapped) {
        // One palette entry per colour: a small picture, or one of few colours.
        size_t entry = 0;
        const auto has = [&](size_t e) { return std::equal(all, all + 4, colormap.begin() + static_cast<long>(e) * 4); };
        while (entry < colormap.size() / 4 && !has(entry)) ++entry;
        if (entry == colormap.size() / 4) colormap.insert(colormap.end(), all, all + 4);
        narrow.push_back(static_cast<std::uint8_t>(entry));
      } else {
        for (int i = 0; i < channels; ++i) {
          if (wide) linear.push_back(static_cast<png_uint_16>(v[i] * 257));
          else narrow.push_back(v[i]);
        }
      }
    }
  }
  if (mapped) image.colormap_entries = static_cast<png_uint_32>(colormap.size() / 4);
  png_alloc_size_t size = 0;
  const void* pixels = wide ? static_cast<const void*>(linear.data()) : narrow.data();
  const void* map = mapped ? colormap.data() : nullptr;
  EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, pixels, 0, map)) << image.message;
  std::vector<std::uint8_t> bytes(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, map)) << image.message;
  bytes.resize(size);
  return bytes;
}

SDL_Color Varied(int x, int y) {
  return {static_cast<Uint8>(x * 37 + y * 11), static_cast<Uint8>(255 - x * 23), static_cast<Uint8>(y * 41 + 7),
          static_cast<Uint8>((x + y) % 3 == 0 ? 255 : 40 * (x + y) % 256)};
}

SDL_Color OpaqueVaried(int x, int y) {
  SDL_Color c = Varied(x, y);
  c.a = 255;
  return c;
}

// Few colours, for a palette: bands of Varied's.
SDL_Color Banded(int x, int y) { return Varied(x / 60, y / 60); }

// Rows of RGBA32 bytes, pitch dropped.
std::vector<std::uint8_t> Bytes(SDL_Surface* s) {
  std::vector<std::uint8_t> out;
  if (!s) return out;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch);
    out.insert(out.end(), row, row + static_cast<size_t>(s->w) * 4);
  }
  return out;
}

// Decoded straight into RGBA by libpng, every kind of PNG gives the pixels
// SDL_image and a conversion gave; a 16-bit one is still decoded (by SDL_image).
TEST(Texture, EveryKindOfPngDecodesToThePixelsSdlImageGave) {
  struct Case {
    const char* kind;
    png_uint_32 format;
  };
  for (const Case& c : {Case{"gray", PNG_FORMAT_GRAY}, Case{"gray and alpha", PNG_FORMAT_GA},
                        Case{"rgb", PNG_FORMAT_RGB}, Case{"rgba", PNG_FORMAT_RGBA},
                        Case{"bgra", PNG_FORMAT_BGRA}, Case{"palette with alpha", PNG_FORMAT_RGBA_COLORMAP},
                        Case{"palette", PNG_FORMAT_RGB_COLORMAP}, Case{"16-bit", PNG_FORMAT_LINEAR_RGB_ALPHA}}) {
    SCOPED_TRACE(c.kind);
    const std::vector<std::uint8_t> png = PngOf(7, 5, c.format, Varied);
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* expected = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    auto t = Texture::LoadFromMemory(png, c.kind);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->surface(), nullptr);
    EXPECT_EQ(t->surface()->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
    EXPECT_EQ(Bytes(t->surface()), Bytes(expected));
    SDL_FreeSurface(expected);
  }
}

// A large picture decoded on a worker keeps only its copy at the output's
// scale until the upload takes it: drawn there it is the same, pixel for
// pixel, as the picture decoded whole and shrunk at its upload; more detail,
// the blurred copy and a reader still get the whole picture, decoded again.
TEST(Texture, ALargePictureDecodedOnAWorkerWaitsAtTheOutputsScale) {
  const std::vector<std::uint8_t> png = PngOf(600, 300, PNG_FORMAT_RGBA, Varied);
  Texture::SetOutputScale(0.5f);
  auto worker = Texture::DecodeInBackground(png, 600, 300, "large");
  auto wider = Texture::DecodeInBackground(png, 600, 300, "drawn larger at once");
  auto whole = Texture::LoadFromMemory(png, "whole");
  Texture::SetOutputScale(1);
  ASSERT_NE(worker, nullptr);
  ASSERT_NE(whole, nullptr);
  EXPECT_TRUE(worker->holdsPixels());
  EXPECT_EQ(worker->opaque(), whole->opaque());
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, 300, 150, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(out);
  auto shown = [&](Texture& t, float scale) {
    SDL_Texture* tex = t.Upload(r, false, scale);
    int w = 0, h = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 150);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r, tex, nullptr, nullptr);
    SDL_RenderFlush(r);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return Bytes(out);
  };
  EXPECT_EQ(shown(*worker, 0.5f), shown(*whole, 0.5f));
  EXPECT_FALSE(worker->holdsPixels());
  SDL_Texture* more = worker->Upload(r, false, 1);
  int w = 0;
  SDL_QueryTexture(more, nullptr, nullptr, &w, nullptr);
  EXPECT_EQ(w, 600);
  SDL_QueryTexture(wider->Upload(r, false, 0.8f), nullptr, nullptr, &w, nullptr);
  EXPECT_EQ(w, 480);
  EXPECT_NE(worker->Upload(r, true, 0.5f), nullptr);
  ASSERT_NE(worker->surface(), nullptr);
  EXPECT_EQ(worker->surface()->w, 600);
  Texture::ReleaseUploads(r);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(out);
}

// Held at half its size, a large picture of any kind and size shows the
// same pixels, and is as opaque, as the whole picture shrunk at its upload
// (most kinds are decoded row by row straight into the half-size copy).
TEST(Texture, ALargePictureHeldAtHalfIsTheWholeOneShrunkPixelForPixel) {
  struct Case {
    const char* kind;
    png_uint_32 format;
    int w, h;
    SDL_Color (*rgba)(int, int);
  };
  struct Release {
    ~Release() { Texture::SetOutputScale(1); }
  } release;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, 301, 151, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(out);
  for (const Case& c : {Case{"rgb", PNG_FORMAT_RGB, 600, 300, Varied}, Case{"rgba", PNG_FORMAT_RGBA, 600, 300, Varied},
                        Case{"rgba, every pixel opaque", PNG_FORMAT_RGBA, 600, 300, OpaqueVaried},
                        Case{"palette", PNG_FORMAT_RGB_COLORMAP, 600, 300, Banded},
                        Case{"palette with alpha", PNG_FORMAT_RGBA_COLORMAP, 600, 300, Banded},
                        Case{"gray", PNG_FORMAT_GRAY, 600, 300, Varied},
                        Case{"odd size", PNG_FORMAT_RGBA, 601, 301, Varied}}) {
    SCOPED_TRACE(c.kind);
    const std::vector<std::uint8_t> png = PngOf(c.w, c.h, c.format, c.rgba);
    Texture::SetOutputScale(0.5f);
    auto held = Texture::DecodeInBackground(png, c.w, c.h, "held");
    Texture::SetOutputScale(1);
    auto whole = Texture::LoadFromMemory(png, "whole");
    ASSERT_NE(held, nullptr);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(held->opaque(), whole->opaque());
    EXPECT_EQ(held->opaque(), c.rgba == OpaqueVaried || c.format == PNG_FORMAT_RGB ||
                                  c.format == PNG_FORMAT_RGB_COLORMAP || c.format == PNG_FORMAT_GRAY);
    auto shown = [&](Texture& t) {
      SDL_Texture* tex = t.Upload(r, false, 0.5f);
      int w = 0, h = 0;
      SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
      EXPECT_EQ(w, (c.w + 1) / 2);
      EXPECT_EQ(h, (c.h + 1) / 2);
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
      const SDL_Rect at{0, 0, w, h};
      SDL_RenderCopy(r, tex, nullptr, &at);
      SDL_RenderFlush(r);
      return Bytes(out);
    };
    EXPECT_EQ(shown(*held), shown(*whole));
    Texture::ReleaseUploads(r);
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(out);
}

// An upload prepared ahead at another detail than the worker's copy, or
// blurred, is not decoded on the calling thread: the worker decodes the
// picture again (the picture is not ready meanwhile), and the copy then made
// has the pixels of the picture decoded whole and shrunk at its upload.
TEST(Texture, AnUploadPreparedAtAnotherDetailIsDecodedAgainOnAWorker) {
  const std::vector<std::uint8_t> png = PngOf(600, 300, PNG_FORMAT_RGBA, Varied);
  struct Release {
    ~Release() {
      Texture::HoldDecoding(false);
      Texture::SetOutputScale(1);
    }
  } release;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, 600, 300, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(out);
  auto shown = [&](SDL_Texture* tex) {
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, tex, nullptr, nullptr);
    SDL_RenderFlush(r);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return Bytes(out);
  };
  auto whole = Texture::LoadFromMemory(png, "whole");
  ASSERT_NE(whole, nullptr);
  struct Case {
    const char* what;
    bool blurred;
    float scale;
    int width;
  };
  for (const Case& c : {Case{"more detail", false, 0.8f, 480}, Case{"all of it", false, 1, 600},
                        Case{"blurred", true, 0.5f, 300}}) {
    SCOPED_TRACE(c.what);
    Texture::SetOutputScale(0.5f);
    auto t = Texture::DecodeInBackground(png, 600, 300, "large");
    ASSERT_NE(t, nullptr);
    t->opaque();  // the worker's copy at the output's scale is in
    Texture::HoldDecoding(true);
    EXPECT_FALSE(t->PrepareUpload(r, c.blurred, c.scale));
    EXPECT_FALSE(t->ready());
    EXPECT_FALSE(t->PrepareUpload(r, c.blurred, c.scale));  // still on its way, not decoded here
    Texture::HoldDecoding(false);
    t->opaque();
    EXPECT_TRUE(t->PrepareUpload(r, c.blurred, c.scale));
    EXPECT_FALSE(t->holdsPixels());
    SDL_Texture* made = t->Upload(r, c.blurred, c.scale);
    EXPECT_TRUE(t->PrepareUpload(r, c.blurred, c.scale));  // made: nothing more to do
    EXPECT_EQ(t->Upload(r, c.blurred, c.scale), made);
    int w = 0;
    SDL_QueryTexture(made, nullptr, nullptr, &w, nullptr);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(shown(made), shown(whole->Upload(r, c.blurred, c.scale)));
    Texture::ReleaseUploads(r);
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(out);
}

// Damaged bytes and a header that lies about the size: nothing drawn, one
// error line, however often it is asked to draw.
TEST(Texture, APictureThatFailsInTheBackgroundDrawsNothingAndLogsOnce) {
  int errors = 0;
  int handle = Log::Subscribe([&](const std::string&, const std::string&, LogType t) {
    if (t == LogType::Error) ++errors;
  });
  auto bytes = SolidPngBytes(8, 4, {200, 10, 10, 255});
  auto damaged = bytes;
  damaged.resize(damaged.size() / 2);
  struct Case {
    std::vector<std::uint8_t> bytes;
    int w, h;
  };
  // A large one is shrunk on the worker: its header is checked all the same.
  Texture::SetOutputScale(0.5f);
  const auto large = PngOf(600, 300, PNG_FORMAT_RGB, Varied);
  for (const Case& c : {Case{damaged, 8, 4}, Case{bytes, 16, 4}, Case{large, 600, 301}}) {
    using Make = std::shared_ptr<Texture> (*)(const std::vector<std::uint8_t>&, int, int, std::string);
    for (Make make : {Make(&Texture::DecodeInBackground), Make(&Texture::DecodeWhenShown)}) {
      errors = 0;
      auto t = make(c.bytes, c.w, c.h, "bad");
      ASSERT_NE(t, nullptr);
      t->Prefetch();
      Offscreen out;
      EXPECT_EQ(t->Upload(out.renderer), nullptr);
      EXPECT_EQ(t->Upload(out.renderer), nullptr);
      EXPECT_EQ(t->surface(), nullptr);
      EXPECT_EQ(errors, 1);
    }
  }
  Texture::SetOutputScale(1);
  Log::Unsubscribe(handle);
}

}  // namespace
}  // namespace tv
