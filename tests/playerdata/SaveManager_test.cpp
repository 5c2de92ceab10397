// The player record: new player, the file format, growth, month rollover,
// challenge opening, and damaged files.
#include "playerdata/SaveManager.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include "base/Setting.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Storage.h"
#include "support/EngineFixture.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

struct Sizes {
  int maxLevel = 5;
  int maxChallenge = 15;
  std::vector<std::int32_t> op = std::vector<std::int32_t>(15, 20);
};

class SaveManagerTest : public test::EngineFixture {
 protected:
  // Builds the scene `scene` with a Setting object of the given sizes, as
  // every scene of the game has one, and returns its SaveManager once the
  // scene has loaded. The title and later scenes write a new player's record
  // at once; the Opening holds it.
  SaveManager* Start(Sizes sizes = {}, const std::string& scene = "Title") {
    SceneManager::Register(scene, scene == "Opening" ? 0 : 1, [sizes](Scene&) {
      GameObject* o = GameObject::Create("Setting");
      o->SetTag("Setting");
      Setting* s = o->AddComponent<Setting>();
      s->maxLevel = sizes.maxLevel;
      s->maxChallenge = sizes.maxChallenge;
      s->OPConditiion = sizes.op;
      o->AddComponent<SaveManager>();
    });
    LoadScene(scene);
    GameObject* o = GameObject::FindWithTag("Setting");
    return o ? o->GetComponent<SaveManager>() : nullptr;
  }
  std::string SavePath() const { return dataDir + "/.savedata.json"; }
  std::string FileText() const {
    std::string text;
    Storage::ReadAllText(SavePath(), text);
    return text;
  }
  std::string Text(const std::string& name) const {
    std::string text;
    Storage::ReadAllText(dataDir + "/" + name, text);
    return text;
  }
  void WriteFile(const std::string& text) {
    std::ofstream(SavePath(), std::ios::binary) << text;
  }
  std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dataDir)) {
      std::string name = e.path().filename().string();
      if (name.rfind(prefix, 0) == 0) out.push_back(name);
    }
    return out;
  }
  // A record in the file as a player of some months would have it.
  void WriteRecord(int currentDate, long long monthPoints, int stars = 5, int challenges = 15,
                   int playerLevel = 1) {
    SaveData d;
    d.gameMaxLevel = stars;
    d.playerLevel = playerLevel;
    d.star.assign(static_cast<size_t>(stars) + 1, 0);
    for (int i = 1; i <= stars; ++i) d.star[static_cast<size_t>(i)] = i % 4;
    d.point = 5000;
    d.curretMonthPoint = monthPoints;
    d.currentYear = currentDate / 100;
    d.currentMonth = currentDate % 100;
    d.currentDate = currentDate;
    d.playerName = "Aiko";
    d.challengeMaxLevel = challenges;
    d.challengeStar.assign(static_cast<size_t>(challenges) + 1, 0);
    d.challengeOpen.assign(static_cast<size_t>(challenges) + 1, 0);
    WriteFile(d.ToJson());
  }
};

constexpr const char* kExample =
    R"({"gameMaxLevel":5,"playerLevel":1,"star":[0,0,0,0,0,0],"point":0,"curretMonthPoint":0,)"
    R"("lastMonthPoint":0,"bestMonthPoint":0,"currentMonth":6,"currentYear":2024,"currentDate":202406,)"
    R"("loginDate":20240615,"bestMonth":6,"bestYear":2024,"playerName":"Player","playerPicture":9,)"
    R"("challengeMaxLevel":15,"challengeStar":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],)"
    R"("challengeOpen":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"music":0,"se":0,"language":1})";

TEST_F(SaveManagerTest, NewPlayerOnAJapaneseDeviceWritesTheExampleFileByteForByte) {
  Device::SetSystemLanguage(SystemLanguage::Japanese);
  SaveManager* m = Start();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(FileText(), kExample);
  EXPECT_TRUE(Logged("this is new!"));
  EXPECT_TRUE(Logged("New data setTitle"));
  EXPECT_TRUE(Logged(SavePath()));
  EXPECT_EQ(m->_nowTime, 202406);
  EXPECT_EQ(m->_today, 20240615);
  EXPECT_EQ(m->setting->language, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("NewGame"), 1);
  // "RateUsTimes" is flushed at once; "NewGame" waits for the title screen's flush.
  PlayerPrefs::Reload();
  EXPECT_TRUE(PlayerPrefs::HasKey("RateUsTimes"));
  EXPECT_EQ(PlayerPrefs::GetInt("RateUsTimes", -1), 0);
  EXPECT_FALSE(PlayerPrefs::HasKey("NewGame"));
}

