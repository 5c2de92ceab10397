// The whole game as a player meets it: the executable from an empty data
// folder, the content downloaded over HTTP from 127.0.0.1, the introduction,
// the menus and stage 1 played by the bot through the screen; then the record
// it leaves, a later day's login bonus, a new month, and a poor player.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/storage/Storage.h"
#include "playerdata/SaveData.h"
#include "support/EngineFixture.h"
#include "support/LocalServer.h"
#include "support/PixelTools.h"
#include "support/RunTool.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

struct BotRun {
  int exitCode = -1;
  std::string output;
  std::vector<nlohmann::json> results;  // one per finished level
  nlohmann::json summary;
  long long printedPoints = 0;          // sum of points + bonus over the results
};

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::MakeTempDir("tolvane-e2e");
    fs::create_directories(dir + "-log");
    server = std::make_unique<test::LocalServer>(fs::path(TOLVANE_BINARY_DIR) / "content", dir + "-log");
    ASSERT_GT(server->port(), 0);
  }
  void TearDown() override {
    server.reset();
    fs::remove_all(dir);
    fs::remove_all(dir + "-log");
  }

  BotRun Play(const std::string& date, const std::string& levels, const std::string& skill = "perfect",
              const std::vector<std::string>& more = {}) {
    std::string base = server->Url("");
    base.pop_back();  // the game adds "/Android/<bundle>"
    BotRun run;
    std::vector<std::string> args{"--headless", "--autoplay", "--skill", skill, "--levels", levels, "--seed", "11",
                                  "--date", date, "--data-dir", dir, "--content", base};
    args.insert(args.end(), more.begin(), more.end());
    test::ToolResult r = test::RunTool(args);
    run.exitCode = r.exitCode;
    run.output = r.output;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
      if (line.empty() || line[0] != '{') continue;
      nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_discarded()) continue;
      if (j.contains("summary")) {
        run.summary = j;
      } else {
        run.printedPoints += j.value("points", 0LL) + j.value("bonus", 0LL);
        run.results.push_back(j);
      }
    }
    return run;
  }

  SaveData Record() {
    std::string text;
    Storage::ReadAllText(dir + "/.savedata.json", text);
    std::optional<SaveData> d = SaveData::FromJson(text);
    EXPECT_TRUE(d.has_value()) << text;
    return d.value_or(SaveData{});
  }

  std::string dir;
  std::unique_ptr<test::LocalServer> server;
};

TEST_F(EndToEnd, StageOneFromAnEmptyFolderThenALaterDayAndANewMonth) {
  BotRun first = Play("2024-06-15", "1-5");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_GT(server->Requests(), 0) << "the content came over HTTP";
  ASSERT_EQ(first.results.size(), 5u) << first.output;
  for (size_t i = 0; i < first.results.size(); ++i) {
    const nlohmann::json& r = first.results[i];
    SCOPED_TRACE(r.dump());
    EXPECT_EQ(r["level"], static_cast<int>(i) + 1);
    EXPECT_EQ(r["challenge"], false);
    EXPECT_EQ(r["rank"], "S");
    EXPECT_EQ(r["corrects"], r["rounds"]);
    EXPECT_EQ(r["accuracy"], 100);
    EXPECT_EQ(r["points"], 10 * r["corrects"].get<int>());
    EXPECT_EQ(r["bonus"], 100);
    EXPECT_EQ(r["stars"], 3);
    EXPECT_EQ(r["playerLevel"], static_cast<int>(i) + 2);
  }
  EXPECT_EQ(first.summary["levels"], 5);
  EXPECT_EQ(first.summary["ranks"]["S"], 5);
  EXPECT_EQ(first.summary["loginBonuses"], 0) << "a new player gets no bonus on the first day";

  SaveData d = Record();
  EXPECT_EQ(d.playerName, "Bot");
  EXPECT_EQ(d.playerLevel, 6);
  for (int level = 1; level <= 5; ++level) EXPECT_EQ(d.star[static_cast<size_t>(level)], 3) << level;
  EXPECT_EQ(d.star[6], 0);
  EXPECT_EQ(d.point, first.printedPoints);
  EXPECT_EQ(d.curretMonthPoint, first.printedPoints);

  // The next day: the daily bonus once, on top of what the level gives.
  int requests = server->Requests();
  BotRun later = Play("2024-06-16", "1");
  ASSERT_EQ(later.exitCode, 0) << later.output;
  EXPECT_EQ(server->Requests(), requests) << "a cached start downloads nothing";
  EXPECT_EQ(later.summary["loginBonuses"], 1);
  d = Record();
  const long long june = first.printedPoints + 100 + later.printedPoints;
  EXPECT_EQ(d.point, june);
  EXPECT_EQ(d.curretMonthPoint, june);
  EXPECT_EQ(d.loginDate, 20240616);
  BotRun again = Play("2024-06-16", "1");
  ASSERT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(again.summary["loginBonuses"], 0) << "one bonus a day";
  EXPECT_EQ(Record().point, june + again.printedPoints);

  // The first of the next month: June is closed and July starts from the bonus.
  BotRun july = Play("2024-07-01", "2");
  ASSERT_EQ(july.exitCode, 0) << july.output;
  d = Record();
  EXPECT_EQ(d.currentDate, 202407);
  EXPECT_EQ(d.lastMonthPoint, june + again.printedPoints);
  EXPECT_EQ(d.curretMonthPoint, 100 + july.printedPoints);
  EXPECT_EQ(d.point, june + again.printedPoints + 100 + july.printedPoints);
}

