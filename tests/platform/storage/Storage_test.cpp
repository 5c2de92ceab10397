// Whole-file writes are atomic and a failed write leaves the old content.
#include "platform/storage/Storage.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/storage/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace tv {
namespace {

namespace fs = std::filesystem;
using StorageTest = test::EngineFixture;

TEST_F(StorageTest, WriteReplacesWholeAndLeavesNoTemporaryFiles) {
  std::string path = dataDir + "/f.json";
  ASSERT_TRUE(Storage::WriteAllText(path, "first version, longer"));
  ASSERT_TRUE(Storage::WriteAllText(path, "second", nullptr, path + ".bak"));
  std::string text;
  ASSERT_TRUE(Storage::ReadAllText(path, text));
  EXPECT_EQ(text, "second");
  ASSERT_TRUE(Storage::ReadAllText(path + ".bak", text));
  EXPECT_EQ(text, "first version, longer");
  int files = 0;
  for (auto& e : fs::directory_iterator(dataDir)) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 2);
}

TEST_F(StorageTest, AFailedWriteKeepsTheOldContent) {
  std::string path = dataDir + "/f.json";
  ASSERT_TRUE(Storage::WriteAllText(path, "old"));
  // Block the temporary file's name with a folder, so the write cannot start.
  fs::create_directory(path + ".tmp-" + std::to_string(::getpid()));
  std::string error;
  EXPECT_FALSE(Storage::WriteAllText(path, "new", &error));
  EXPECT_FALSE(error.empty());
  std::string text;
  ASSERT_TRUE(Storage::ReadAllText(path, text));
  EXPECT_EQ(text, "old");
}

TEST_F(StorageTest, StoredSettingsPersistAndSurviveADamagedFile) {
  PlayerPrefs::SetInt("Music", 0);
  PlayerPrefs::SetInt("RateUsTimes", 4);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  EXPECT_TRUE(PlayerPrefs::HasKey("Music"));
  EXPECT_EQ(PlayerPrefs::GetInt("RateUsTimes"), 4);
  EXPECT_EQ(PlayerPrefs::GetInt("Absent", 7), 7);

  ASSERT_TRUE(Storage::WriteAllText(PlayerPrefs::FilePath(), "[not, an object"));
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("Music"));
  EXPECT_TRUE(Storage::Exists(PlayerPrefs::FilePath() + ".corrupt"));
  EXPECT_EQ(logLines.back().type, LogType::Warning);
}

}  // namespace
}  // namespace tv