// The Opening makes a new player's record in memory only, so that the
// download starts without waiting on the disk; the title writes it whole (no
// later Load adds to it), then the stored settings. A run that ends in the
// Opening writes it as it ends; one that ends later leaves what the title
// and play wrote alone.
TEST_F(SaveManagerTest, TheOpeningHoldsANewPlayersRecordUntilTheTitleOrTheRunsEndWritesIt) {
  Device::SetSystemLanguage(SystemLanguage::Japanese);
  SaveManager* opening = Start({}, "Opening");
  ASSERT_NE(opening, nullptr);
  EXPECT_EQ(opening->save.language, 1);
  EXPECT_EQ(opening->setting->language, 1);
  EXPECT_TRUE(Logged("New data setOpening"));
  EXPECT_FALSE(fs::exists(SavePath()));
  EXPECT_FALSE(fs::exists(PlayerPrefs::FilePath()));
  EXPECT_FALSE(PlayerPrefs::HasKey("NewGame"));

  Frames(2);  // the Opening's Setting object is kept across loads, as in the game
  ASSERT_NE(Start(), nullptr);
  EXPECT_EQ(FileText(), kExample);
  EXPECT_EQ(PlayerPrefs::GetInt("NewGame"), 1);
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("RateUsTimes", -1), 0);
  EXPECT_FALSE(PlayerPrefs::HasKey("NewGame"));
  // The kept manager has nothing to write at the end: the file is there.
  struct stat before {};
  ASSERT_EQ(::stat(SavePath().c_str(), &before), 0);
  PlayerPrefs::SetInt("RateUsTimes", 3);  // a result counted since
  ASSERT_TRUE(PlayerPrefs::Save());
  RestartEngine();
  struct stat after {};
  ASSERT_EQ(::stat(SavePath().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("RateUsTimes", -1), 3);

  // A quit during the download.
  TearDown();
  SetUp();
  Device::SetSystemLanguage(SystemLanguage::Japanese);
  Start({}, "Opening");
  EXPECT_FALSE(fs::exists(SavePath()));
  RestartEngine();
  EXPECT_EQ(FileText(), kExample);
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("RateUsTimes", -1), 0);
  EXPECT_FALSE(PlayerPrefs::HasKey("NewGame"));
}

TEST_F(SaveManagerTest, SecondLoadReadsTheFileBackIntoAFreshRecord) {
  SaveManager* m = Start();
  EXPECT_EQ(m->setting->language, 0);
  m->save.point = 77;  // not saved: the file wins on Load
  m->Load();
  EXPECT_EQ(m->save.point, 0);
  EXPECT_EQ(m->save.playerName, "Player");
  EXPECT_EQ(m->save.star.size(), 6u);
  EXPECT_EQ(CountLogged("New data setTitle"), 1);
}

TEST_F(SaveManagerTest, ArraysGrowWithTheConfigurationAndNeverShrink) {
  struct Case {
    int recordLevels, recordChallenges, maxLevel, maxChallenge;
    size_t stars, challengeEntries;
  } cases[] = {
      {5, 15, 8, 15, 9, 16},
      {8, 15, 5, 15, 9, 16},
      {5, 15, 5, 20, 6, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.recordLevels << "->" << c.maxLevel << ", " << c.recordChallenges
                                    << "->" << c.maxChallenge);
    TearDown();
    SetUp();
    WriteRecord(202406, 0, c.recordLevels, c.recordChallenges);
    SaveManager* m = Start({c.maxLevel, c.maxChallenge, std::vector<std::int32_t>(15, 20)});
    auto onDisk = ParseSave(FileText(), {std::max(c.recordLevels, c.maxLevel), std::max(c.recordChallenges, c.maxChallenge),
                                         SaveData::kNameLimit}).record;
    ASSERT_TRUE(onDisk);
    for (const SaveData* d : {&m->save, &*onDisk}) {
      EXPECT_EQ(d->star.size(), c.stars);
      EXPECT_EQ(d->gameMaxLevel, std::max(c.recordLevels, c.maxLevel));
      EXPECT_EQ(d->challengeStar.size(), c.challengeEntries);
      EXPECT_EQ(d->challengeOpen.size(), c.challengeEntries);
      EXPECT_EQ(d->challengeMaxLevel, std::max(c.recordChallenges, c.maxChallenge));
      for (int i = 1; i <= c.recordLevels; ++i) EXPECT_EQ(d->star[static_cast<size_t>(i)], i % 4);
    }
  }
}

