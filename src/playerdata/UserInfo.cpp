/*
 * Fills the info page once, in its start hook, and later redraws only the name and picture when
 * the "UserInfoUpdate" handler runs. The figures come from the SaveManager beside Setting, which
 * is told to load first, so that the month rollover and the language are settled before they are
 * shown. The picture sheet is fetched before that and stays empty without its bundle. Nothing here
 * changes the record directly.
 */
#include "playerdata/UserInfo.h"

#include "base/Localizer.h"
#include "base/MenuText.h"
#include "base/Setting.h"
#include "content/AssetBundleManager.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "playerdata/SaveManager.h"

namespace tv {

// Works from the right, so an inserted comma never shifts the places still to be visited. 1234567
// becomes 1234,567 and then 1,234,567.
std::string PointFigure(std::int64_t points) {
  std::string digits = std::to_string(points);
  // A minus sign is not counted as a digit: -123 gets no comma, and -1234 becomes -1,234.
  size_t first = digits[0] == '-' ? 1 : 0;
  for (size_t at = digits.size(); at > first + 3; at -= 3) digits.insert(at - 3, ",");
  return digits + " P";
}

UserInfo::UserInfo() { RegisterHandler("UserInfoUpdate", &UserInfo::UserInfoUpdate); }

std::string UserInfo::Month(int _month, int language) const {
  static const char* const kEnglish[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
  static const char* const kJapanese[] = {"１", "２", "３", "４", "５", "６", "７", "８", "９", "１０", "１１", "１２"};
  // A record without a best month reads as 0, which gives an empty name instead of an index before
  // the table.
  if (_month < 1 || _month > 12) return "";
  return language == 1 ? kJapanese[_month - 1] : kEnglish[_month - 1];
}

void UserInfo::ShowPicture() {
  if (!ProfileImage || !saveManager) return;
  int index = saveManager->save.playerPicture;
  // A picture outside the sheet leaves the profile picture as it was.
  if (index < 0 || index >= static_cast<int>(Sprite.size())) return;
  if (const auto& picture = Sprite[static_cast<size_t>(index)]) ProfileImage->SetSprite(picture);
}

void UserInfo::Start() {
  if (GameObject* o = GameObject::FindWithTag("AssetBundle")) assetBundleManager = o->GetComponent<AssetBundleManager>();
  GameObject* settingObject = GameObject::FindWithTag("Setting");
  if (settingObject) setting = settingObject->GetComponent<Setting>();
  if (assetBundleManager && assetBundleManager->CacheUI) Sprite = assetBundleManager->CacheUI->LoadAllSprites(ImagePath);
  if (settingObject) saveManager = settingObject->GetComponent<SaveManager>();
  if (!saveManager) {
    Log::Warning("UserInfo: no SaveManager on the object tagged \"Setting\"");
    return;
  }
  // Load may replace the record's contents and copies its language into Setting, so it must run
  // before the values and the language are read below.
  saveManager->Load();
  const SaveData& save = saveManager->save;

  if (TotalPoint) TotalPoint->SetText(PointFigure(save.point));
  if (LastMonthPoint) LastMonthPoint->SetText(PointFigure(save.lastMonthPoint));
  if (CurrentMonthPoint) CurrentMonthPoint->SetText(PointFigure(save.curretMonthPoint));
  if (BestMonthPoint) BestMonthPoint->SetText(PointFigure(save.bestMonthPoint));

  LocalDateTime now = Device::Now();
  int y = now.year, m = now.month;
  // January looks back into the year before: for January 2024 the last month is December 2023.
  int ly = m == 1 ? y - 1 : y, lm = m == 1 ? 12 : m - 1;
  auto year = [](int v) { return std::to_string(v); };

  if (PlayerName) PlayerName->SetText(ShownPlayerName(save.playerName));
  if (setting && setting->language == 1) {
    SetMenuText(PlayerName, ShownPlayerName(save.playerName), true);
    SetMenuText(Level, "レベル " + std::to_string(save.playerLevel), true);
    SetMenuText(LastMonthDate, year(ly) + "年" + Month(lm, 1) + "月", true);
    SetMenuText(CurrentMonthDate, year(y) + "年" + Month(m, 1) + "月", true);
    SetMenuText(BestMonthDate, year(save.bestYear) + "年" + Month(save.bestMonth, 1) + "月", true);
  } else {
    SetMenuText(Level, "LEVEL " + std::to_string(save.playerLevel), false);
    SetMenuText(LastMonthDate, Month(lm, 0) + "'" + year(ly), false);
    SetMenuText(CurrentMonthDate, Month(m, 0) + "'" + year(y), false);
    SetMenuText(BestMonthDate, Month(save.bestMonth, 0) + "'" + year(save.bestYear), false);
  }
  ShowPicture();
}

// Reads the record in memory without a Load, so a name or picture just changed there shows at
// once; points, level and dates stay as Start wrote them.
void UserInfo::UserInfoUpdate() {
  Log::Info("hey look!");
  if (!saveManager) return;
  if (PlayerName) PlayerName->SetText(ShownPlayerName(saveManager->save.playerName));
  ShowPicture();
}

}  // namespace tv
