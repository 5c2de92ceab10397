// Loading bundles: the round trip from the writer, and every kind of damaged
// input ending as an error text instead of a crash or a partial bundle.
#include "platform/bundles/ContentBundle.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <random>
#include <utility>

#include "platform/bundles/BundleFixtures.h"

namespace tv {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// An archive with exactly the given entries, for manifests the writer never makes.
Bytes RawZip(const std::vector<std::pair<std::string, Bytes>>& entries) {
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, nullptr);
  zip_source_keep(buffer);
  zip_t* za = zip_open_from_source(buffer, ZIP_TRUNCATE, nullptr);
  for (const auto& [name, data] : entries)
    zip_file_add(za, name.c_str(), zip_source_buffer(za, data.data(), data.size(), 0), 0);
  zip_close(za);
  zip_stat_t st;
  zip_source_stat(buffer, &st);
  Bytes out(st.size);
  zip_source_open(buffer);
  zip_source_read(buffer, out.data(), out.size());
  zip_source_close(buffer);
  zip_source_free(buffer);
  return out;
}

// The loaded content, flattened, to compare two bundles in one assertion.
std::string Describe(const ContentBundle& b) {
  std::string s = b.name() + ";";
  for (const std::string& n : b.GetAllAssetNames()) {
    s += n + ":" + std::to_string(int(b.TypeOf(n))) + ":" + std::to_string(b.AssetBytes(n)->size());
    for (std::uint8_t v : *b.AssetBytes(n)) s += char(v);
    if (const auto* rects = b.SheetSprites(n))
      for (const SpriteRect& r : *rects)
        s += "[" + r.name + " " + std::to_string(r.x) + " " + std::to_string(r.y) + " " +
             std::to_string(r.w) + " " + std::to_string(r.h) + " " + std::to_string(r.pivotX) +
             " " + std::to_string(r.pivotY) + "]";
    s += ";";
  }
  return s;
}

TEST(ContentBundle, ReadsBackWhatTheWriterWrote) {
  std::string error;
  auto bundle = ContentBundle::FromBytes(testing::SampleBytes(), &error);
  ASSERT_NE(bundle, nullptr) << error;
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(bundle->name(), "ui");
  EXPECT_EQ(bundle->GetAllAssetNames(),
            (std::vector<std::string>{"3.png", "buttons", "0.mp3", "名前 ../../etc/passwd"}));

  EXPECT_EQ(bundle->TypeOf("3.png"), AssetType::Sprite);
  EXPECT_EQ(bundle->TypeOf("buttons"), AssetType::SpriteSheet);
  EXPECT_EQ(bundle->TypeOf("0.mp3"), AssetType::Audio);
  EXPECT_EQ(bundle->TypeOf("4.png"), AssetType::None);
  EXPECT_TRUE(bundle->Contains("名前 ../../etc/passwd"));
  EXPECT_FALSE(bundle->Contains("3"));

  ASSERT_NE(bundle->AssetBytes("0.mp3"), nullptr);
  EXPECT_EQ(*bundle->AssetBytes("0.mp3"), testing::FakeMp3(1));
  EXPECT_EQ(*bundle->AssetBytes("名前 ../../etc/passwd"), testing::FakeMp3(2));
  EXPECT_EQ(bundle->AssetBytes("missing"), nullptr);

  const auto* single = bundle->SheetSprites("3.png");
  ASSERT_NE(single, nullptr);
  ASSERT_EQ(single->size(), 1u);
  EXPECT_EQ((*single)[0].name, "3");
  EXPECT_EQ((*single)[0].w, 64);
  EXPECT_EQ((*single)[0].h, 32);

  const auto* sheet = bundle->SheetSprites("buttons");
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->size(), 2u);
  EXPECT_EQ((*sheet)[1].name, "buttons_1");
  EXPECT_EQ((*sheet)[1].x, 256);
  EXPECT_EQ((*sheet)[1].pivotX, 0.0f);
  EXPECT_EQ((*sheet)[1].pivotY, 1.0f);
  EXPECT_EQ(bundle->SheetSprites("0.mp3"), nullptr);
  EXPECT_EQ(bundle->SheetSprites("missing"), nullptr);
}

TEST(ContentBundle, LoadsFromFileAndReportsMissingFile) {
  std::string path = ::testing::TempDir() + "content_bundle_from_file.bundle";
  std::string error;
  ASSERT_TRUE(testing::SampleWriter("se").WriteTo(path, &error)) << error;
  auto bundle = ContentBundle::FromFile(path, &error);
  ASSERT_NE(bundle, nullptr) << error;
  EXPECT_EQ(bundle->name(), "se");

  EXPECT_EQ(ContentBundle::FromFile(path + ".absent", &error), nullptr);
  EXPECT_NE(error.find(".absent"), std::string::npos);
}