TEST_F(SaveManagerTest, MonthRollover) {
  struct Case {
    int recordMonth;
    int nowYear, nowMonth;
    long long lastMonth, currentMonth;
    int currentDate;
  } cases[] = {
      {202405, 2024, 6, 1200, 0, 202406},  // the month just before
      {202405, 2024, 7, 0, 0, 202407},     // a month skipped
      {202412, 2025, 1, 1200, 0, 202501},  // December to January
      {202312, 2025, 1, 0, 0, 202501},     // a whole year skipped
      {202411, 2025, 1, 0, 0, 202501},     // November is not just before January
      {202407, 2024, 6, 0, 1200, 202407},  // the clock went back: nothing changes
      {202406, 2024, 6, 0, 1200, 202406},  // same month: nothing changes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.recordMonth << " started in " << c.nowYear << "-" << c.nowMonth);
    TearDown();
    SetUp();
    SetDate(c.nowYear, c.nowMonth, 3);
    WriteRecord(c.recordMonth, 1200);
    SaveManager* m = Start();
    EXPECT_EQ(m->save.lastMonthPoint, c.lastMonth);
    EXPECT_EQ(m->save.curretMonthPoint, c.currentMonth);
    EXPECT_EQ(m->save.currentDate, c.currentDate);
    EXPECT_EQ(m->save.currentYear * 100 + m->save.currentMonth, c.currentDate);
    auto onDisk = SaveData::FromJson(FileText());
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->currentDate, c.currentDate);
    EXPECT_EQ(onDisk->lastMonthPoint, c.lastMonth);
  }
}

