// The backups page as a player uses it from the settings: back up, pick a
// damaged file (refused, nothing changes), pick a good one, see what it
// holds, restore; Escape closes the dialog, then the page. Both languages.
#include <gtest/gtest.h>

#include <filesystem>

#include "backup/Backup.h"
#include "platform/core/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"
#include "playerdata/SaveManager.h"
#include "support/ScreenCheck.h"
#include "support/TitleFixture.h"

namespace tv::test {
namespace {

class BackupPage : public TitleFixture, public ::testing::WithParamInterface<bool> {
 protected:
  std::string TextAt(const std::string& path) const {
    GameObject* o = At(path);
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->text() : "<none>";
  }
  std::string Files() const {
    std::string all;
    for (const char* name : {"/.savedata.json", "/prefs.json", "/history.jsonl"}) {
      std::string text;
      Storage::ReadAllText(dataDir + name, text);
      all += std::string(name) + ":" + text + "\n";
    }
    return all;
  }
  void Look(const std::string& name) {
    std::filesystem::create_directories(std::string(TOLVANE_BINARY_DIR) + "/shots/backup");
    Shot("backup/" + name + (GetParam() ? "_ja" : "_en"));
    for (const std::string& fault : LayoutFaults()) ADD_FAILURE() << name << ": " << fault;
  }
};

TEST_P(BackupPage, BackUpRefuseADamagedFileAndRestore) {
  const bool ja = GetParam();
  OpenTitle([ja](SaveData& s) {
    s.language = ja ? 1 : 0;
    s.playerName = "Ann";
    s.playerLevel = 12;
    s.point = 4321;
  });
  Frames(10);
  Tap("MainUI/SettingsButton");
  Tap("GameSetting/BackupsButton");
  ASSERT_TRUE(Shown("Backups"));
  EXPECT_FALSE(Shown("GameSetting"));
  EXPECT_TRUE(Shown("Backups/ListCard/Empty"));
  Look("empty");

  // Where the backups are, so the player can take one away.
  EXPECT_NE(TextAt("Backups/SaveCard/Folder").find(Backup::Folder()), std::string::npos);
  Tap("Backups/SaveCard/BackUpNow", 5);
  ASSERT_TRUE(Shown("Backups/ListCard/Backup0"));
  EXPECT_FALSE(Shown("Backups/ListCard/Backup1"));
  const std::string good = TextAt("Backups/ListCard/Backup0/Name");
  EXPECT_EQ(TextAt("Backups/ListCard/Status"), (ja ? "バックアップしました：" : "Backed up: ") + good);

  // A damaged copy, listed first; picking it changes nothing.
  std::string text;
  ASSERT_TRUE(Storage::ReadAllText(Backup::Folder() + "/" + good, text));
  text[text.size() / 2] ^= 0x20;
  ASSERT_TRUE(Storage::WriteAllText(Backup::Folder() + "/zz-copy.tolvane-backup", text));
  record()->save.playerName = "Bob";
  record()->Save();
  const std::string before = Files();
  // Out and in again: the list is read as the page opens.
  Input::QueueKeyDown(SDLK_ESCAPE);
  Frames(40);
  EXPECT_TRUE(Shown("GameSetting"));
  EXPECT_FALSE(Shown("Backups"));
  Tap("GameSetting/BackupsButton");
  ASSERT_EQ(TextAt("Backups/ListCard/Backup0/Name"), "zz-copy.tolvane-backup");
  Tap("Backups/ListCard/Backup0", 5);
  EXPECT_FALSE(Shown("Backups/Confirm"));
  EXPECT_EQ(TextAt("Backups/ListCard/Status").rfind(ja ? "このファイルはこわれている" : "This file is damaged", 0), 0u);
  EXPECT_EQ(Files(), before);
  Look("refused");

  // The good one: what it holds, then the question; Escape says no.
  ASSERT_EQ(TextAt("Backups/ListCard/Backup1/Name"), good);
  Tap("Backups/ListCard/Backup1", 5);
  ASSERT_TRUE(Shown("Backups/Confirm"));
  EXPECT_EQ(TextAt("Backups/Confirm/Card/Holds"),
            std::string("Ann\n") + (ja ? "レベル 12" : "Level 12") + "   4,321 P\n2024-06-15 09:00");
  Look("confirm");
  Input::QueueKeyDown(SDLK_ESCAPE);
  Frames(2);
  EXPECT_FALSE(Shown("Backups/Confirm"));
  EXPECT_TRUE(Shown("Backups"));
  EXPECT_EQ(record()->save.playerName, "Bob");

  Tap("Backups/ListCard/Backup1", 5);
  Tap("Backups/Confirm/Card/RestoreYes", 5);
  EXPECT_EQ(SceneName(), "Title");
  EXPECT_EQ(record()->save.playerName, "Ann");
  EXPECT_EQ(record()->save.playerLevel, 12);
  EXPECT_FALSE(Shown("Backups"));
}

INSTANTIATE_TEST_SUITE_P(Languages, BackupPage, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Japanese" : "English"; });

}  // namespace
}  // namespace tv::test
