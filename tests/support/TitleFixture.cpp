/*
 * Brings up the title scene for a test without the game's own start-up. SetUp fills the config
 * links, registers the scenes, and leaves two objects behind: the one tagged "Setting", which
 * holds the record, and the one tagged "AssetBundle", which holds the content. OpenTitle then
 * edits and saves the record before it loads "Title", so it has to run before the path helpers
 * find anything there. The accessors look their object up by tag on each call and keep no
 * pointers, because scene loads and StartRunOn replace objects.
 */
#include "support/TitleFixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/ConfigKeys.h"
#include "base/Setting.h"
#include "content/AssetBundleManager.h"
#include "menus/TitleUIManger.h"
#include "platform/anim/Animator.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/bundles/BundleWriter.h"
#include "platform/bundles/ContentBundle.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"
#include "playerdata/SaveManager.h"
#include "scenes/Scenes.h"
#include "support/HeldBundles.h"

namespace tv::test {
namespace {

// Encodes a plain w x h picture through a temporary file. The process id and the width in its name
// keep test programs that run side by side from overwriting each other's file. The fill is opaque
// in either byte order, as its first and last bytes are both FF.
std::vector<std::uint8_t> Png(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, 0xFF9F43FF);
  std::vector<std::uint8_t> out;
  std::string path = std::filesystem::temp_directory_path() / ("tolvane-sheet-" + std::to_string(getpid()) + "-" + std::to_string(w) + ".png");
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  std::ifstream in(path, std::ios::binary);
  out.assign(std::istreambuf_iterator<char>(in), {});
  // The bytes are already in `out`; on POSIX a file may be removed while a stream still has it
  // open.
  std::filesystem::remove(path);
  return out;
}

// A sheet of 8 x 8 sprites with the given names.
std::shared_ptr<AssetBundle> SheetBundle(const std::string& bundle, const std::string& sheet,
                                         const std::vector<std::string>& names) {
  BundleWriter w(bundle);
  std::vector<SpriteRect> rects;
  // The sprites stand in one row, sprite i at x = 8 * i, so three names make a sheet of 24 x 8.
  for (size_t i = 0; i < names.size(); ++i) rects.push_back({names[i], 8 * static_cast<int>(i), 0, 8, 8});
  w.AddSpriteSheet(sheet, Png(8 * static_cast<int>(names.size()), 8), rects);
  std::string error;
  auto content = ContentBundle::FromBytes(w.ToBytes(&error), &error);
  return content ? std::make_shared<AssetBundle>(std::move(content)) : nullptr;
}

// Sprites prefix_0 ... prefix_(count - 1).
std::vector<std::string> Numbered(const std::string& prefix, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(prefix + "_" + std::to_string(i));
  return names;
}

// Opens a bundle from this build's generated content. A missing or unreadable file gives null, not
// a failure, so that SetUp can put a small sheet in its place.
std::shared_ptr<AssetBundle> Generated(const std::string& name) {
  std::string path = std::string(TOLVANE_BINARY_DIR) + "/content/Android/" + name;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return nullptr;
  std::string error;
  auto content = ContentBundle::FromFile(path, &error);
  return content ? std::make_shared<AssetBundle>(std::move(content)) : nullptr;
}

}  // namespace

void TitleFixture::SetUp() {
  EngineFixture::SetUp();
  Config::Set(GameLinks::kStoreAndroid, "https://store.example/android");
  Config::Set(GameLinks::kStoreIos, "https://store.example/ios");
  Config::Set(GameLinks::kSocialJa, "https://social.example/ja");
  Config::Set(GameLinks::kSocialEn, "https://social.example/en");
  Config::Set(GameLinks::kMardleAndroid, "https://store.example/mardle");
  RegisterScenes();
  // Stand-ins for the level and challenge scenes: loading one is what a test sees.
  for (int level = 1; level <= 100; ++level) SceneManager::Register("Level" + std::to_string(level), level, [](Scene&) {});
  for (int n = 1; n <= 15; ++n) SceneManager::Register("Challenge" + std::to_string(n), -1, [](Scene&) {});
  // Each load of "Boot" creates a new Setting object, which StartRunOn relies on.
  SceneManager::Register("Boot", -1, [](Scene&) { CreateSettingObject(); });
  LoadScene("Boot");
  GameObject* bundles = GameObject::Create("Bundles");
  bundles->SetTag("AssetBundle");
  auto* m = AddHeldBundles(bundles);
  // Without this the bundles would go away with "Boot" when OpenTitle loads "Title".
  GameObject::DontDestroyOnLoad(bundles);
  m->CacheUI = Generated("ui");
  if (!m->CacheUI) m->CacheUI = SheetBundle("ui", "parts", {"star_on", "star_off", "cell", "icon_lock"});
  // This one and the two background bundles have no replacement sheet: they stay null when the
  // content was not generated.
  m->CacheSamnail = Generated("sumnail");
  m->SetBackgroundBundles(Generated("bg"), Generated("challenge"));
  m->CacheStageSamnail = Generated("stagge_samnail");
  if (!m->CacheStageSamnail) m->CacheStageSamnail = SheetBundle("stagge_samnail", "stage_samnail", Numbered("stage_samnail", 100));
  m->CacheChallengeSamnail = Generated("challenge_samnail");
  if (!m->CacheChallengeSamnail) {
    m->CacheChallengeSamnail = SheetBundle("challenge_samnail", "challengeButtonSet", Numbered("challengeButtonSet", 15));
  }
  Frames(1);  // Setting's start hook keeps it across loads
  // The new record asks for the introduction; tests that want it ask again.
  PlayerPrefs::SetInt("NewGame", 0);
}

