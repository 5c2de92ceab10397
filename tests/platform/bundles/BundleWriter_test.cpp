// The writer's archive layout: entry order, compression, times, manifest.
#include "platform/bundles/BundleWriter.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <nlohmann/json.hpp>

#include "support/BundleFixtures.h"

namespace tv {
namespace {

// Opens the archives that BundleWriter makes with libzip itself, so the layout is judged without
// going through ContentBundle. ReadEntries unpacks an archive into Entry values in archive order,
// and the tests compare their names, compression methods, times and data with the shared sample.
// Other tests compare whole byte vectors, or make the writer refuse its content. A refusal shows
// as an empty byte vector together with an error text, and only parts of that text are matched.
struct Entry {
  std::string name;
  zip_uint16_t method;
  time_t mtime;
  std::vector<std::uint8_t> data;
};

std::vector<Entry> ReadEntries(const std::vector<std::uint8_t>& bytes) {
  zip_error_t err;
  zip_error_init(&err);
  // The 0 leaves ownership of the buffer with the caller: libzip reads straight from bytes, which
  // must stay alive until zip_discard.
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
  zip_t* za = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
  std::vector<Entry> entries;
  if (!za) {
    // libzip takes over the source only when the open succeeds, so it has to be freed here. On the
    // normal path zip_discard releases it with the archive.
    zip_source_free(src);
    ADD_FAILURE() << "not a zip: " << zip_error_strerror(&err);
    return entries;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(za, i, 0, &st);
    Entry e{st.name, st.comp_method, st.mtime, std::vector<std::uint8_t>(st.size)};
    zip_file_t* f = zip_fopen_index(za, i, 0);
    EXPECT_EQ(zip_fread(f, e.data.data(), e.data.size()), zip_int64_t(e.data.size()));
    zip_fclose(f);
    entries.push_back(std::move(e));
  }
  zip_discard(za);
  return entries;
}

TEST(BundleWriter, LaysOutManifestThenAssetsByIndex) {
  std::vector<std::uint8_t> bytes = testing::SampleBytes();
  std::vector<Entry> entries = ReadEntries(bytes);
  // Fatal on purpose: the lines below index entries 0 to 4.
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].name, "manifest.json");
  EXPECT_EQ(entries[0].method, ZIP_CM_DEFLATE);
  const char* files[] = {"assets/0.png", "assets/1.png", "assets/2.mp3", "assets/3.mp3"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(entries[i + 1].name, files[i]);
    EXPECT_EQ(entries[i + 1].method, ZIP_CM_STORE);
  }
  EXPECT_EQ(entries[2].data, testing::PngHeader(512, 256));
  std::tm when{};
  time_t mtime = entries[3].mtime;
  // Zip times carry no time zone and libzip reads them as local time. Converting back with
  // localtime_r gives the stored wall clock, midnight on 1 January 2020, in whatever zone the test
  // runs.
  localtime_r(&mtime, &when);
  EXPECT_EQ(when.tm_year + 1900, 2020);
  EXPECT_EQ(when.tm_yday, 0);
  EXPECT_EQ(when.tm_hour, 0);

  // Comparing parsed JSON ignores whitespace and key order but keeps array order. The name with
  // "../" in it appears only as text here; its archive entry is the plain assets/3.mp3.
  auto manifest = nlohmann::json::parse(entries[0].data);
  EXPECT_EQ(manifest, nlohmann::json::parse(R"({"format":1,"bundle":"ui","assets":[
    {"name":"3.png","type":"sprite","file":"assets/0.png"},
    {"name":"buttons","type":"spritesheet","file":"assets/1.png","sprites":[
      {"name":"buttons_0","x":0,"y":0,"w":256,"h":256,"pivot":[0.5,0.5]},
      {"name":"buttons_1","x":256,"y":0,"w":256,"h":256,"pivot":[0.0,1.0]}]},
    {"name":"0.mp3","type":"audio","file":"assets/2.mp3"},
    {"name":"名前 ../../etc/passwd","type":"audio","file":"assets/3.mp3"}]})"));
}

TEST(BundleWriter, SameCallsGiveSameBytes) {
  std::vector<std::uint8_t> first = testing::SampleBytes();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, testing::SampleBytes());
  EXPECT_NE(first, testing::SampleBytes("bg"));

  std::string path = ::testing::TempDir() + "writer_same_bytes.bundle";
  std::string error;
  ASSERT_TRUE(testing::SampleWriter().WriteTo(path, &error)) << error;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // One byte of spare room, so a file longer than expected is read as longer and fails the
  // comparison instead of being cut to a match.
  std::vector<std::uint8_t> onDisk(first.size() + 1);
  onDisk.resize(std::fread(onDisk.data(), 1, onDisk.size(), f));
  std::fclose(f);
  EXPECT_EQ(onDisk, first);
}

TEST(BundleWriter, EmptyBundleAndUnwritablePath) {
  std::string error;
  // With no assets the manifest is still written, hence one entry.
  EXPECT_EQ(ReadEntries(BundleWriter("empty").ToBytes(&error)).size(), 1u);
  EXPECT_TRUE(error.empty()) << error;
  EXPECT_FALSE(BundleWriter("x").WriteTo("/nonexistent-dir/x.bundle", &error));
  EXPECT_NE(error.find("/nonexistent-dir/x.bundle"), std::string::npos);
}

TEST(BundleWriter, RefusesWhatTheReaderWouldReject) {
  struct Case {
    const char* what;
    BundleWriter writer;
    std::string expected;
  };
  Case cases[] = {{"duplicate name", BundleWriter("d"), "listed twice"},
                  {"rect outside", BundleWriter("r"), "outside"},
                  {"not a PNG", BundleWriter("p"), "not a PNG"}};
  cases[0].writer.AddAudioClip("0.mp3", testing::FakeMp3(0));
  cases[0].writer.AddAudioClip("0.mp3", testing::FakeMp3(1));
  // The rect ends at x = 8 + 9 = 17 in a picture 16 wide; its lower edge, 8 + 8 = 16, just fits.
  cases[1].writer.AddSpriteSheet("s", testing::PngHeader(16, 16), {{"a", 8, 8, 9, 8}});
  cases[2].writer.AddSprite("0.png", testing::FakeMp3(0));
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_TRUE(c.writer.ToBytes(&error).empty());
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // Uses the same writer again: a refused ToBytes must not clear the fault and let a later
    // WriteTo succeed.
    EXPECT_FALSE(c.writer.WriteTo(::testing::TempDir() + "refused.bundle", &error));
  }
}

}  // namespace
}  // namespace tv
