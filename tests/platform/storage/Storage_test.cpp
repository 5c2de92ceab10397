// Whole-file writes are atomic and a failed write leaves the old content.
#include "platform/storage/Storage.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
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

// A disk that fills at any one step of a write: the step fails, the old file
// and its kept copy stay as they were, no temporary file is left, and the
// next write, with room again, goes through.
TEST_F(StorageTest, ADiskFullAtAnyStepKeepsTheOldFileAndTheNextWriteSucceeds) {
  using Step = Storage::WriteStep;
  const std::string path = dataDir + "/f.json", kept = path + ".bak";
  ASSERT_TRUE(Storage::WriteAllText(path, "first"));
  ASSERT_TRUE(Storage::WriteAllText(path, "old", nullptr, kept));
  struct Case {
    Step step;
    const char* error;  // how the failure reads
  } cases[] = {{Step::Create, "cannot create "}, {Step::Write, "cannot write "}, {Step::Sync, "cannot write "},
               {Step::Close, "cannot close "},   {Step::Rename, "cannot replace "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.step));
    int calls = 0;
    Storage::SetFaultHook([&](Step step, const std::string& p) {
      EXPECT_EQ(p, path);
      ++calls;
      return step == c.step ? ENOSPC : 0;
    });
    std::string error;
    EXPECT_FALSE(Storage::WriteAllText(path, "new", &error, kept));
    Storage::SetFaultHook({});
    EXPECT_GT(calls, 0);
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
    std::string text;
    ASSERT_TRUE(Storage::ReadAllText(path, text));
    EXPECT_EQ(text, "old");
    ASSERT_TRUE(Storage::ReadAllText(kept, text));
    EXPECT_EQ(text, c.step == Step::Rename ? "old" : "first");  // refreshed only just before the rename
    for (const auto& e : fs::directory_iterator(dataDir)) {
      EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
    }
  }
  ASSERT_TRUE(Storage::WriteAllText(path, "new", nullptr, kept));
  std::string text;
  ASSERT_TRUE(Storage::ReadAllText(path, text));
  EXPECT_EQ(text, "new");
}

}  // namespace
}  // namespace tv
