// The executable as a player's machine or a bot runs it, headless.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>

#include "playerdata/SaveData.h"
#include "platform/storage/Storage.h"
#include "support/EngineFixture.h"
#include "support/RunTool.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

// Each test has one temporary data folder, made before it and removed after it. Two runs within a
// test therefore share a save file, which is how a later start on an existing record is checked.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override { dir = test::MakeTempDir("tolvane-cli"); }
  void TearDown() override { fs::remove_all(dir); }
  // The shared options come first and the test's own after them. A case such as "--frames -1" or
  // an empty "--data-dir" therefore follows an acceptable value of the same option and must still
  // be refused.
  test::ToolResult Run(std::vector<std::string> extra, int frames = 3) {
    std::vector<std::string> args{"--headless", "--frames", std::to_string(frames), "--data-dir", dir};
    args.insert(args.end(), extra.begin(), extra.end());
    return test::RunTool(args);
  }
  // A failed read is not reported here; callers notice it when the text does not parse or compare
  // as expected.
  std::string SaveText() {
    std::string text;
    Storage::ReadAllText(dir + "/.savedata.json", text);
    return text;
  }
  std::string dir;
};

TEST_F(CommandLine, FirstStartWritesANewRecordAndALaterMonthRollsItOver) {
  auto r = Run({"--date", "2024-06-15", "--system-language", "ja"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::string text = SaveText();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 0);
  // rfind with position 0 can match only at the very start, so this is a "starts with" check on
  // the record's first keys.
  EXPECT_EQ(text.rfind(R"({"gameMaxLevel":100,"playerLevel":1,"star":[0,)", 0), 0u);
  auto d = SaveData::FromJson(text);
  ASSERT_TRUE(d);
  // The dates are plain numbers: year * 100 + month gives 202406 here, and year * 10000 + month *
  // 100 + day gives 20240615 below.
  EXPECT_EQ(d->currentDate, 202406);
  EXPECT_EQ(d->loginDate, 20240615);
  EXPECT_EQ(d->language, 1);
  EXPECT_EQ(d->playerName, "Player");
  EXPECT_EQ(d->playerPicture, 9);
  // One more entry than gameMaxLevel, so index 100 is valid.
  EXPECT_EQ(d->star.size(), 101u);
  // Key order is the record's declaration order.
  size_t at = 0;
  for (const char* key : {"gameMaxLevel", "playerLevel", "star", "point", "curretMonthPoint", "lastMonthPoint",
                          "bestMonthPoint", "currentMonth", "currentYear", "currentDate", "loginDate",
                          "bestMonth", "bestYear", "playerName", "playerPicture", "challengeMaxLevel",
                          "challengeStar", "challengeOpen", "music", "se", "language"}) {
    // The search begins where the previous key was found, so a key written too early gives npos
    // although it is in the text. The quotes and the colon keep one key from matching inside a
    // longer one.
    size_t found = text.find(std::string("\"") + key + "\":", at);
    ASSERT_NE(found, std::string::npos) << key;
    at = found;
  }

  // One frame: the record is read in the Opening's first, before a start
  // with every bundle cached can reach the title and its login bonus.
  r = Run({"--date", "2024-08-02"}, 1);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  d = SaveData::FromJson(SaveText());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->currentDate, 202408);
  EXPECT_EQ(d->currentMonth, 8);
  EXPECT_EQ(d->loginDate, 20240615);  // the login bonus, not the record, moves this
}