// Null when no object has the tag or the object lacks the component.
SaveManager* TitleFixture::record() const {
  GameObject* o = GameObject::FindWithTag("Setting");
  return o ? o->GetComponent<SaveManager>() : nullptr;
}

Setting* TitleFixture::setting() const {
  GameObject* o = GameObject::FindWithTag("Setting");
  return o ? o->GetComponent<Setting>() : nullptr;
}

// The edit goes into the live record and is saved before the load, so both copies agree when the
// title's hooks run. A failed assertion leaves only this helper, not the calling test.
void TitleFixture::OpenTitle(const std::function<void(SaveData&)>& edit) {
  SaveManager* m = record();
  ASSERT_NE(m, nullptr);
  if (edit) edit(m->save);
  m->Save();
  LoadScene("Title");
  Frames(1);
}

// Walks down from the object tagged "TitleManager", one name per step: "StageSelect/Grid/Stage1"
// takes three. The first name not found ends the walk with null.
GameObject* TitleFixture::At(const std::string& path) const {
  GameObject* o = GameObject::FindWithTag("TitleManager");
  size_t begin = 0;
  // After the last name `begin` is size + 1, which ends the loop.
  while (o && begin <= path.size()) {
    size_t end = path.find('/', begin);
    if (end == std::string::npos) end = path.size();
    o = o->FindChild(path.substr(begin, end - begin));
    begin = end + 1;
  }
  return o;
}

// An object under an inactive parent counts as not shown, and so does a missing one.
bool TitleFixture::Shown(const std::string& path) const {
  GameObject* o = At(path);
  return o && o->activeInHierarchy();
}

void TitleFixture::Tap(const std::string& path, int frames) {
  GameObject* o = At(path);
  ASSERT_NE(o, nullptr) << path;
  // Corners 0 and 2 are opposite, so their midpoint is the centre. The click carries only this
  // position, so whatever covers the object there can receive it instead.
  auto c = Canvas::GetWorldCorners(*o);
  Input::InjectClick((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
  Frames(frames);
}

// Acts out a new run of the game on the given day: the date is set first, then the kept Setting
// object is replaced. The active scene is "Boot" afterwards, so the title has to be opened again.
void TitleFixture::StartRunOn(int year, int month, int day) {
  SetDate(year, month, day);
  if (GameObject* kept = GameObject::FindWithTag("Setting")) GameObject::Destroy(kept);
  // A frame passes here so that the old object is gone before "Boot" makes another with the same
  // tag.
  Frames(1);
  LoadScene("Boot");
  Frames(1);
}

void TitleFixture::Shot(const std::string& name) {
  std::string dir = std::string(TOLVANE_BINARY_DIR) + "/shots";
  // An error here is not reported by itself; it shows as a failed save below.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  EXPECT_TRUE(backend->SaveScreenshot(dir + "/" + name + ".png")) << name;
}

// The tap comes first to give the field the focus, with two frames for it to take effect before
// the text is queued and two more for the text to arrive.
void TitleFixture::Type(const std::string& path, const std::string& utf8) {
  Tap(path, 2);
  Input::QueueText(utf8);
  Frames(2);
}

// The component sits on the same object from which At starts its walk.
TitleUIManger* TitleFixture::ui() const {
  GameObject* o = GameObject::FindWithTag("TitleManager");
  return o ? o->GetComponent<TitleUIManger>() : nullptr;
}

Animator* TitleFixture::animator() const {
  GameObject* o = GameObject::FindWithTag("TitleManager");
  return o ? o->GetComponent<Animator>() : nullptr;
}

std::string TitleFixture::SceneName() const { return SceneManager::GetActiveScene()->name(); }

}  // namespace tv::test
