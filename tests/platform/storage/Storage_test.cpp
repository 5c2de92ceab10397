// Whole-file writes are atomic and a failed write leaves the old content.
#include "platform/storage/Storage.h"

#include <gtest/gtest.h>

#include <climits>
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

// The same care as for the player record: a value that is not a whole number
// makes the file damaged (kept aside, the last good copy used); 4.0 reads as 4.
TEST_F(StorageTest, StoredSettingsReadWholeNumbersAndFallBackToTheLastGoodCopy) {
  PlayerPrefs::SetInt("RateUsTimes", 3);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::SetInt("RateUsTimes", 4);
  ASSERT_TRUE(PlayerPrefs::Save());  // the file with 3 is now the last good copy

  ASSERT_TRUE(Storage::WriteAllText(PlayerPrefs::FilePath(), R"({"RateUsTimes":5.0,"Big":1e12,"Low":-9e18})"));
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("RateUsTimes"), 5);
  EXPECT_EQ(PlayerPrefs::GetInt("Big"), INT_MAX);
  EXPECT_EQ(PlayerPrefs::GetInt("Low"), INT_MIN);
  EXPECT_FALSE(Storage::Exists(PlayerPrefs::FilePath() + ".corrupt"));

  for (const char* damaged : {R"({"RateUsTimes":"7"})", R"({"RateUsTimes":1.5})", R"({"NewGame":null})",
                              R"({"RateUsTimes":[1]})"}) {
    SCOPED_TRACE(damaged);
    ASSERT_TRUE(Storage::WriteAllText(PlayerPrefs::FilePath(), damaged));
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("RateUsTimes"), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("NewGame"));
  }
  EXPECT_TRUE(Storage::Exists(PlayerPrefs::FilePath() + ".corrupt.3"));
}

}  // namespace
}  // namespace tv
