// The bot's practice rounds and span tests, the executable from an empty data
// folder: a practice round of every mode, a span test of every mode that has
// one, the history page; the lines they leave, and a record left as new.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "history/History.h"
#include "platform/storage/Storage.h"
#include "playerdata/SaveData.h"
#include "support/EngineFixture.h"
#include "support/RunTool.h"

namespace tv {
namespace {

TEST(BotDrills, PlaysPracticeAndASpanTestOfEveryModeThenOpensTheHistory) {
  const std::string dir = test::MakeTempDir("tolvane-drills");
  test::ToolResult r = test::RunTool({"--headless", "--autoplay", "--drills", "--seed", "5", "--date",
                                      "2024-06-15T10:00", "--data-dir", dir});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::vector<nlohmann::json> practice, spans;
  nlohmann::json summary;
  std::istringstream lines(r.output);
  for (std::string line; std::getline(lines, line);) {
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) continue;
    if (j.contains("summary")) summary = j;
    if (j.value("drill", "") == "practice") practice.push_back(j);
    if (j.value("drill", "") == "span") spans.push_back(j);
  }
  // Six modes practised; the shape mode has no span test.
  ASSERT_EQ(practice.size(), 6u) << r.output;
  ASSERT_EQ(spans.size(), 5u) << r.output;
  for (const nlohmann::json& p : practice) EXPECT_EQ(p["figure"], "100%") << p.dump();
  // The bot holds five items: right up to five, wrong at six, so its span is 5.5.
  for (const nlohmann::json& s : spans) EXPECT_EQ(s["figure"], "5.5") << s.dump();
  EXPECT_EQ(summary["levels"], 0);

  std::string text;
  ASSERT_TRUE(Storage::ReadAllText(dir + "/history.jsonl", text));
  const HistoryData history = HistoryData::FromText(text);
  EXPECT_EQ(history.dropped, 0);
  int practiceLines = 0, spanLines = 0;
  for (const HistoryEntry& e : history.plays) {
    practiceLines += e.kind == "practice";
    spanLines += e.kind == "span";
  }
  EXPECT_EQ(practiceLines, 6);
  EXPECT_EQ(spanLines, 5);

  // Practice and span tests won nothing: the record is as new.
  ASSERT_TRUE(Storage::ReadAllText(dir + "/.savedata.json", text));
  std::optional<SaveData> record = SaveData::FromJson(text);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->point, 0);
  EXPECT_EQ(record->curretMonthPoint, 0);
  EXPECT_EQ(record->playerLevel, 1);
  for (int stars : record->star) EXPECT_EQ(stars, 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tv