TEST(ContentBundle, RejectsBadManifests) {
  const Bytes png = testing::PngHeader(512, 256);
  const std::string sheetHead =
      R"({"format":1,"bundle":"b","assets":[{"name":"s","type":"spritesheet","file":"a.png","sprites":[)";
  auto sheet = [&](const std::string& sprite) { return sheetHead + sprite + "]}]}"; };
  struct Case {
    const char* what;
    std::string manifest;  // empty: no manifest entry at all
    std::string expected;  // part of the error text
  };
  const Case cases[] = {
      {"no manifest", "", "no manifest.json"},
      {"not JSON", "{\"format\":", "not a JSON object"},
      {"not an object", "[1,2]", "not a JSON object"},
      {"newer format", R"({"format":2,"bundle":"b","assets":[]})", "unsupported format"},
      {"format as text", R"({"format":"1","bundle":"b","assets":[]})", "unsupported format"},
      {"no asset list", R"({"format":1,"bundle":"b"})", "asset list"},
      {"asset not object", R"({"format":1,"bundle":"b","assets":[5]})", "has no name"},
      {"name not text", R"({"format":1,"bundle":"b","assets":[{"name":3}]})", "has no name"},
      {"unknown type",
       R"({"format":1,"bundle":"b","assets":[{"name":"v","type":"video","file":"a.png"}]})",
       "\"v\" has an unknown type"},
      {"type not text",
       R"({"format":1,"bundle":"b","assets":[{"name":"v","type":1,"file":"a.png"}]})",
       "unknown type"},
      {"file absent",
       R"({"format":1,"bundle":"b","assets":[{"name":"v","type":"audio","file":"b.mp3"}]})",
       "no file of its own"},
      {"file reused",
       R"({"format":1,"bundle":"b","assets":[{"name":"v","type":"audio","file":"a.png"},
           {"name":"w","type":"audio","file":"a.png"}]})",
       "\"w\" names no file of its own"},
      {"name twice",
       R"({"format":1,"bundle":"b","assets":[{"name":"v","type":"audio","file":"a.png"},
           {"name":"v","type":"audio","file":"c.mp3"}]})",
       "listed twice"},
      {"sprite not PNG",
       R"({"format":1,"bundle":"b","assets":[{"name":"v","type":"sprite","file":"c.mp3"}]})",
       "not a PNG"},
      {"sheet without list",
       R"({"format":1,"bundle":"b","assets":[{"name":"s","type":"spritesheet","file":"a.png"}]})",
       "no sprite list"},
      {"rect outside", sheet(R"({"name":"r","x":300,"y":0,"w":256,"h":256})"), "outside its 512x256"},
      {"negative size", sheet(R"({"name":"r","x":0,"y":0,"w":-1,"h":4})"), "outside"},
      {"fractional size", sheet(R"({"name":"r","x":0,"y":0,"w":1.5,"h":4})"), "integer"},
      {"huge size", sheet(R"({"name":"r","x":0,"y":0,"w":4294967296,"h":4})"), "integer"},
      {"rect field missing", sheet(R"({"name":"r","x":0,"y":0,"w":4})"), "integer"},
      {"sprite unnamed", sheet(R"({"x":0,"y":0,"w":4,"h":4})"), "a sprite has no name"},
      {"bad pivot", sheet(R"({"name":"r","x":0,"y":0,"w":4,"h":4,"pivot":[0.5]})"), "bad pivot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::pair<std::string, Bytes>> entries = {{"a.png", png},
                                                          {"c.mp3", testing::FakeMp3(0)}};
    if (!c.manifest.empty()) entries.insert(entries.begin(), {"manifest.json", ToBytes(c.manifest)});
    std::string error;
    EXPECT_EQ(ContentBundle::FromBytes(RawZip(entries), &error), nullptr);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }

  // The same fixture with a sound manifest loads, so the cases above fail
  // for their own reason only.
  std::string error;
  auto good = ContentBundle::FromBytes(
      RawZip({{"manifest.json", ToBytes(sheet(R"({"name":"r","x":256,"y":0,"w":256,"h":256})"))},
              {"a.png", png}}),
      &error);
  ASSERT_NE(good, nullptr) << error;
  EXPECT_EQ(good->SheetSprites("s")->at(0).pivotX, 0.5f);  // pivot defaults to the centre
}

TEST(ContentBundle, DamagedBytesGiveAnErrorNeverAPartialBundle) {
  const Bytes good = testing::SampleBytes();
  std::string error;
  const std::string expected = Describe(*ContentBundle::FromBytes(good, &error));

  EXPECT_EQ(ContentBundle::FromBytes({}, &error), nullptr);
  EXPECT_EQ(error, "empty file");

  for (size_t len = 0; len < good.size(); ++len) {
    Bytes cut(good.begin(), good.begin() + len);
    EXPECT_EQ(ContentBundle::FromBytes(cut, &error), nullptr) << "truncated to " << len;
    EXPECT_FALSE(error.empty());
  }

  // A flip may land where nothing depends on it (a timestamp, say); then the
  // bundle must still be exactly the original. Anything else is an error.
  int rejected = 0;
  for (size_t at = 0; at < good.size(); ++at) {
    Bytes flipped = good;
    flipped[at] ^= 0x5a;
    auto b = ContentBundle::FromBytes(flipped, &error);
    if (b) {
      EXPECT_EQ(Describe(*b), expected) << "flip at " << at;
    } else {
      EXPECT_FALSE(error.empty());
      ++rejected;
    }
  }
  EXPECT_GT(rejected, int(good.size()) / 2);

  std::mt19937 rng(7);
  for (int i = 0; i < 300; ++i) {
    Bytes noise(rng() % 2000);
    for (auto& v : noise) v = std::uint8_t(rng());
    if (i % 2) std::copy(good.begin(), good.begin() + std::min<size_t>(30, noise.size()), noise.begin());
    EXPECT_EQ(ContentBundle::FromBytes(noise, &error), nullptr);
  }
}

TEST(ContentBundle, DamagedAssetDataIsACrcError) {
  Bytes bytes = testing::SampleBytes();
  const Bytes mp3 = testing::FakeMp3(2);
  auto at = std::search(bytes.begin(), bytes.end(), mp3.begin(), mp3.end());
  ASSERT_NE(at, bytes.end());
  at[100] ^= 1;
  std::string error;
  EXPECT_EQ(ContentBundle::FromBytes(bytes, &error), nullptr);
  EXPECT_NE(error.find("assets/3.mp3"), std::string::npos) << error;
  EXPECT_NE(error.find("CRC"), std::string::npos) << error;
}

}  // namespace
}  // namespace tv
