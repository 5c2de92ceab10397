// The backups page of the title: built beside the settings page, which opens it.
#pragma once

namespace tv {

class BackupScreen;
class GameObject;
class TitleKeyboard;

namespace layout {
class UiParts;
}

// Builds the page on `canvas`, hidden; it slides in over `returnPage` when
// its screen gets "BackupOpen", and Escape closes the dialog, then the page.
BackupScreen* BuildBackupPage(GameObject* canvas, GameObject* returnPage, const layout::UiParts& parts,
                              TitleKeyboard* keys);

}  // namespace tv
