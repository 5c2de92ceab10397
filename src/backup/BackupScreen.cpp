/*
 * Runs the backups page: button handlers, registered by name, write, list, check and restore
 * backups through Backup. Opening the page or writing a backup relists the folder into `files`,
 * and a row's number indexes that list, so rows and `files` must stay in step. Picking a row reads
 * its file into `picked` and shows the details in the dialog. Nothing is replaced until Yes hands
 * `picked` to Backup::Restore; No discards it. A restore that succeeds loads the title scene, one
 * that fails relists the folder.
 */
#include "backup/BackupScreen.h"

#include <filesystem>

#include "audio/SESystem.h"
#include "base/Localizer.h"

#include "backup/BackupDownload.h"
#include "base/Localizer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"
#include "playerdata/SaveManager.h"
#include "widgets/PageSlide.h"

namespace tv {
namespace {

SaveManager* Record() {
  GameObject* o = GameObject::FindWithTag("Setting");
  return o ? o->GetComponent<SaveManager>() : nullptr;
}

// "2024-06-15T09:30:05" as "2024-06-15 09:30".
std::string ShownDate(const std::string& at) { return at.substr(0, 10) + " " + at.substr(11, 5); }

std::string Grouped(std::int64_t v) {
  std::string digits = std::to_string(v);
  // Works from the right so that the positions still to come hold: 1234567 gets a comma at 4, then
  // at 1, giving 1,234,567.
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), ",");
  return digits;
}

}  // namespace

BackupScreen::BackupScreen() {
  RegisterHandler("BackupOpen", &BackupScreen::BackupOpen);
  RegisterHandler("BackupClose", &BackupScreen::BackupClose);
  RegisterHandler("BackUpNow", &BackupScreen::BackUpNow);
  RegisterHandler("RestorePick", &BackupScreen::RestorePick);
  RegisterHandler("RestoreYes", &BackupScreen::RestoreYes);
  RegisterHandler("RestoreNo", &BackupScreen::RestoreNo);
}

void BackupScreen::SE() {
  GameObject* o = GameObject::FindWithTag("SEAudio");
  if (auto* se = o ? o->GetComponent<SESystem>() : nullptr) se->SEPlay(15);
}

void BackupScreen::BackupOpen() {
  if (!slide || slide->sliding()) return;
  slide->Open();
  if (status) status->SetText("");
  if (confirm) confirm->SetActive(false);
  const std::string kept = std::to_string(Backup::kKeep);
  if (BackupsDownload()) {
    SetWording(folder, "Your browser also downloads each backup.\nThe " + kept + " newest are kept here.",
               "バックアップはブラウザにもダウンロードされます。\nあたらしい" + kept + "こをのこします。");
  } else {
    SetWording(folder, Backup::Folder() + "\nThe " + kept + " newest are kept.",
               Backup::Folder() + "\nあたらしい" + kept + "こをのこします。");
  }
  // Rich text is off so that tag-like characters in the path show as they are.
  if (folder) folder->SetSupportRichText(false);
  FillList();
}

void BackupScreen::BackupClose() {
  // With the dialog up, closing counts as No and leaves the page open; a second close slides it
  // away.
  if (confirm && confirm->activeSelf()) {
    RestoreNo();
    return;
  }
  if (slide) slide->Close();
}

void BackupScreen::FillList() {
  files = Backup::List();
  for (size_t i = 0; i < rows.size(); ++i) {
    // With two files, rows 0 and 1 show and the others are hidden.
    const bool shown = i < files.size();
    if (rows[i]) rows[i]->SetActive(shown);
    if (shown && i < rowTexts.size() && rowTexts[i]) rowTexts[i]->SetText(files[i].name);
  }
  if (emptyText) {
    SetWording(emptyText, "No backups yet", "バックアップはまだありません");
    emptyText->gameObject()->SetActive(files.empty());
  }
}

void BackupScreen::BackUpNow() {
  SE();
  SaveManager* record = Record();
  if (!record) return;
  std::string problem;
  std::string path = Backup::Write(Backup::Current(*record), problem);
  if (path.empty()) {
    Log::Error("Back up failed: " + problem);
    SetWording(status, "The backup could not be written.", "バックアップを書きこめませんでした。");
  } else {
    Log::Info("Backed up to " + path);
    const std::string name = std::filesystem::path(path).filename().string();
    SetWording(status, "Backed up: " + name, "バックアップしました：" + name);
    if (status) status->SetSupportRichText(false);
    OfferDownload(path, name);
  }
  // Relisted after a failure too; a success may also have dropped the oldest file.
  FillList();
}

void BackupScreen::RestorePick(int row) {
  SE();
  if (row < 0 || static_cast<size_t>(row) >= files.size()) return;
  std::string problem;
  // A refused file leaves `picked` empty, so RestoreYes has nothing to restore.
  picked = Backup::Read(files[static_cast<size_t>(row)].path, problem);
  if (!picked) {
    Log::Warning("Backup " + files[static_cast<size_t>(row)].path + " refused: " + problem);
    SetWording(status, "This file is damaged or is no backup of this game. Nothing was changed.",
               "このファイルはこわれているか、このゲームのバックアップではありません。なにも変わっていません。");
    return;
  }
  const SaveData& r = picked->record;
  const std::string name = ShownPlayerName(r.playerName);
  SetWording(confirmText,
             name + "\nLevel " + std::to_string(r.playerLevel) + "   " + Grouped(r.point) + " P\n" +
                 ShownDate(picked->created),
             name + "\nレベル " + std::to_string(r.playerLevel) + "   " + Grouped(r.point) + " P\n" +
                 ShownDate(picked->created));
  // The name comes from the backup, so tag-like characters in it must show as text.
  if (confirmText) confirmText->SetSupportRichText(false);
  if (confirm) confirm->SetActive(true);
}

void BackupScreen::RestoreNo() {
  SE();
  picked.reset();
  if (confirm) confirm->SetActive(false);
}

void BackupScreen::RestoreYes() {
  SE();
  SaveManager* record = Record();
  if (!picked || !record) return;
  std::string problem;
  const bool ok = Backup::Restore(*record, *picked, problem);
  // Cleared only after Restore, which reads the contents by reference.
  picked.reset();
  if (confirm) confirm->SetActive(false);
  if (!ok) {
    SetWording(status, "The backup could not be restored.", "バックアップからもどせませんでした。");
    // Restore backs up the current data before replacing it, so the folder may have changed even
    // on failure.
    FillList();
    return;
  }
  // Every page is built again from the restored data, in its language.
  SceneManager::LoadScene("Title");
}

}  // namespace tv
