// The game on a disk that refuses every write (a file-size limit of 0): the
// old record is kept, one line is logged, the player is told, play goes on.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/storage/Storage.h"
#include "playerdata/SaveData.h"
#include "support/EngineFixture.h"
#include "support/RunTool.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(SaveWriteFails, TheOldRecordIsKeptTheFailureLoggedOnceAndPlayGoesOn) {
  const std::string dir = test::MakeTempDir("tolvane-full");
  const std::vector<std::string> base{"--headless", "--data-dir", dir, "--until-scene", "Title", "--frames", "30",
                                      "--log"};
  auto args = [&](const char* date) {
    std::vector<std::string> a = base;
    a.insert(a.end(), {"--date", date});
    return a;
  };
  // A first start writes the record and caches the content.
  test::ToolResult first = test::RunTool(args("2024-06-14"));
  ASSERT_EQ(first.exitCode, 0) << first.output;
  std::string before;
  ASSERT_TRUE(Storage::ReadAllText(dir + "/.savedata.json", before));

  // The next day, on a disk that takes nothing: the bonus cannot be kept.
  test::ToolRun full;
  full.args = args("2024-06-15");
  full.fileSizeLimit = 0;
  test::ToolResult r = test::RunTool(full);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Count(r.output, "Save failed: "), 1) << r.output;
  EXPECT_EQ(Count(r.output, "Get Bonus!"), 0) << r.output;
  EXPECT_NE(r.output.find("LoginBonus: not granted"), std::string::npos) << r.output;
  std::string after;
  ASSERT_TRUE(Storage::ReadAllText(dir + "/.savedata.json", after));
  EXPECT_EQ(after, before);
  for (const auto& e : fs::directory_iterator(dir)) {
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
  }

  // With room again, the same day's bonus comes and is kept.
  test::ToolResult again = test::RunTool(args("2024-06-15"));
  EXPECT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(Count(again.output, "Get Bonus!"), 1) << again.output;
  ASSERT_TRUE(Storage::ReadAllText(dir + "/.savedata.json", after));
  EXPECT_EQ(SaveData::FromJson(after)->point, SaveData::FromJson(before)->point + 100);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tv
