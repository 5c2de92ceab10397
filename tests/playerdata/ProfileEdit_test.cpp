// The profile editor: a picture chosen then discarded by the back control or
// kept by confirming, and names stored as typed (empty, Japanese, markup).
#include "playerdata/ProfileEdit.h"

#include "platform/core/GameObject.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "playerdata/SaveManager.h"
#include "playerdata/UserInfo.h"
#include "support/TitleFixture.h"

namespace tv {
namespace {

class ProfileEditTest : public test::TitleFixture {
 protected:
  void OpenEditor() {
    OpenTitle();
    Frames(5);
    Tap("MainUI/PlayerButton");
    Tap("UserInfo/Card/Edit");
    ASSERT_TRUE(Shown("UserInfo/Editor"));
  }
  ProfileEdit* Editor() { return At("UserInfo/Editor/Card")->GetComponent<ProfileEdit>(); }
  UserInfo* Info() { return At("UserInfo")->GetComponent<UserInfo>(); }
  // The record as the file holds it.
  SaveData OnDisk() {
    std::string text;
    EXPECT_TRUE(Storage::ReadAllText(record()->filePath, text));
    auto s = SaveData::FromJson(text);
    EXPECT_TRUE(s.has_value()) << text;
    return s.value_or(SaveData{});
  }
};

TEST_F(ProfileEditTest, APictureChosenIsDiscardedByBackAndKeptByConfirming) {
  OpenEditor();
  EXPECT_EQ(Editor()->PictureNum, 9);
  Tap("UserInfo/Editor/Card/Pictures/Picture3");
  EXPECT_EQ(Editor()->PictureNum, 3);
  EXPECT_EQ(Editor()->PlayerImage->sprite()->name(), "playerPictures_3");
  Shot("profile_editor_en");
  Tap("UserInfo/Editor/Card/Back");
  EXPECT_FALSE(Shown("UserInfo/Editor"));
  EXPECT_EQ(record()->save.playerPicture, 9);
  EXPECT_EQ(OnDisk().playerPicture, 9);

  // Opening again shows the stored picture; confirming keeps the new one.
  Tap("UserInfo/Card/Edit");
  EXPECT_EQ(Editor()->PictureNum, 9);
  Tap("UserInfo/Editor/Card/Pictures/Picture3");
  Tap("UserInfo/Editor/Card/Done");
  EXPECT_FALSE(Shown("UserInfo/Editor"));
  EXPECT_EQ(OnDisk().playerPicture, 3);
  EXPECT_EQ(Info()->ProfileImage->sprite()->name(), "playerPictures_3");
  EXPECT_TRUE(Logged("hey look!"));
}

TEST_F(ProfileEditTest, NamesAreStoredAsTypedAndSavedAsValidJson) {
  OpenEditor();
  InputField* field = Editor()->inputField;
  EXPECT_EQ(field->text(), "");  // the default name is the placeholder
  // An emptied entry stores the empty name (after a typed one: over the
  // default placeholder nothing typed keeps the default).
  for (const std::string& name : {std::string("やまだ"), std::string(), std::string("<b>\"A\"</b>")}) {
    field->SetText("");
    if (!name.empty()) Type("UserInfo/Editor/Card/NameInput", name);
    Tap("UserInfo/Editor/Card/Done");
    EXPECT_EQ(OnDisk().playerName, name);
    EXPECT_EQ(Info()->PlayerName->text(), name);
    Tap("UserInfo/Card/Edit");
  }
  // The entry's own limit cuts what is typed.
  field->SetText("");
  Type("UserInfo/Editor/Card/NameInput", "あいうえおかきくけこさしすせそ");
  EXPECT_EQ(Utf8Length(field->text()), field->characterLimit());
}

// Whatever is typed or pasted is stored and shown as text within the field's
// limit: control characters dropped, marks and emoji kept, a long paste cut.
TEST_F(ProfileEditTest, AnyTextTypedIsStoredAndShownWithinTheLimit) {
  OpenEditor();
  InputField* field = Editor()->inputField;
  struct Case {
    std::string typed, stored;
  } cases[] = {
      {"A\tB\nC\r\x01\x7f\xc2\x85" "D", "ABCD"},
      {"\u200f\u05e9\u05dc\u05d5\u05dd\u202e!", "\u200f\u05e9\u05dc\u05d5\u05dd\u202e!"},
      {"👩‍👩‍👧🌸", "👩‍👩‍👧🌸"},
      {std::string(10000, 'x'), std::string(static_cast<size_t>(field->characterLimit()), 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    field->SetText("");
    Type("UserInfo/Editor/Card/NameInput", c.typed);
    Tap("UserInfo/Editor/Card/Done");
    EXPECT_EQ(OnDisk().playerName, c.stored);
    EXPECT_EQ(Info()->PlayerName->text(), c.stored);
    EXPECT_LE(Utf8Length(OnDisk().playerName), field->characterLimit());
    Tap("UserInfo/Card/Edit");
  }
  Tap("UserInfo/Editor/Card/Back");
  Shot("profile_name_marks");
}

}  // namespace
}  // namespace tv
