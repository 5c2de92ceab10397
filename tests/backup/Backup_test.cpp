// Backups: one made on a data folder restores on an empty one to the same
// record, stored settings and history, keeping what it replaces; a damaged
// or foreign file is refused whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "backup/Backup.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Storage.h"
#include "playerdata/SaveManager.h"
#include "support/TitleFixture.h"

namespace tv::test {
namespace {

// The fixed fields have to be plausible, since decoding a backup refuses values out of range.
// Accuracy follows from 10 rounds: 8 correct answers give 80. The times 2.125 and 0.75 are exact
// in binary, so they survive being written as text.
HistoryEntry Play(const char* at, int mode, int corrects) {
  HistoryEntry e;
  e.at = at;
  e.mode = mode;
  e.number = 7;
  e.items = 4;
  e.corrects = corrects;
  e.rounds = 10;
  e.accuracy = corrects * 10;
  e.average = 2.125;
  e.fastest = 0.75;
  e.rank = "B";
  e.points = 160;
  return e;
}

std::string Text(const std::string& path) {
  std::string text;
  Storage::ReadAllText(path, text);
  return text;
}

class BackupTest : public TitleFixture {
 protected:
  void TearDown() override {
    TitleFixture::TearDown();
    std::error_code ec;
    // Only a test that moved folders has a second one to remove. The error_code overload keeps a
    // failed removal from throwing during teardown.
    if (!otherDir.empty()) std::filesystem::remove_all(otherDir, ec);
  }
  // A player with some progress, settings and history; its backup's text.
  std::string MakePlayerAndBackUp() {
    OpenTitle([](SaveData& s) {
      s.playerName = "Ann";
      s.playerLevel = 12;
      s.point = 4321;
      s.star[3] = 2;
    });
    EXPECT_TRUE(History::Append(Play("2024-06-14T20:00:00", 2, 8)));
    EXPECT_TRUE(History::Append(Play("2024-06-15T08:00:00", 0, 10)));
    PlayerPrefs::SetInt("RateUsTimes", 3);
    std::string problem;
    // Current gathers the record, the stored settings and the history; Write returns the new
    // file's path, or an empty one with the reason in problem.
    std::string path = Backup::Write(Backup::Current(*record()), problem);
    EXPECT_FALSE(path.empty()) << problem;
    // The text is returned rather than the path, so a test can place it in another data folder as
    // if it had been carried there.
    return Text(path);
  }
  // A new start of the game on an empty data folder.
  void MoveToEmptyFolder() {
    otherDir = MakeTempDir("tolvane-restore");
    // The path has to change before the settings are reloaded and the title opened, as both read
    // from it. Without the reload, RateUsTimes could still be 3 in memory and the check after the
    // restore would prove nothing.
    Storage::SetPersistentDataPath(otherDir);
    PlayerPrefs::Reload();
    StartRunOn(2024, 6, 15);
    OpenTitle();
  }
  std::string otherDir;
};

TEST_F(BackupTest, ABackupRestoresOnAnEmptyFolderToTheSameData) {
  const std::string backup = MakePlayerAndBackUp();
  // Both texts are taken before the move, after which record() belongs to the new player.
  const std::string recordBefore = record()->save.ToJson();
  const std::string historyBefore = History::Read().ToText();

  MoveToEmptyFolder();
  // The new player must differ from the backed-up one, or the comparisons after the restore would
  // hold without it.
  ASSERT_NE(record()->save.playerName, "Ann");
  // The name differs from those the game gives, so a file is found by its folder and extension
  // alone.
  ASSERT_TRUE(Storage::WriteAllText(Backup::Folder() + "/from-old-phone.tolvane-backup", backup));
  std::vector<BackupFile> files = Backup::List();
  ASSERT_EQ(files.size(), 1u);
  std::string problem;
  std::optional<BackupContents> contents = Backup::Read(files[0].path, problem);
  ASSERT_TRUE(contents) << problem;
  EXPECT_EQ(contents->record.playerName, "Ann");
  EXPECT_EQ(contents->record.playerLevel, 12);
  EXPECT_EQ(contents->record.point, 4321);
  EXPECT_EQ(contents->created, "2024-06-15T09:00:00");

  // Taken just before the restore, to compare with the copy that Restore makes of what it
  // replaces.
  const std::string replaced = record()->save.ToJson();
  ASSERT_TRUE(Backup::Restore(*record(), *contents, problem)) << problem;
  EXPECT_EQ(record()->save.ToJson(), recordBefore);
  // The restored record has to be on disk as well as in memory, or the next start would bring back
  // the replaced one.
  EXPECT_EQ(Text(otherDir + "/.savedata.json"), recordBefore);
  EXPECT_EQ(History::Read().ToText(), historyBefore);
  EXPECT_EQ(PlayerPrefs::GetInt("RateUsTimes"), 3);
  // What was there before is a backup of its own, and restores as such.
  files = Backup::List();
  auto kept = std::find_if(files.begin(), files.end(),
                           [](const BackupFile& f) { return f.name.rfind("before-restore-", 0) == 0; });
  ASSERT_NE(kept, files.end());
  std::optional<BackupContents> before = Backup::Read(kept->path, problem);
  ASSERT_TRUE(before) << problem;
  EXPECT_EQ(before->record.ToJson(), replaced);
  EXPECT_TRUE(before->history.plays.empty());
}

TEST_F(BackupTest, OnlyTheNewestBackupsAreKept) {
  OpenTitle();
  namespace fs = std::filesystem;
  fs::create_directories(Backup::Folder());
  // Older backups, an hour apart, and a file of the player's own beside them.
  const auto now = fs::file_time_type::clock::now();
  for (int i = 0; i < Backup::kKeep + 2; ++i) {
    const std::string path = Backup::Folder() + "/old-" + std::to_string(i) + Backup::kExtension;
    // This content is no valid backup, which shows that listing and pruning do not depend on what
    // the files hold.
    ASSERT_TRUE(Storage::WriteAllText(path, "old"));
    // A higher number means a newer file: old-0 is 100 hours old, old-1 is 99. The times are set
    // by hand because files written in quick succession could not be told apart by age.
    fs::last_write_time(path, now - std::chrono::hours(100 - i));
  }
  ASSERT_TRUE(Storage::WriteAllText(Backup::Folder() + "/notes.txt", "mine"));
  std::string problem;
  // With the new file there are kKeep + 3 backups, so the three oldest, old-0 to old-2, have to
  // go.
  const std::string made = Backup::Write(Backup::Current(*record()), problem);
  ASSERT_FALSE(made.empty()) << problem;
  std::vector<BackupFile> files = Backup::List();
  ASSERT_EQ(files.size(), static_cast<size_t>(Backup::kKeep));
  EXPECT_EQ(files[0].path, made);
  // The newest old ones stay, the oldest went; nothing else is touched.
  EXPECT_EQ(files[1].name, "old-" + std::to_string(Backup::kKeep + 1) + Backup::kExtension);
  EXPECT_FALSE(Storage::Exists(Backup::Folder() + "/old-0" + Backup::kExtension));
  EXPECT_TRUE(Storage::Exists(Backup::Folder() + "/notes.txt"));
  // Prune returns how many files it removed; 0 shows that Write had already pruned to the limit.
  EXPECT_EQ(Backup::Prune(Backup::kKeep), 0);
}

TEST_F(BackupTest, ADamagedOrForeignFileIsRefusedWhole) {
  const std::string good = MakePlayerAndBackUp();
  std::string problem;
  // The untouched text has to decode first, so that each refusal below comes from the change made
  // to it.
  ASSERT_TRUE(Backup::Decode(good, problem)) << problem;
  // The header is the first line; the body starts right after its newline.
  const size_t body = good.find('\n') + 1;
  // Made by hand, with a checksum that matches: values out of range.
  auto sealed = [&](const std::function<void(BackupContents&)>& edit) {
    // Encoding the edited contents again gives them a matching checksum, so only the checks on the
    // values themselves can refuse them.
    std::optional<BackupContents> c = Backup::Decode(good, problem);
    edit(*c);
    return Backup::Encode(*c);
  };
  auto flip = good;
  // One bit changes inside the body while the header stays as it was, so the two no longer agree.
  flip[body + 40] ^= 0x01;
  std::string wrongVersion = good;
  // The replacement has the same length, so the version is the only thing in the file that
  // differs.
  wrongVersion.replace(good.find(" 1 "), 3, " 2 ");
  const std::pair<const char*, std::string> bad[] = {
      {"flipped byte", flip},
      {"truncated", good.substr(0, good.size() * 2 / 3)},
      {"no body", good.substr(0, body)},
      {"wrong version", wrongVersion},
      {"foreign JSON", "{\"playerName\":\"Ann\",\"playerLevel\":12}\n"},
      {"empty", ""},
      {"player level below 1", sealed([](BackupContents& c) { c.record.playerLevel = -5; })},
      {"stars beyond three", sealed([](BackupContents& c) { c.record.star[2] = 9; })},
      {"a play of no mode", sealed([](BackupContents& c) { c.history.plays[0].mode = 9; })},
      {"no date", sealed([](BackupContents& c) { c.created = "soon"; })},
  };
  for (const auto& [what, text] : bad) {
    SCOPED_TRACE(what);
    // Cleared for each case, so the message checked below cannot be left over from an earlier one.
    problem.clear();
    EXPECT_FALSE(Backup::Decode(text, problem));
    EXPECT_FALSE(problem.empty());
  }
}

}  // namespace
}  // namespace tv::test
