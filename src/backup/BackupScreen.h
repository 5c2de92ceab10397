// The backups page's controller: "Back up" writes a backup; a listed backup,
// when picked, is read and checked whole, then what it holds is shown and
// the player asked; "Yes" restores it and starts the title afresh. A file
// that fails the checks is refused with a plain message and nothing changes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backup/Backup.h"
#include "platform/core/Component.h"

namespace tv {

class GameObject;
class PageSlide;
class Text;

class BackupScreen : public Component {
 public:
  BackupScreen();

  static constexpr int kRows = Backup::kKeep;  // backups listed, newest first: all that are kept

  // Set by the scene.
  PageSlide* slide = nullptr;
  std::vector<GameObject*> rows;   // a button per listed backup
  std::vector<Text*> rowTexts;
  Text* emptyText = nullptr;
  Text* status = nullptr;
  Text* folder = nullptr;          // where the backups are, and how many are kept
  GameObject* confirm = nullptr;   // the dialog that asks before a restore
  Text* confirmText = nullptr;

  std::vector<BackupFile> files;
  std::optional<BackupContents> picked;

  void BackupOpen();
  void BackupClose();
  void BackUpNow();
  void RestorePick(int row);
  void RestoreYes();
  void RestoreNo();

 private:
  void FillList();
  void SE();
};

}  // namespace tv