TEST_F(SaveManagerTest, ChallengesOpenByPlayerLevelAndStayOpen) {
  WriteRecord(202406, 0, 5, 15, 20);
  SaveManager* m = Start();
  for (int i = 0; i < 15; ++i) EXPECT_EQ(m->save.challengeOpen[static_cast<size_t>(i)], 1) << i;
  EXPECT_EQ(m->save.challengeOpen[15], 0);

  Sizes staged;
  staged.op = {1, 6, 12, 18};
  TearDown();
  SetUp();
  WriteRecord(202406, 0, 5, 15, 12);
  m = Start(staged);
  EXPECT_EQ(m->save.challengeOpen[1], 1);
  EXPECT_EQ(m->save.challengeOpen[2], 1);
  EXPECT_EQ(m->save.challengeOpen[3], 0);
  EXPECT_EQ(SaveData::FromJson(FileText())->challengeOpen[2], 1);

  // A new player's record is first written with what is open at level 1, so
  // the next Load has nothing to write.
  TearDown();
  SetUp();
  m = Start(staged);
  EXPECT_EQ(SaveData::FromJson(FileText())->challengeOpen[0], 1);
  struct stat before {};
  ASSERT_EQ(::stat(SavePath().c_str(), &before), 0);
  m->Load();
  struct stat after {};
  ASSERT_EQ(::stat(SavePath().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST_F(SaveManagerTest, ReadsKeysInAnyOrderWithMissingAsZeroAndUnknownIgnored) {
  WriteFile(R"({"language":1,"playerName":"Ren","zzz":[1,"two",{"a":[null]}],"point":4321.0,"playerLevel":3,)"
            R"("gameMaxLevel":5,"star":[0,3,1e0,2],"challengeMaxLevel":15,"extra":{"point":"x"},)"
            R"("currentDate":202406,"curretMonthPoint":9000000000})");
  SaveManager* m = Start();
  const SaveData& d = m->save;
  EXPECT_EQ(d.playerName, "Ren");
  EXPECT_EQ(d.language, 1);
  EXPECT_EQ(m->setting->language, 1);
  EXPECT_EQ(d.point, 4321);  // an integral number written with a fraction part
  EXPECT_EQ(d.playerLevel, 3);
  EXPECT_EQ(d.curretMonthPoint, 9000000000LL);
  EXPECT_EQ(d.playerPicture, 0);  // missing
  ASSERT_EQ(d.star.size(), 6u);   // padded to the level count
  EXPECT_EQ(d.star[1], 3);
  EXPECT_EQ(d.star[2], 1);
  EXPECT_EQ(d.star[3], 2);
  EXPECT_EQ(d.challengeOpen.size(), 16u);
  EXPECT_FALSE(Logged("New data setTitle"));
  EXPECT_TRUE(FilesStartingWith(".savedata.json.c").empty());
}

// A record that parses but holds values of the wrong type is damaged: read as
// zeros and written back, it would have replaced the player's progress and,
// at the next save, the last good copy too.
TEST_F(SaveManagerTest, AValueOfTheWrongTypeKeepsTheFileAsideAndTheLastGoodCopyServes) {
  const char* damaged[] = {
      R"("point":"4321")",         R"("playerLevel":3.5)", R"("star":[0,"3"])", R"("star":5)",
      R"("playerName":7)",         R"("star":[[1]])",      R"("point":null)",   R"("se":true)",
      R"("challengeOpen":{"a":1})", R"("gameMaxLevel":[5])",
  };
  for (const char* value : damaged) {
    SCOPED_TRACE(value);
    TearDown();
    SetUp();
    WriteRecord(202406, 300);
    SaveManager* m = Start();
    m->save.point = 6000;
    ASSERT_TRUE(m->Save());  // the record read above becomes the last good copy
    const std::string lastGood = Text(".savedata.json.lastgood");
    // The bad value comes last, after the good one of the same key.
    std::string text = FileText();
    text.insert(text.size() - 1, std::string(",") + value);
    WriteFile(text);
    m->Load();
    EXPECT_EQ(m->save.point, 5000);
    EXPECT_EQ(m->save.playerName, "Aiko");
    auto aside = FilesStartingWith(".savedata.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Text(aside[0]), text);
    EXPECT_EQ(SaveData::FromJson(FileText())->point, 5000);
    // The restore did not touch the last good copy; later saves rotate it from good records only.
    EXPECT_EQ(Text(".savedata.json.lastgood"), lastGood);
    m->save.point = 7000;
    ASSERT_TRUE(m->Save());
    EXPECT_EQ(SaveData::FromJson(Text(".savedata.json.lastgood"))->point, 5000);
  }
}

// Counts and arrays are cut to the game's sizes before anything is allocated,
// and values to their ranges; the original is kept aside.
TEST_F(SaveManagerTest, ValuesBeyondTheirRangesLoadCutAndTheOriginalIsKeptAside) {
  const std::string hugeStars = "[" + [] {
    std::string s = "3";
    for (int i = 0; i < 2'000'000; ++i) s += ",3";
    return s;
  }() + "]";
  struct Case {
    std::string json;
    std::function<void(const SaveData&)> check;
  } cases[] = {
      {R"({"gameMaxLevel":2147483647,"challengeMaxLevel":2147483647,"playerLevel":1})",
       [](const SaveData& d) {
         EXPECT_EQ(d.gameMaxLevel, 100);
         EXPECT_EQ(d.challengeMaxLevel, 15);
         EXPECT_EQ(d.star.size(), 101u);
         EXPECT_EQ(d.challengeOpen.size(), 16u);
       }},
      {R"({"gameMaxLevel":5,"playerLevel":1,"star":)" + hugeStars + "}",
       [](const SaveData& d) {
         EXPECT_EQ(d.star.size(), 101u);
         EXPECT_EQ(d.star[100], 3);
       }},
      {R"({"gameMaxLevel":5,"playerLevel":-5,"star":[0,-100,7,2],"challengeOpen":[5,1,-1]})",
       [](const SaveData& d) {
         EXPECT_EQ(d.playerLevel, 1);
         EXPECT_EQ(d.star[1], 0);
         EXPECT_EQ(d.star[2], 3);
         EXPECT_EQ(d.star[3], 2);
         EXPECT_EQ(d.challengeOpen[0], 1);
         EXPECT_EQ(d.challengeOpen[2], 0);
       }},
      {R"({"playerLevel":1,"point":-1,"bestMonthPoint":92233720368547758070,"curretMonthPoint":1e300,)"
       R"("currentDate":20000000000})",
       [](const SaveData& d) {
         EXPECT_EQ(d.point, 0);
         EXPECT_EQ(d.bestMonthPoint, INT64_MAX);
         EXPECT_EQ(d.curretMonthPoint, INT64_MAX);
         EXPECT_EQ(d.currentDate, INT32_MAX);
       }},
      {R"({"playerLevel":1,"playerName":")" + std::string(10000, 'x') + R"("})",
       [](const SaveData& d) { EXPECT_EQ(d.playerName, std::string(10, 'x')); }},
      {R"({"playerLevel":1,"playerName":"あいうえおかきくけこさしすせそ"})",
       [](const SaveData& d) { EXPECT_EQ(d.playerName, "あいうえおかきくけこ"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json.substr(0, 80));
    TearDown();
    SetUp();
    SetDate(2024, 6, 15);
    WriteFile(c.json);
    SaveManager* m = Start();
    c.check(m->save);
    auto aside = FilesStartingWith(".savedata.json.clamped-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Text(aside[0]), c.json);
    EXPECT_TRUE(FilesStartingWith(".savedata.json.corrupt-").empty());
    auto onDisk = ParseSave(FileText());
    ASSERT_TRUE(onDisk.record);
    EXPECT_FALSE(onDisk.clamped);  // written back within the ranges
    c.check(*onDisk.record);
    EXPECT_FALSE(Logged("New data setTitle"));
  }
}

// Loading used to save once per open challenge and per check; now a Load
// writes once, and only when the bytes would change.
TEST_F(SaveManagerTest, LoadWritesOnceAndOnlyWhenSomethingChanged) {
  WriteRecord(202405, 300, 5, 15, 20);  // last month's record, every challenge due to open
  const std::string original = FileText();
  SaveManager* m = Start();
  for (int i = 0; i < 15; ++i) EXPECT_EQ(m->save.challengeOpen[static_cast<size_t>(i)], 1) << i;
  EXPECT_EQ(m->save.lastMonthPoint, 300);
  // One write: the copy kept before it is the file as it was before the Load.
  EXPECT_EQ(Text(".savedata.json.lastgood"), original);
  const std::string written = FileText();
  EXPECT_EQ(written, m->save.ToJson());

  // Nothing left to change: further Loads and Saves leave the file alone.
  struct stat before {};
  ASSERT_EQ(::stat(SavePath().c_str(), &before), 0);
  for (int i = 0; i < 6; ++i) m->Load();
  EXPECT_TRUE(m->Save());
  struct stat after {};
  ASSERT_EQ(::stat(SavePath().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(FileText(), written);
  EXPECT_EQ(Text(".savedata.json.lastgood"), original);
}

TEST_F(SaveManagerTest, StaleTemporaryFilesOfEndedRunsAreRemovedAtStart) {
  // PID 999999999 is beyond any pid_max; PID 1 is always running.
  for (const char* name : {".savedata.json.tmp-999999999", ".savedata.json.tmp-1", ".savedata.json.tmp-x1",
                           "prefs.json.tmp-999999999"}) {
    WriteFile("{}");
    fs::copy_file(SavePath(), dataDir + "/" + name);
  }
  fs::remove(SavePath());
  Start();
  PlayerPrefs::GetInt("NewGame");
  EXPECT_FALSE(fs::exists(dataDir + "/.savedata.json.tmp-999999999"));
  EXPECT_FALSE(fs::exists(dataDir + "/prefs.json.tmp-999999999"));
  EXPECT_TRUE(fs::exists(dataDir + "/.savedata.json.tmp-1"));
  EXPECT_TRUE(fs::exists(dataDir + "/.savedata.json.tmp-x1"));  // not one of ours
}

TEST_F(SaveManagerTest, AFailedWriteKeepsTheOldFileLogsOnceAndRecovers) {
  WriteRecord(202406, 300);
  const std::string original = FileText();
  SaveManager* m = Start();
  // Block the temporary file's name with a folder, as a full or read-only disk refuses it.
  const std::string blocker = SavePath() + ".tmp-" + std::to_string(::getpid());
  fs::create_directory(blocker);
  for (int i = 0; i < 5; ++i) {
    m->save.point += 10;
    EXPECT_FALSE(m->Save());
  }
  EXPECT_TRUE(m->saveFailing());
  EXPECT_EQ(FileText(), original);
  int failures = 0;
  for (const auto& e : logLines) failures += e.message.rfind("Save failed: ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(failures, 1);
  fs::remove(blocker);
  EXPECT_TRUE(m->Save());
  EXPECT_FALSE(m->saveFailing());
  EXPECT_EQ(SaveData::FromJson(FileText())->point, 5050);
}

// The disk fills exactly as the record is written, at each step in turn: the
// save says it failed, the old record and its last good copy stay whole, the
// failure is logged once however often it is met, and the first save with
// room again keeps everything earned meanwhile.
TEST_F(SaveManagerTest, ADiskFullAtAnyStepOfASaveKeepsTheOldRecordAndTheNextSaveSucceeds) {
  using Step = Storage::WriteStep;
  WriteRecord(202406, 300);
  SaveManager* m = Start();
  ASSERT_NE(m, nullptr);
  m->save.point += 1;
  ASSERT_TRUE(m->Save());  // a record and a last good copy as a player would have them
  for (Step failing : {Step::Create, Step::Write, Step::Sync, Step::Close, Step::Rename}) {
    SCOPED_TRACE(static_cast<int>(failing));
    const std::string original = FileText(), lastGood = Text(".savedata.json.lastgood");
    ASSERT_FALSE(lastGood.empty());
    Storage::SetFaultHook([failing](Step step, const std::string&) { return step == failing ? ENOSPC : 0; });
    const size_t linesBefore = logLines.size();
    for (int i = 0; i < 3; ++i) {
      m->save.point += 10;
      EXPECT_FALSE(m->Save());
    }
    Storage::SetFaultHook({});
    EXPECT_TRUE(m->saveFailing());  // what the title tells the player from
    EXPECT_EQ(FileText(), original);
    // The last good copy is the one before, or (refreshed just ahead of the rename) the record itself.
    const std::string kept = Text(".savedata.json.lastgood");
    EXPECT_TRUE(kept == lastGood || kept == original) << kept;
    EXPECT_TRUE(FilesStartingWith(".savedata.json.tmp-").empty());
    int failures = 0;
    for (size_t i = linesBefore; i < logLines.size(); ++i) {
      failures += logLines[i].message.rfind("Save failed: ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(failures, 1);

    EXPECT_TRUE(m->Save());
    EXPECT_FALSE(m->saveFailing());
    EXPECT_EQ(SaveData::FromJson(FileText())->point, m->save.point);
  }
}

TEST_F(SaveManagerTest, PointsSaturateInsteadOfOverflowing) {
  SaveManager* m = Start();
  m->save.point = INT64_MAX - 50;
  m->save.curretMonthPoint = INT64_MAX - 50;
  m->AddPoints(100);
  EXPECT_EQ(m->save.point, INT64_MAX);
  EXPECT_EQ(m->save.curretMonthPoint, INT64_MAX);
  EXPECT_EQ(m->save.bestMonthPoint, INT64_MAX);
  EXPECT_EQ(SaturatingAdd(INT64_MIN + 1, -5), INT64_MIN);
  EXPECT_EQ(SaturatingAdd(40, 2), 42);
}

TEST_F(SaveManagerTest, AGarbageFileIsKeptAsideAndTheGameGoesOnAsANewPlayer) {
  WriteFile("\x01\x02 this is not json {{{");
  SaveManager* m = Start();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->save.playerName, "Player");
  auto aside = FilesStartingWith(".savedata.json.corrupt-");
  ASSERT_EQ(aside.size(), 1u);
  std::string kept;
  Storage::ReadAllText(dataDir + "/" + aside[0], kept);
  EXPECT_EQ(kept, "\x01\x02 this is not json {{{");
  EXPECT_TRUE(SaveData::FromJson(FileText()).has_value());
}

TEST_F(SaveManagerTest, ADamagedFileIsReplacedByTheLastGoodCopy) {
  WriteRecord(202406, 300);
  SaveManager* m = Start();
  m->save.point = 6000;
  m->Save();  // keeps the record read above as the last good copy
  WriteFile(R"({"gameMaxLevel":5,"playerLev)");  // cut off, as a failing disk might leave it
  m->Load();
  EXPECT_EQ(m->save.playerName, "Aiko");
  EXPECT_EQ(m->save.point, 5000);
  EXPECT_EQ(FilesStartingWith(".savedata.json.corrupt-").size(), 1u);
  EXPECT_EQ(SaveData::FromJson(FileText())->point, 5000);
}

TEST_F(SaveManagerTest, ANameOfAnyTextIsStoredAsValidJson) {
  SaveManager* m = Start();
  // Within the name's limit of ten code points.
  m->save.playerName = "\"<b>\\\n\t名前🌸";
  m->Save();
  m->save.playerName.clear();
  m->Load();
  EXPECT_EQ(m->save.playerName, "\"<b>\\\n\t名前🌸");
  m->save.playerName = std::string("bad\xff\xfe utf8");
  m->Save();
  m->Load();
  EXPECT_EQ(m->save.playerName.substr(0, 3), "bad");
  EXPECT_EQ(FileText().find('\n'), std::string::npos);
}

}  // namespace
}  // namespace tv
