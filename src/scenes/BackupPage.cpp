// The backups page: a header, a card with "Back up", a card listing the
// backups to restore from, a status line, and the dialog that asks.
#include "scenes/BackupPage.h"

#include <string>

#include "backup/BackupScreen.h"
#include "base/Localizer.h"
#include "menus/TitleKeyboard.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/TitleLayout.h"
#include "widgets/Layout.h"
#include "widgets/SubPage.h"
#include "widgets/PageSlide.h"

namespace tv {
namespace {

using namespace layout;

constexpr Color kDim{0.12f, 0.06f, 0.1f, 0.5f};
constexpr Color kCreamDeep{0xF3 / 255.f, 0xE3 / 255.f, 0xC6 / 255.f, 1};
constexpr Color kTangerine{1.0f, 0x9F / 255.f, 0x43 / 255.f, 1};

}  // namespace

// Builds the widgets and hands the ones that change later to BackupScreen through its fields.
// Labels created with "" have no text until the screen sets one. Button handlers are sent to the
// page object, which carries the screen component.
BackupScreen* BuildBackupPage(GameObject* canvas, GameObject* returnPage, const UiParts& parts, TitleKeyboard* keys) {
  auto* screen = SlidingPage<BackupScreen>(canvas, "Backups", returnPage);
  GameObject* page = screen->gameObject();

  Button* back = PageHeader(page, parts, "BackupBack", "BackupClose", "Backups", "バックアップ");

  Image* saveCard = Part(page, "SaveCard", parts, "panel_dialog", {0, 470}, {984, 420}, kCream);
  GameObject* s = saveCard->gameObject();
  Ja(Label(s, "Text", "Keep your record, settings and history in a file of the game's folder.", 40, kInk, {0, 115},
           {860, 120}),
     "きろく・せってい・りれきを\nファイルにのこします。");
  Ja(ButtonLabel(PageButton(s, "BackUpNow", parts, "button_green", page, "BackUpNow", {0, -25}, {480, 150}, kMint),
                 "Back up", 64),
     "バックアップ");
  // The path is not known here, so the label starts empty and the screen keeps the pointer.
  screen->folder = Label(s, "Folder", "", 32, kInk, {0, -150}, {880, 90});

  Image* listCard = Part(page, "ListCard", parts, "panel_result", {0, -300}, {984, 1000}, kCream);
  GameObject* l = listCard->gameObject();
  Ja(Label(l, "Title", "Restore from a backup", 48, kInk, {0, 420}, {860, 80}), "バックアップからもどす");
  // A fixed set of kRows rows is made once. They are 150 apart and 130 high, leaving gaps of 20:
  // row 0 is centred at 290, row 1 at 140. The index i goes with "RestorePick" to tell the rows
  // apart.
  for (int i = 0; i < BackupScreen::kRows; ++i) {
    Button* row = PageButton(l, "Backup" + std::to_string(i), parts, "panel_info", page, "RestorePick",
                             {0, 290 - static_cast<float>(i) * 150}, {860, 130}, kCreamDeep, i);
    row->gameObject()->GetComponent<Image>()->SetColor(kCreamDeep);
    // rows and rowTexts grow in the same pass, so one index means the same row in both.
    screen->rows.push_back(row->gameObject());
    Text* name = Label(row->gameObject(), "Name", "", 36, kInk, {0, 0}, {800, 110});
    // With rich text off, a name containing something like <b> is shown literally instead of being
    // read as styling.
    name->SetSupportRichText(false);
    screen->rowTexts.push_back(name);
    row->gameObject()->SetActive(false);
  }
  // This label spans 150 to 250 and so overlaps rows 0 and 1; it suits only a list whose rows are
  // hidden.
  screen->emptyText = Label(l, "Empty", "", 44, kInk, {0, 200}, {860, 100});
  screen->status = Label(l, "Status", "", 36, kInk, {0, -430}, {900, 110});

  // The question before a restore, over the whole page.
  Image* shade = Picture(page, "Confirm", "", {0, 0}, {1080, 1920}, kDim);
  // Stretching keeps the dimming over the whole page when the screen's shape differs from 1080 by
  // 1920. The shade is added after both cards so that it is drawn over them.
  shade->transform().StretchToParent();
  GameObject* confirm = shade->gameObject();
  Image* card = Part(confirm, "Card", parts, "panel_dialog", {0, 0}, {900, 760}, kCream);
  GameObject* c = card->gameObject();
  Ja(Label(c, "Title", "Restore this backup?", 64, kInk, {0, 270}, {800, 100}), "このバックアップにもどす?");
  screen->confirmText = Label(c, "Holds", "", 48, kInk, {0, 80}, {800, 240});
  Ja(Label(c, "Note", "What you have now is kept as a backup first.", 36, kInk, {0, -110}, {800, 90}),
     "いまのデータは、さきにバックアップされます。");
  Button* no = PageButton(c, "RestoreNo", parts, "button_blue", page, "RestoreNo", {-190, -260}, {340, 150}, kPeriwinkle);
  Ja(ButtonLabel(no, "No", 64), "いいえ");
  Button* yes = PageButton(c, "RestoreYes", parts, "button_orange", page, "RestoreYes", {190, -260}, {340, 150}, kTangerine);
  Ja(ButtonLabel(yes, "Yes", 64), "はい");
  confirm->SetActive(false);
  screen->confirm = confirm;

  page->SetActive(false);
  // The page is registered together with its back button, so the header must have been built by
  // now.
  keys->AddOnTop(page, back);
  return screen;
}

}  // namespace tv