TEST_F(CommandLine, AGarbageSaveFileIsKeptAsideAndTheRunSucceeds) {
  { std::ofstream(dir + "/.savedata.json") << "garbage \xff\x00 garbage"; }
  auto r = Run({"--date", "2024-06-15", "--log"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  bool kept = false;
  for (auto& e : fs::directory_iterator(dir)) {
    // Only the beginning of the kept file's name is fixed; what follows the prefix is left open.
    kept = kept || e.path().filename().string().rfind(".savedata.json.corrupt-", 0) == 0;
  }
  EXPECT_TRUE(kept);
  EXPECT_NE(r.output.find("unreadable"), std::string::npos);
  // The run must also leave a readable record at the usual path, not just set the bad one aside.
  EXPECT_TRUE(SaveData::FromJson(SaveText()).has_value());
}

TEST_F(CommandLine, AHeadlessStartDownloadsTheContentAndPlaysTheTitleMusicWithoutErrors) {
  auto r = test::RunTool({"--headless", "--until-scene", "Title", "--frames", "120", "--timeout", "60", "--data-dir",
                          dir, "--log"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("All Done!!"), std::string::npos);
  EXPECT_NE(r.output.find("Title audio Name 0.mp3"), std::string::npos);
  // gtest builds the message only when the check fails. Otherwise find would return npos and
  // substr would throw on it.
  EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output.substr(r.output.find("[error]"), 300);
  EXPECT_EQ(r.output.find("[exception]"), std::string::npos);
}

TEST_F(CommandLine, HelpAndBadOptions) {
  auto help = test::RunTool({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* opt : {"--headless", "--frames", "--data-dir", "--date", "--system-language", "--platform",
                          "--seed", "--log", "--config"}) {
    EXPECT_NE(help.output.find(opt), std::string::npos) << opt;
  }
  // The first element spells out its type because the loop deduces the list's element type from
  // it; the bare braces after it then convert to that type. The last case is an option without its
  // value.
  for (std::vector<std::string> bad : {std::vector<std::string>{"--frames", "x"}, {"--date", "2024-13-01"},
                                        {"--system-language", "fr"}, {"--bogus"}, {"--frames"}}) {
    auto r = test::RunTool(bad);
    EXPECT_EQ(r.exitCode, 2) << bad[0];
    EXPECT_NE(r.output.find("tolvane:"), std::string::npos);
  }
}

TEST_F(CommandLine, OptionsTheGameCannotUseEndInOneLineAndExitCode2) {
  std::string notJson = dir + "/not-json.json";
  { std::ofstream(notJson) << "{ content: nope"; }
  // Every case holds an option and a value, as the failure message below reads bad[1]. Among them
  // are a 29 February in a year that is not a leap year, hour 24, a config path that does not
  // exist and one whose content is not JSON.
  for (std::vector<std::string> bad : {std::vector<std::string>{"--frames", "-1"}, {"--date", "2023-02-29"},
                                        {"--date", "2024-06-15T24:00"}, {"--window", "0x0"},
                                        {"--scene", "NoSuchScene"}, {"--until-scene", "NoSuchScene"},
                                        {"--config", dir + "/missing.json"}, {"--config", notJson},
                                        {"--data-dir", ""}, {"--repeat", "0"}, {"--ranks", "ABX"},
                                        {"--ranks", ""}}) {
    auto r = Run(bad);
    EXPECT_EQ(r.exitCode, 2) << bad[0] << " " << bad[1] << ": " << r.output;
    EXPECT_EQ(r.output.rfind("tolvane: ", 0), 0u) << r.output;
    // Together with the prefix check, one newline in the whole output means one message and
    // nothing else, such as a usage text or a log line.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  }
}

TEST_F(CommandLine, UntilSceneAloneEndsOnceTheSceneHasLoadedWithNothingOnStderr) {
  // No audio driver named: headless must still choose no real device, and say nothing.
  test::ToolRun run;
  run.args = {"--headless", "--until-scene", "Title", "--timeout", "60", "--data-dir", dir};
  run.unsetEnv = {"SDL_AUDIODRIVER"};
  auto r = test::RunTool(run);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // The run has no --log, so a single stray line, even from a library, fails the test.
  EXPECT_EQ(r.output, "");
}

// How a start is timed from outside: the line gives the steady clock at the
// first frame drawn after the download, of the title or of --scene's scene.
TEST_F(CommandLine, TimeFirstFramePrintsTheFirstDrawnFrameOfTheSceneAfterTheDownloadAndExits) {
  for (std::string scene : {"Title", "Level1"}) {
    // Run is not used because it would add a --frames limit; here the option itself has to end the
    // run. The second pass starts on the data folder the first one left.
    std::vector<std::string> args{"--headless", "--draw", "--time-first-frame", "--data-dir", dir};
    if (scene != "Title") args.insert(args.end(), {"--scene", scene});
    auto r = test::RunTool(args);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(std::regex_search(r.output, std::regex("first drawn frame of " + scene +
                                                       ": [0-9]+ ns on the steady clock, [0-9.]+ ms after")))
        << r.output;
  }
}

TEST_F(CommandLine, TerminateAndInterruptStopAHeadlessRunCleanly) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    test::ToolRun run;
    run.args = {"--headless", "--data-dir", dir, "--date", "2024-06-15", "--log"};
    run.signalWhen = "All Done!!";  // content in, the title running with no end set
    run.signal = signal;
    auto r = test::RunTool(run);
    // This follows the shell's convention for a process ended by a signal: SIGTERM is 15, giving
    // 143, and SIGINT is 2, giving 130. The message checked next shows that the game itself
    // handled the signal.
    EXPECT_EQ(r.exitCode, 128 + signal) << r.output;
    EXPECT_NE(r.output.find(signal == SIGINT ? "tolvane: stopped by SIGINT" : "tolvane: stopped by SIGTERM"),
              std::string::npos);
    EXPECT_TRUE(SaveData::FromJson(SaveText()).has_value());
    for (auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos);
  }
}

// A first start killed at any moment, from the Opening (which holds the new
// record in memory) through the title's first write to the title running,
// leaves a whole record or none; the next start goes on from it, as a new
// player where there was none.
TEST_F(CommandLine, AFirstStartKilledAtAnyMomentLeavesAWholeRecordOrNoneAndTheNextStartWorks) {
  for (const char* moment : {"New data setOpening", "Gameplay Done!!", "All Done!!", "New data setTitle",
                             "Title audio Name 0.mp3", "/login date"}) {
    SCOPED_TRACE(moment);
    // Without emptying the folder, the record left by the previous moment would make this an
    // ordinary start rather than a first one.
    fs::remove_all(dir);
    fs::create_directories(dir);
    test::ToolRun run;
    run.args = {"--headless", "--data-dir", dir, "--date", "2024-06-15", "--log"};
    run.signalWhen = moment;
    // SIGKILL cannot be caught, so no handler or destructor of the game gets to finish a write.
    // The expected exit code is 128 + 9 = 137.
    run.signal = SIGKILL;
    auto killed = test::RunTool(run);
    ASSERT_EQ(killed.exitCode, 128 + SIGKILL) << killed.output;
    const bool kept = fs::exists(dir + "/.savedata.json");
    if (kept) {
      EXPECT_TRUE(SaveData::FromJson(SaveText()).has_value()) << SaveText();
    }

    auto next = Run({"--date", "2024-06-15", "--log", "--until-scene", "Title"}, 5);
    ASSERT_EQ(next.exitCode, 0) << next.output;
    // Both sides are booleans: the next start must announce a new record exactly when the killed
    // one left none.
    EXPECT_EQ(next.output.find("New data setOpening") != std::string::npos, !kept) << next.output;
    auto record = SaveData::FromJson(SaveText());
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->loginDate, 20240615);
    for (auto& e : fs::directory_iterator(dir)) {
      // This is checked only after the second start, since a write cut short by the kill may leave
      // a temporary file until then.
      EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
    }
  }
}

TEST_F(CommandLine, AFileSizeLimitMakesWritesFailInsteadOfKillingTheGame) {
  test::ToolRun run;
  run.args = {"--headless", "--frames", "3", "--data-dir", dir, "--date", "2024-06-15"};
  // A write past the limit raises SIGXFSZ, whose default action ends the process. The new record's
  // text is longer than 16 characters, and the test asks only that the run ends normally, not that
  // anything was saved.
  run.fileSizeLimit = 16;
  auto r = test::RunTool(run);
  EXPECT_EQ(r.exitCode, 0) << r.output;  // SIGXFSZ would end it as 128 + 25
}

}  // namespace
}  // namespace tv
