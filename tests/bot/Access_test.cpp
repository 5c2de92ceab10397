// The bot on the accessibility page, the executable from an empty data
// folder in each language: every switch on and off, keys chosen (a digit
// refused, the usual keys back, chosen again), every switch on, out by the
// chosen Back key, and level 1 played with the keyboard and the chosen keys
// (a slip mended by the chosen Delete in every answer). The stored settings
// hold what it chose and the record holds the level it passed.
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/storage/Storage.h"
#include "playerdata/SaveData.h"
#include "support/EngineFixture.h"
#include "support/RunTool.h"

namespace tv {
namespace {

TEST(BotAccess, SetsEverySwitchAndKeyThenPlaysALevelWithTheChosenKeys) {
  for (const char* language : {"en", "ja"}) {
    SCOPED_TRACE(language);
    const std::string dir = test::MakeTempDir("tolvane-access");
    test::ToolResult r = test::RunTool({"--headless", "--autoplay", "--access", "--seed", "5", "--date",
                                        "2024-06-15T10:00", "--system-language", language, "--data-dir", dir});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    nlohmann::json access, level;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
      nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
      if (!j.is_object()) continue;
      if (j.contains("access")) access = j;
      if (j.contains("level")) level = j;
    }
    ASSERT_TRUE(access.is_object()) << r.output;
    // Every answer had a wrong digit deleted: all ten right only if Delete worked.
    ASSERT_TRUE(level.is_object()) << r.output;
    EXPECT_EQ(level["level"], 1);
    EXPECT_EQ(level["corrects"], 10);
    EXPECT_EQ(level["rank"], "S");

    std::string text;
    ASSERT_TRUE(Storage::ReadAllText(dir + "/prefs.json", text));
    const nlohmann::json prefs = nlohmann::json::parse(text, nullptr, false);
    for (const char* key : {"ColourBlind", "Patterns", "LargeText", "HighContrast", "ReducedMotion"}) {
      EXPECT_EQ(prefs.value(key, -1), 1) << key;
    }
    EXPECT_EQ(prefs.value("KeyConfirm", 0), SDLK_k);
    EXPECT_EQ(prefs.value("KeyDelete", 0), SDLK_j);
    EXPECT_EQ(prefs.value("KeyNext", 0), SDLK_n);
    EXPECT_EQ(prefs.value("KeyBack", 0), SDLK_q);

    ASSERT_TRUE(Storage::ReadAllText(dir + "/.savedata.json", text));
    std::optional<SaveData> record = SaveData::FromJson(text);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->playerLevel, 2);
    EXPECT_EQ(record->star[1], 3);
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace tv
