// Pictures let their decoded pixels go once a renderer has them, and decode
// them again for another renderer or a reader.
#include "platform/ui/Texture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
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
  for (const Case& c : {Case{damaged, 8, 4}, Case{bytes, 16, 4}}) {
    for (auto make : {&Texture::DecodeInBackground, &Texture::DecodeWhenShown}) {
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
  Log::Unsubscribe(handle);
}

}  // namespace
}  // namespace tv
