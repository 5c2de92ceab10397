// Loading bundles: the round trip from the writer, and every kind of damaged
// input ending as an error text instead of a crash or a partial bundle.
#include "platform/bundles/ContentBundle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>

#include "support/BundleFixtures.h"

namespace tv {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

using testing::RawZip;

// The loaded content, flattened, to compare two bundles in one assertion.
std::string Describe(const ContentBundle& b) {
  // Each asset adds its name, type, size, raw bytes and then its rects. Writing the size before
  // the bytes keeps two bundles from looking equal when data merely shifts from one asset to the
  // next.
  std::string s = b.name() + ";";
  for (const std::string& n : b.GetAllAssetNames()) {
    s += n + ":" + std::to_string(int(b.TypeOf(n))) + ":" + std::to_string(b.AssetBytes(n)->size());
    for (std::uint8_t v : *b.AssetBytes(n)) s += char(v);
    // Null for audio, which then adds no rects. A single sprite does have a list, holding its one
    // full-picture rect.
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
  // Names come back in manifest order, which is the order they were added in, not sorted.
  EXPECT_EQ(bundle->GetAllAssetNames(),
            (std::vector<std::string>{"3.png", "buttons", "0.mp3", "名前 ../../etc/passwd"}));

  EXPECT_EQ(bundle->TypeOf("3.png"), AssetType::Sprite);
  EXPECT_EQ(bundle->TypeOf("buttons"), AssetType::SpriteSheet);
  EXPECT_EQ(bundle->TypeOf("0.mp3"), AssetType::Audio);
  EXPECT_EQ(bundle->TypeOf("4.png"), AssetType::None);
  EXPECT_TRUE(bundle->Contains("名前 ../../etc/passwd"));
  // Lookup needs the whole asset name. "3" is the name of the sprite inside "3.png", not of an
  // asset.
  EXPECT_FALSE(bundle->Contains("3"));

  ASSERT_NE(bundle->AssetBytes("0.mp3"), nullptr);
  EXPECT_EQ(*bundle->AssetBytes("0.mp3"), testing::FakeMp3(1));
  EXPECT_EQ(*bundle->AssetBytes("名前 ../../etc/passwd"), testing::FakeMp3(2));
  EXPECT_EQ(bundle->AssetBytes("missing"), nullptr);

  // A plain sprite answers like a sheet with one entry: the rect takes the asset's name without
  // its extension and the size of the whole picture, 64x32.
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

// Every case is packed with the same two files, a 512x256 a.png and an audio c.mp3, so only the
// manifest differs. A case passes when loading returns null and the error contains the expected
// fragment.
TEST(ContentBundle, RejectsBadManifests) {
  const Bytes png = testing::PngHeader(512, 256);
  const std::string sheetHead =
      R"({"format":1,"bundle":"b","assets":[{"name":"s","type":"spritesheet","file":"a.png","sprites":[)";
  // Closes what sheetHead leaves open: the sprite list, the asset, the asset list and the root
  // object. The sprite argument is one JSON object.
  auto sheet = [&](const std::string& sprite) { return sheetHead + sprite + "]}]}"; };
  struct Case {
    const char* what;
    std::string manifest;  // empty: no manifest entry at all
    std::string expected;  // part of the error text
  };
  // The rect cases separate two checks. A size of -1 is an integer and gets as far as the bounds
  // check, as does x = 300 with w = 256, which ends at 556 in a picture 512 wide. The values 1.5
  // and 4294967296 must already fail as integers; the latter is 2^32 and would turn into 0 if it
  // were cut to 32 bits.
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
    // The manifest goes in front of the other entries. An empty text adds no entry at all, which
    // is not the same as an entry with empty content.
    if (!c.manifest.empty()) entries.insert(entries.begin(), {"manifest.json", ToBytes(c.manifest)});
    std::string error;
    EXPECT_EQ(ContentBundle::FromBytes(RawZip(entries), &error), nullptr);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }

  // The same fixture with a sound manifest loads, so the cases above fail
  // for their own reason only.
  std::string error;
  // The rect ends at 256 + 256 = 512, exactly on the picture's right edge, so this also pins the
  // bounds check as inclusive.
  auto good = ContentBundle::FromBytes(
      RawZip({{"manifest.json", ToBytes(sheet(R"({"name":"r","x":256,"y":0,"w":256,"h":256})"))},
              {"a.png", png}}),
      &error);
  ASSERT_NE(good, nullptr) << error;
  EXPECT_EQ(good->SheetSprites("s")->at(0).pivotX, 0.5f);  // pivot defaults to the centre
}

// Damages a valid sample in three ways: every shorter prefix, every single byte changed, and
// random bytes. Cuts and noise must always be refused, while a changed byte may be accepted if the
// loaded content stays identical.
TEST(ContentBundle, DamagedBytesGiveAnErrorNeverAPartialBundle) {
  const Bytes good = testing::SampleBytes();
  std::string error;
  const std::string expected = Describe(*ContentBundle::FromBytes(good, &error));

  EXPECT_EQ(ContentBundle::FromBytes({}, &error), nullptr);
  EXPECT_EQ(error, "empty file");

  // Covers each length from 0 to one byte short of the whole. A zip keeps its directory and end
  // record at the tail, so even the longest prefix has lost part of what the loader needs.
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
    // XOR with a nonzero mask changes the byte whatever its value, so no round tests the undamaged
    // sample by accident.
    flipped[at] ^= 0x5a;
    auto b = ContentBundle::FromBytes(flipped, &error);
    if (b) {
      EXPECT_EQ(Describe(*b), expected) << "flip at " << at;
    } else {
      EXPECT_FALSE(error.empty());
      ++rejected;
    }
  }
  // Without this floor the loop would also pass if the loader ignored the damage and most flips
  // were harmless. More than half of them must be refused.
  EXPECT_GT(rejected, int(good.size()) / 2);

  // A fixed seed makes the generator give the same sequence on each run, so a failing round can be
  // repeated.
  std::mt19937 rng(7);
  for (int i = 0; i < 300; ++i) {
    Bytes noise(rng() % 2000);
    for (auto& v : noise) v = std::uint8_t(rng());
    // Odd rounds begin with the first bytes of a real bundle, which takes the loader past a check
    // of the opening signature. The min keeps the copy inside noise, whose length can be anything
    // from 0 to 1999.
    if (i % 2) std::copy(good.begin(), good.begin() + std::min<size_t>(30, noise.size()), noise.begin());
    EXPECT_EQ(ContentBundle::FromBytes(noise, &error), nullptr);
  }
}

TEST(ContentBundle, DamagedAssetDataIsACrcError) {
  Bytes bytes = testing::SampleBytes();
  const Bytes mp3 = testing::FakeMp3(2);
  // The audio can be found as plain bytes because the writer stores assets without compressing
  // them. If they were deflated, this search would come up empty and the assert below would stop
  // the test.
  auto at = std::search(bytes.begin(), bytes.end(), mp3.begin(), mp3.end());
  ASSERT_NE(at, bytes.end());
  // One changed bit in the data leaves all headers intact, so only the checksum can reveal it. The
  // error must name the damaged entry as well as the cause.
  at[100] ^= 1;
  std::string error;
  EXPECT_EQ(ContentBundle::FromBytes(bytes, &error), nullptr);
  EXPECT_NE(error.find("assets/3.mp3"), std::string::npos) << error;
  EXPECT_NE(error.find("CRC"), std::string::npos) << error;
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

// One audio asset "0.mp3" kept in the entry a.mp3. The tests below depend on that entry name, and
// one of them replaces it in the text.
const std::string kAudioManifest =
    R"({"format":1,"bundle":"b","assets":[{"name":"0.mp3","type":"audio","file":"a.mp3"}]})";

// Little-endian 32-bit field of a zip header.
void Put32(Bytes& b, size_t at, std::uint32_t v) {
  // Byte i receives bits 8i to 8i + 7, lowest first: 1000, or 0x3E8, is written as E8 03 00 00.
  for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}

TEST(ContentBundle, RefusesZipBombsWithoutInflatingThem) {
  const Bytes zeros(ContentBundle::kMaxEntryBytes + 1, 0);  // deflates to a few kilobytes
  const Bytes under(ContentBundle::kMaxEntryBytes - 1024, 0);
  std::string error;

  // One named entry over the per-entry limit.
  Bytes one = RawZip({{"manifest.json", ToBytes(kAudioManifest)}, {"a.mp3", zeros}});
  // The archive itself stays under 1 MB, so it is the expanded size that gets it refused, not the
  // size of the input.
  ASSERT_LT(one.size(), 1u << 20);
  EXPECT_EQ(ContentBundle::FromBytes(one, &error), nullptr);
  EXPECT_NE(error.find("entry a.mp3 expands to 16 MB, more than a bundle may hold"), std::string::npos) << error;

  // Entries each under the limit, over the per-bundle one together.
  std::string many = R"({"format":1,"bundle":"b","assets":[)";
  std::vector<std::pair<std::string, Bytes>> entries;
  for (int i = 0; i < 4; ++i) {
    // Adds one asset per round, with a comma before each except the first. Round 2 gives the name
    // "2.mp3" and the file "2.mp3".
    many += std::string(i ? "," : "") + R"({"name":")" + std::to_string(i) + R"(.mp3","type":"audio","file":")" +
            std::to_string(i) + R"(.mp3"})";
    entries.push_back({std::to_string(i) + ".mp3", under});
  }
  entries.insert(entries.begin(), {"manifest.json", ToBytes(many + "]}")});
  EXPECT_EQ(ContentBundle::FromBytes(RawZip(entries), &error), nullptr);
  // The error names the fourth entry: the first three still fit together, and the running total
  // passes the bundle's limit only with this one.
  EXPECT_NE(error.find("entry 3.mp3 expands"), std::string::npos) << error;

  // A bomb that no asset names is never inflated: the bundle loads.
  auto fine = ContentBundle::FromBytes(
      RawZip({{"manifest.json", ToBytes(kAudioManifest)}, {"a.mp3", testing::FakeMp3(3)}, {"junk", zeros}}), &error);
  ASSERT_NE(fine, nullptr) << error;
  EXPECT_EQ(*fine->AssetBytes("0.mp3"), testing::FakeMp3(3));

  // An entry whose headers claim a small size but that inflates to more
  // stops at its claimed size.
  Bytes liar = RawZip({{"a.mp3", Bytes(1 << 20, 0)}, {"manifest.json", ToBytes(kAudioManifest)}});
  // The offset counts from the start of the archive, which works because a.mp3 is the first entry
  // and its header begins at byte 0. The entry really inflates to 1048576 bytes.
  Put32(liar, 22, 1000);  // the first local header's inflated size
  const Bytes central = {'P', 'K', 1, 2};
  // Finds the first central directory record. Records follow the order of the entries, so this one
  // also belongs to a.mp3.
  auto at = std::search(liar.begin(), liar.end(), central.begin(), central.end());
  ASSERT_NE(at, liar.end());
  // The central record keeps its own copy of the inflated size, at offset 24. Both copies must
  // carry the same lie, or a mismatch between the headers could be what gets the archive refused.
  Put32(liar, size_t(at - liar.begin()) + 24, 1000);
  EXPECT_EQ(ContentBundle::FromBytes(liar, &error), nullptr);
  EXPECT_NE(error.find("a.mp3"), std::string::npos) << error;

  // A picture whose pixels would not fit a phone's memory.
  const std::string picture =
      R"({"format":1,"bundle":"b","assets":[{"name":"1.png","type":"sprite","file":"a.png"}]})";
  // 60000 x 60000 is 3.6 billion pixels, yet the entry holds little more than a PNG header. The
  // refusal therefore has to come from the stated dimensions, before anything is decoded.
  EXPECT_EQ(ContentBundle::FromBytes(
                RawZip({{"manifest.json", ToBytes(picture)}, {"a.png", testing::PngHeader(60000, 60000)}}), &error),
            nullptr);
  EXPECT_NE(error.find("60000x60000 picture, larger than a bundle may hold"), std::string::npos) << error;
}

