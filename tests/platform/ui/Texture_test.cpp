// Pictures let their decoded pixels go once a renderer has them, and decode
// them again for another renderer or a reader.
#include "platform/ui/Texture.h"

#include <SDL.h>
#include <gtest/gtest.h>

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
  SDL_Color Shown(Texture& t, bool blurred = false) {
    SDL_Texture* tex = t.Upload(renderer, blurred);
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

}  // namespace
}  // namespace tv
