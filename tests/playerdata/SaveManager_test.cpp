// The player record: new player, the file format, growth, month rollover,
// challenge opening, and damaged files.
#include "playerdata/SaveManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "menus/Setting.h"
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
  // Builds the "Opening" scene with a Setting object of the given sizes and
  // returns its SaveManager once the scene has loaded.
  SaveManager* Start(Sizes sizes = {}) {
    SceneManager::Register("Opening", 0, [sizes](Scene&) {
      GameObject* o = GameObject::Create("Setting");
      o->SetTag("Setting");
      Setting* s = o->AddComponent<Setting>();
      s->maxLevel = sizes.maxLevel;
      s->maxChallenge = sizes.maxChallenge;
      s->OPConditiion = sizes.op;
      o->AddComponent<SaveManager>();
    });
    LoadScene("Opening");
    GameObject* o = GameObject::FindWithTag("Setting");
    return o ? o->GetComponent<SaveManager>() : nullptr;
  }
  std::string SavePath() const { return dataDir + "/.savedata.json"; }
  std::string FileText() const {
    std::string text;
    Storage::ReadAllText(SavePath(), text);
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
  EXPECT_TRUE(Logged("New data setOpening"));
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

TEST_F(SaveManagerTest, SecondLoadReadsTheFileBackIntoAFreshRecord) {
  SaveManager* m = Start();
  EXPECT_EQ(m->setting->language, 0);
  m->save.point = 77;  // not saved: the file wins on Load
  m->Load();
  EXPECT_EQ(m->save.point, 0);
  EXPECT_EQ(m->save.playerName, "Player");
  EXPECT_EQ(m->save.star.size(), 6u);
  EXPECT_EQ(CountLogged("New data setOpening"), 1);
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
    auto onDisk = SaveData::FromJson(FileText());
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
}

TEST_F(SaveManagerTest, ReadsKeysInAnyOrderWithMissingAsZeroAndUnknownIgnored) {
  WriteFile(R"({"language":1,"playerName":"Ren","zzz":[1,2],"point":"lots","playerLevel":3.5,)"
            R"("gameMaxLevel":5,"star":[0,3,"x",2],"challengeMaxLevel":15,"extra":{"a":1},)"
            R"("currentDate":202406,"curretMonthPoint":9000000000})");
  SaveManager* m = Start();
  const SaveData& d = m->save;
  EXPECT_EQ(d.playerName, "Ren");
  EXPECT_EQ(d.language, 1);
  EXPECT_EQ(m->setting->language, 1);
  EXPECT_EQ(d.point, 0);        // wrong type
  EXPECT_EQ(d.playerLevel, 0);  // not an integer
  EXPECT_EQ(d.curretMonthPoint, 9000000000LL);
  EXPECT_EQ(d.playerPicture, 0);  // missing
  ASSERT_EQ(d.star.size(), 6u);   // padded to the level count
  EXPECT_EQ(d.star[1], 3);
  EXPECT_EQ(d.star[2], 0);
  EXPECT_EQ(d.star[3], 2);
  EXPECT_EQ(d.challengeOpen.size(), 16u);
  EXPECT_FALSE(Logged("New data setOpening"));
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
  m->save.playerName = "\"<color=red>x</color>\\\n名前";
  m->Save();
  m->save.playerName.clear();
  m->Load();
  EXPECT_EQ(m->save.playerName, "\"<color=red>x</color>\\\n名前");
  m->save.playerName = std::string("bad\xff\xfe utf8");
  m->Save();
  m->Load();
  EXPECT_EQ(m->save.playerName.substr(0, 3), "bad");
  EXPECT_EQ(FileText().find('\n'), std::string::npos);
}

}  // namespace
}  // namespace tv
