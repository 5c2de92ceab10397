// Sprites as the game reads them from a bundle: sheets, single pictures, and
// a folder of pictures read as one sheet whose pictures decode only once shown;
// music that plays from the bundle's own bytes.
#include "platform/bundles/AssetBundle.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/MusicStream.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture.h"
#include "support/EngineFixture.h"
#include "support/Mp3Fixture.h"
#include "support/PixelTools.h"

namespace tv {
namespace {

std::vector<std::uint8_t> SolidPng(int w, int h, SDL_Color c) {
  auto file = testing::FreshDir("asset-bundle") / "solid.png";
  EXPECT_TRUE(testing::WriteSolidPng(file, w, h, c));
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::unique_ptr<AssetBundle> Open(BundleWriter& w) {
  std::string error;
  auto content = ContentBundle::FromBytes(w.ToBytes(&error), &error);
  EXPECT_TRUE(content) << error;
  return content ? std::make_unique<AssetBundle>(std::move(content)) : nullptr;
}

class AssetBundleFolder : public test::EngineFixture {};

TEST_F(AssetBundleFolder, ReadsAsOneSheetInManifestOrderAndDecodesOnlyWhatIsShown) {
  BundleWriter w("ui");
  w.AddSprite("parts/panel.png", SolidPng(8, 4, {200, 10, 10, 255}));
  w.AddSprite("parts/badge.png", SolidPng(4, 4, {10, 200, 10, 255}));
  // Neither a picture of a sub-folder nor one of a folder with a longer name.
  w.AddSprite("parts/more/deep.png", SolidPng(2, 2, {0, 0, 0, 255}));
  w.AddSprite("partsx/other.png", SolidPng(2, 2, {0, 0, 0, 255}));
  w.AddSprite("parts.png.png", SolidPng(2, 2, {0, 0, 0, 255}));
  auto bundle = Open(w);
  ASSERT_TRUE(bundle);

  auto parts = bundle->LoadAllSprites("parts");
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0]->name(), "panel");
  EXPECT_EQ(parts[1]->name(), "badge");
  EXPECT_EQ(parts[0]->rect(), (PixelRect{0, 0, 8, 4}));
  EXPECT_EQ(parts[1]->rect(), (PixelRect{0, 0, 4, 4}));
  for (const auto& s : parts) EXPECT_FALSE(s->texture()->holdsPixels()) << s->name();

  // An Image given one starts its decode at once; the other stays encoded.
  Image* image = GameObject::Create("Shown")->AddComponent<Image>();
  image->SetSprite(parts[1]);
  EXPECT_TRUE(parts[1]->texture()->holdsPixels());
  EXPECT_FALSE(parts[0]->texture()->holdsPixels());
  SDL_Surface* pixels = parts[1]->texture()->surface();
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(testing::PixelAt(pixels, 1, 1).g, 200);
  EXPECT_TRUE(parts[1]->texture()->opaque());

  // Asked again, the same pictures; an unknown name gives none.
  EXPECT_EQ(bundle->LoadAllSprites("parts")[1]->texture(), parts[1]->texture());
  EXPECT_TRUE(bundle->LoadAllSprites("nothing").empty());
  EXPECT_EQ(bundle->LoadSprite("parts")->name(), "panel");
}

// A picture shares its bytes with the bundle rather than copying them; once
// it has let its pixels go, it still decodes them again after the bundle has
// gone (a sprite kept past a scene whose bundle was unloaded).
TEST_F(AssetBundleFolder, APictureDecodesAgainAfterItsBundleHasGone) {
  BundleWriter w("bg");
  w.AddSprite("0.png", SolidPng(8, 4, {30, 160, 220, 255}));
  auto bundle = Open(w);
  ASSERT_TRUE(bundle);
  std::shared_ptr<Sprite> sprite = bundle->LoadSprite("0.png");
  ASSERT_NE(sprite, nullptr);
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(out);
  ASSERT_NE(sprite->texture()->Upload(r), nullptr);
  EXPECT_FALSE(sprite->texture()->holdsPixels());
  Texture::ReleaseUploads(r);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(out);
  bundle.reset();
  SDL_Surface* pixels = sprite->texture()->surface();
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(testing::PixelAt(pixels, 2, 2).g, 160);
}

// Music is not copied out of the bundle either: the clip plays the bundle's
// bytes and keeps them for as long as it lives, also once the bundle is gone.
TEST_F(AssetBundleFolder, MusicPlaysFromTheBundlesOwnBytesAndKeepsThem) {
  ASSERT_TRUE(AudioSystem::Init(AudioSystem::Mode::Headless));
  struct Close {
    ~Close() { AudioSystem::Shutdown(); }
  } close;
  BundleWriter w("gameplay");
  w.AddAudioClip("0.mp3", test::SineMp3(1.0));
  std::string error;
  auto content = ContentBundle::FromBytes(w.ToBytes(&error), &error);
  ASSERT_TRUE(content) << error;
  const std::vector<std::uint8_t>* held = content->AssetBytes("0.mp3");
  auto bundle = std::make_unique<AssetBundle>(std::move(content));

  auto music = bundle->LoadMusic("0.mp3");
  ASSERT_TRUE(music && music->streamed());
  EXPECT_EQ(music->streamBytes().get(), held);
  EXPECT_EQ(bundle->LoadMusic("0.mp3"), music);
  EXPECT_EQ(bundle->LoadMusic("1.mp3"), nullptr);

  bundle.reset();
  int channels = 0;
  MusicStream::Format format;
  Mix_QuerySpec(&format.rate, &format.format, &channels);
  format.channels = channels;
  auto stream = MusicStream::Open(music->streamBytes(), format, false, &error);
  ASSERT_TRUE(stream) << error;
  std::vector<std::uint8_t> out(4096);
  while (!stream->ended()) {
    stream->Fill();
    stream->Read(out.data(), out.size());
  }
  EXPECT_EQ(stream->decodedFrames(), music->samples());
}

}  // namespace
}  // namespace tv