TEST_F(EndToEnd, APoorPlayerGetsLowRanksRetriesAndStopsCleanly) {
  BotRun poor = Play("2024-06-15", "1-3", "poor");
  ASSERT_EQ(poor.exitCode, 0) << poor.output;
  ASSERT_FALSE(poor.results.empty()) << poor.output;
  bool low = false, retried = false;
  for (size_t i = 0; i < poor.results.size(); ++i) {
    const std::string rank = poor.results[i]["rank"];
    low = low || rank == "D" || rank == "E" || rank == "F" || rank == "G";
    retried = retried || (i > 0 && poor.results[i]["level"] == poor.results[i - 1]["level"]);
  }
  EXPECT_TRUE(low) << poor.output;
  EXPECT_TRUE(retried) << "Retry stood alone and was taken: " << poor.output;
  EXPECT_EQ(poor.summary["levels"], static_cast<int>(poor.results.size()));
}

// The bot aims for each rank in turn over levels played twice over: the
// panel shows the rank that the count of right answers gives, replays never
// lower the stars, and no rank below B opens anything or raises the level.
TEST_F(EndToEnd, EveryRankComesUpWhenAimedForAndReplaysNeverLowerTheStars) {
  BotRun open = Play("2024-06-15", "1-3");
  ASSERT_EQ(open.exitCode, 0) << open.output;
  ASSERT_EQ(Record().playerLevel, 4);
  BotRun ranks = Play("2024-06-15", "1-4", "perfect", {"--repeat", "2", "--ranks", "ABCDEFGS"});
  ASSERT_EQ(ranks.exitCode, 0) << ranks.output;
  struct Want {
    int level;
    const char* rank;
    int corrects, stars, bonus;
  } wants[] = {{1, "A", 9, 2, 90}, {2, "B", 8, 1, 80}, {3, "C", 7, 0, 0}, {4, "D", 6, 0, 0},
               {1, "E", 5, 0, 0},  {2, "F", 4, 0, 0}, {3, "G", 2, 0, 0}, {4, "S", 10, 3, 100}};
  ASSERT_EQ(ranks.results.size(), std::size(wants)) << ranks.output;
  for (size_t i = 0; i < std::size(wants); ++i) {
    const nlohmann::json& r = ranks.results[i];
    SCOPED_TRACE(r.dump());
    EXPECT_EQ(r["level"], wants[i].level);
    EXPECT_EQ(r["rank"], wants[i].rank);
    EXPECT_EQ(r["corrects"], wants[i].corrects);
    EXPECT_EQ(r["accuracy"], 10 * wants[i].corrects);
    EXPECT_EQ(r["stars"], wants[i].stars);
    EXPECT_EQ(r["bonus"], wants[i].bonus);
  }
  SaveData d = Record();
  for (int level = 1; level <= 4; ++level) EXPECT_EQ(d.star[static_cast<size_t>(level)], 3) << level;
  EXPECT_EQ(d.playerLevel, 5);  // only the S on level 4, the highest open, raised it
  EXPECT_EQ(d.point, open.printedPoints + ranks.printedPoints);
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

TEST(Autoplay, AFailedDownloadEndsTheRunWithOneClearLineAndAPicture) {
  std::string dir = test::MakeTempDir("tolvane-bot-fail");
  // Nothing listens on this port: the download fails and the error panel shows.
  test::ToolResult r = test::RunTool({"--headless", "--autoplay", "--levels", "1", "--data-dir", dir, "--content",
                                      "http://127.0.0.1:9", "--screenshot", dir + "/shots"});
  EXPECT_EQ(r.exitCode, 4) << r.output;
  EXPECT_NE(r.output.find("tolvane: autoplay: the download failed"), std::string::npos) << r.output;
  EXPECT_TRUE(fs::exists(dir + "/shots/autoplay_failure.png"));
  EXPECT_NE(r.output.find("\"summary\": true, \"levels\": 0"), std::string::npos) << r.output;
  fs::remove_all(dir);
}

TEST(Autoplay, TheTourNamesEveryPictureInBothLanguages) {
  std::string dir = test::MakeTempDir("tolvane-tour");
  test::ToolResult r = test::RunTool({"--tour", dir});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output.find("before its bar was seen part-way"), std::string::npos) << r.output;
  for (const char* language : {"en", "ja"}) {
    for (const char* name :
         {"opening_download", "opening_download_error", "title_introduction_name", "title_introduction_greeting",
          "title_main_menu", "title_stages", "title_level_list", "title_challenges", "title_unlock_dialog",
          "title_player", "title_profile_editor", "title_profile_editor_changed", "title_player_edited",
          "title_settings", "level001_question", "level003_answer", "level005_judgement", "level002_round10_question",
          "level004_round10_answer", "level006_round10_judgement", "title_login_bonus", "title_console"}) {
      EXPECT_TRUE(fs::exists(fs::path(dir) / language / (std::string(name) + ".png"))) << language << "/" << name;
    }
    // The practice page, a practice round and a span test, the history of
    // each mode, and the settings' backups and accessibility pages.
    for (const char* name : {"title_practice", "practice_1_question", "practice_1_answer", "practice_1_judgement",
                             "practice_1_end", "span_1_question", "span_1_answer", "span_1_judgement", "span_1_end",
                             "history_0", "history_5", "title_backups", "title_backups_made", "title_backups_restore",
                             "title_accessibility"}) {
      EXPECT_TRUE(fs::exists(fs::path(dir) / language / (std::string(name) + ".png"))) << language << "/" << name;
    }
    // The greeting is pictured once its card has come to rest: its orange
    // button (420 units, 210 pixels in the picture) at nearly full width,
    // where a picture of its first frames shows it at about 60 %.
    SDL_Surface* greeting = testing::LoadRgba(fs::path(dir) / language / "title_introduction_greeting.png");
    ASSERT_NE(greeting, nullptr) << language;
    int widest = 0;
    for (int y = 0; y < greeting->h; ++y) {
      int left = -1, right = -1;
      for (int x = 0; x < greeting->w; ++x) {
        const SDL_Color c = testing::PixelAt(greeting, x, y);
        if (c.r > 220 && c.g > 120 && c.g < 190 && c.b < 110) {
          if (left < 0) left = x;
          right = x;
        }
      }
      widest = std::max(widest, right - left);
    }
    SDL_FreeSurface(greeting);
    EXPECT_GE(widest, 180) << language << ": the greeting was pictured before it settled";
    // A result of every rank, S from the first pass and A to G aimed for after it.
    for (const char* name : {"level006_result_S", "level001_result_A", "level002_result_B", "level003_result_C",
                             "level004_result_D", "level005_result_E", "level006_result_F", "level007_result_G"}) {
      EXPECT_TRUE(fs::exists(fs::path(dir) / language / (std::string(name) + ".png"))) << language << "/" << name;
    }
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tv