TEST(ContentBundle, RefusesEntriesThatClimbOutOfTheArchive) {
  // Covers a climb at the start, in the middle and on its own, an absolute path, a drive letter
  // and a backslash as separator. "assets/../../a.mp3" goes down one level and up two, so it ends
  // outside.
  for (const char* name : {"../a.mp3", "/etc/a.mp3", "assets/../../a.mp3", "..", "C:\\a.mp3", "assets\\a.mp3"}) {
    SCOPED_TRACE(name);
    // A fresh copy for each name, because the second round below edits it.
    std::string manifest = kAudioManifest;
    std::string error;
    // Named by the manifest or not, the archive is refused.
    for (bool named : {false, true}) {
      // The first "a.mp3" in the text is the file value, and 5 is its length. The name goes in
      // without JSON escaping, so the two names with a backslash leave a manifest that does not
      // parse. They must still give the unsafe name error, which means entry names are checked
      // before the manifest is read.
      if (named) manifest.replace(manifest.find("a.mp3"), 5, name);
      EXPECT_EQ(ContentBundle::FromBytes(RawZip({{"manifest.json", ToBytes(manifest)},
                                                 {"a.mp3", testing::FakeMp3(1)},
                                                 {name, testing::FakeMp3(2)}}),
                                         &error),
                nullptr);
      EXPECT_NE(error.find("has an unsafe name"), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace tv
