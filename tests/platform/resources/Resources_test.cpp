// Built-in resources: folders in natural order, sheets with named
// rectangles, bad paths and files, and releasing unused pictures.
#include "platform/resources/Resources.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Log.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture.h"
#include "support/PixelTools.h"

namespace tv {
namespace {
using testing::FreshDir;
using testing::WriteSolidPng;

class ResourcesTest : public ::testing::Test {
 protected:
  // Each test gets its own fresh folder as the resource root, so files written by one cannot be
  // found by another.
  void SetUp() override {
    root = FreshDir("res");
    Resources::SetRoot(root.string());
    handle = Log::Subscribe([this](const std::string&, const std::string&, LogType t) {
      // The comparison adds 1 for an error and 0 for any other type, so warnings do not count.
      errors += t == LogType::Error;
    });
  }
  // The root and the log subscription outlast the fixture. The handler captures this, so it must
  // be removed before the object goes, and the root is set back for later tests.
  void TearDown() override {
    Log::Unsubscribe(handle);
    Resources::SetRoot("resources");
  }
  std::filesystem::path root;
  int handle = 0, errors = 0;
};

TEST_F(ResourcesTest, FolderListsSpritesInNaturalOrder) {
  std::filesystem::create_directories(root / "texture/Geometry");
  // Written out of order on purpose; plain text order would also put "10" before "2", so only a
  // numeric comparison gives 0, 1, 2, 10.
  for (const char* n : {"10", "2", "0", "1"}) {
    ASSERT_TRUE(WriteSolidPng(root / "texture/Geometry" / (std::string(n) + ".png"), 8, 4, {255, 0, 0, 255}));
  }
  auto all = Resources::LoadAllSprites("texture/Geometry");
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0]->name(), "0");
  EXPECT_EQ(all[1]->name(), "1");
  EXPECT_EQ(all[2]->name(), "2");
  EXPECT_EQ(all[3]->name(), "10");
  EXPECT_EQ(all[3]->width(), 8);
  // The single sprite is the same shared object.
  EXPECT_EQ(Resources::LoadSprite("texture/Geometry/2"), all[2]);
}

TEST_F(ResourcesTest, SheetSidecarNamesRectanglesOfOneTexture) {
  ASSERT_TRUE(WriteSolidPng(root / "buttons2.png", 64, 32, {0, 0, 255, 255}));
  // Of the four entries, two are usable. The third has no name or size and is dropped without an
  // error; the fourth starts at x = 100 in a picture 64 wide and is the one error.
  std::ofstream(root / "buttons2.json")
      << R"({"sprites":[{"name":"buttons2_0","x":0,"y":0,"w":32,"h":32,"pivot":[0.5,0]},)"
      << R"({"name":"buttons2_1","x":32,"y":0,"w":32,"h":32},{"x":1},)"
      << R"({"name":"outside","x":100,"y":0,"w":10,"h":10}]})";
  auto all = Resources::LoadAllSprites("buttons2");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1]->name(), "buttons2_1");
  EXPECT_EQ(all[1]->rect(), (PixelRect{32, 0, 32, 32}));
  EXPECT_EQ(all[0]->pivot().y, 0);
  // Both sprites share one texture and differ only in their rectangles, so the sheet is not loaded
  // twice.
  EXPECT_EQ(all[0]->texture(), all[1]->texture());
  EXPECT_EQ(errors, 1);  // the rectangle outside the picture

  std::ofstream(root / "broken.json") << "{not json";
  ASSERT_TRUE(WriteSolidPng(root / "broken.png", 4, 4, {0, 0, 0, 255}));
  // The picture itself is valid, but an unreadable sidecar yields no sprites rather than one
  // sprite of the whole picture.
  EXPECT_TRUE(Resources::LoadAllSprites("broken").empty());
}

// Building a scene does not wait for its built-in pictures: the size comes
// from the header, the pixels from a worker.
TEST_F(ResourcesTest, APictureIsDecodedOnAWorkerWithItsSizeKnownAtOnce) {
  ASSERT_TRUE(WriteSolidPng(root / "panel.png", 8, 4, {30, 160, 220, 255}));
  // Holding is a global switch. The destructor lifts it even when an ASSERT leaves the test early,
  // which would otherwise leave decoding held for later tests.
  struct Release {
    ~Release() { Texture::HoldDecoding(false); }
  } release;
  Texture::HoldDecoding(true);
  auto sprite = Resources::LoadSprite("panel");
  ASSERT_NE(sprite, nullptr);
  // The size must be right while decoding is still held, so it cannot come from the decoded
  // pixels.
  EXPECT_EQ(sprite->rect(), (PixelRect{0, 0, 8, 4}));
  EXPECT_FALSE(sprite->texture()->ready());
  Texture::HoldDecoding(false);
  // Asked for right after the hold is lifted, the surface must still come back with its pixels,
  // whether or not the worker has finished by then.
  SDL_Surface* pixels = sprite->texture()->surface();
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(testing::PixelAt(pixels, 2, 2).g, 160);
  EXPECT_TRUE(sprite->texture()->opaque());
  EXPECT_EQ(errors, 0);
}

TEST_F(ResourcesTest, MissingRefusedAndCorruptPathsGiveNothing) {
  // The signature is that of a PNG but what follows is not, so the file is found and fails only
  // when its header is read.
  std::ofstream(root / "corrupt.png") << "\x89PNG\r\n\x1a\n garbage";
  for (const char* path : {"nothing/here", "../escape", "/etc/passwd", "a//b", "corrupt", ""}) {
    EXPECT_EQ(Resources::LoadSprite(path), nullptr) << path;
  }
  EXPECT_TRUE(Resources::LoadAllSprites("nothing").empty());
  EXPECT_EQ(Resources::LoadTemplate("prefabs/Nope"), nullptr);
  // Six sprite paths, one folder and one template: every failed load is reported, 6 + 1 + 1 = 8.
  EXPECT_EQ(errors, 8);
}

TEST_F(ResourcesTest, UnloadUnusedAssetsFreesOnlyUnusedTextures) {
  std::filesystem::create_directories(root / "set");
  ASSERT_TRUE(WriteSolidPng(root / "set/0.png", 4, 4, {1, 2, 3, 255}));
  ASSERT_TRUE(WriteSolidPng(root / "set/1.png", 4, 4, {1, 2, 3, 255}));
  ASSERT_TRUE(WriteSolidPng(root / "single.png", 4, 4, {1, 2, 3, 255}));
  // Counts are compared with this baseline, so textures that were alive before the test do not
  // matter.
  const int before = Texture::liveCount();
  // Only the second sprite is kept; the returned list is a temporary and dies here, leaving the
  // cache as the sole other holder.
  std::shared_ptr<Sprite> kept = Resources::LoadAllSprites("set")[1];
  Resources::LoadSprite("single");
  // The result for "single" was thrown away, yet its texture is alive because the cache holds it:
  // two from the folder plus one.
  EXPECT_EQ(Texture::liveCount(), before + 3);

  Resources::UnloadUnusedAssets();
  // "single" was used by nobody; the folder stays while one of its sprites is held.
  EXPECT_EQ(Texture::liveCount(), before + 2);
  kept.reset();
  Resources::UnloadUnusedAssets();
  EXPECT_EQ(Texture::liveCount(), before);
  // Dropping the last outside reference is not enough by itself; the unload that follows empties
  // the cache and frees both folder textures.
  EXPECT_EQ(Resources::cachedSpriteCount(), 0);
}

}  // namespace
}  // namespace tv
