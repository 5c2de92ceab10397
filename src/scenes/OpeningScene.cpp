// The "Opening" scene: the start-up screen that downloads the content, with
// its loading animation, progress bar, ask dialog and error panel.
#include "scenes/OpeningScene.h"

#include <memory>

#include "base/Localizer.h"
#include "content/AskIos.h"
#include "content/AssetBundleManager.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Motions.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "playerdata/SaveManager.h"
#include "scenes/Scenes.h"
#include "scenes/TitleScene.h"
#include "widgets/Layout.h"

namespace tv {
namespace {

using namespace layout;

std::shared_ptr<const AnimatorController> SpinnerController() {
  static std::shared_ptr<const AnimatorController> controller = [] {
    auto clip = std::make_shared<AnimationClip>("spin", 1.0f, true);
    clip->AddTrack("", TrackProperty::Rotation).Key(0, 0.0f).Key(1, -360.0f);
    auto c = std::make_shared<AnimatorController>("spinner");
    c->AddState("spin", clip);
    return c;
  }();
  return controller;
}

std::shared_ptr<const AnimatorController> PressController() {
  static std::shared_ptr<const AnimatorController> controller = [] {
    auto idle = std::make_shared<AnimationClip>("idle", 0.1f, false);
    auto press = std::make_shared<AnimationClip>(motions::PressPulse("press"));
    press->AddEndEvent("PressedFinish");
    auto c = std::make_shared<AnimatorController>("ask");
    c->AddBool("Pressed");
    c->AddState("idle", idle);
    c->AddState("press", press);
    c->AddTransition("idle", "press").When("Pressed");
    return c;
  }();
  return controller;
}

// The label of a PushButton follows the game's language.
Button* JaButton(Button* button, std::string japanese, int size = 0) {
  GameObject* label = button->gameObject()->FindChild("Label");
  if (Text* t = label ? label->GetComponent<Text>() : nullptr) Ja(t, std::move(japanese), size);
  return button;
}

// The loading screen and error panel, wired to the manager.
void BuildLoadingScreen(GameObject* managerObject, AssetBundleManager* manager) {
  GameObject* canvas = Canvas("Canvas");
  Image* bg = Picture(canvas, "Background", "texture/ui/opening_bg", {0, 0}, {1080, 1920});
  bg->transform().StretchToParent();

  Label(canvas, "Logo", "Tolvane", 180, kInk, {0, 480}, {960, 240});
  Ja(Label(canvas, "Tagline", "remember it, play it back", 44, kInk, {0, 330}, {960, 80}), "おぼえて、そのままこたえよう");

  // Loading animation: a turning ring with its caption.
  GameObject* loading = Rect(canvas, "LoadingAnime", {0, -120}, {400, 300});
  Image* spinner = Picture(loading, "Spinner", "texture/ui/spinner", {0, 40}, {160, 160});
  spinner->gameObject()->AddComponent<Animator>()->SetController(SpinnerController());
  Ja(Label(loading, "Caption", "Loading...", 44, kInk, {0, -110}, {600, 70}), "よみこみ中...");

  // Progress bar: a track with a fill that grows from the left.
  Image* track = Picture(canvas, "ProgressTrack", "texture/ui/bar_back", {0, -420}, {760, 48});
  track->edged = true;
  Image* fill = Picture(track->gameObject(), "ProgressBar", "texture/ui/bar_fill", {0, 0}, {760, 48});
  fill->SetFillMethod(Image::FillMethod::Horizontal);
  fill->SetFillAmount(0);

  // Ask dialog: shown only by a build whose manager does not start on its own.
  // The panels carry their contents, so that what is on them keeps to them.
  Image* askPanel = Picture(canvas, "AskAnime", "texture/ui/panel", {0, -200}, {880, 720});
  askPanel->edged = true;
  GameObject* ask = askPanel->gameObject();
  Text* askText = Ja(Label(ask, "AskText", "Download the pictures and sounds of the game now?", 44, kInk, {0, 110},
                           {760, 300}),
                     "ゲームの画像と音を\nいまダウンロードしますか?");
  Button* download =
      JaButton(PushButton(ask, "Download", "texture/ui/button", "Download", {0, -220}, {340, 150}), "ダウンロード", 50);
  download->gameObject()->AddComponent<AskIos>();
  download->gameObject()->AddComponent<Animator>()->SetController(PressController());
  download->BindClick(download->gameObject(), "DownloadPressed");
  ask->SetActive(false);

  // Error panel.
  Image* errorPanel = Picture(canvas, "ErrorSet", "texture/ui/panel", {0, -200}, {880, 720});
  errorPanel->edged = true;
  GameObject* errorSet = errorPanel->gameObject();
  Ja(Label(errorSet, "Title", "Download failed", 84, kCoral, {0, 250}, {800, 120}), "ダウンロード失敗");
  // A plain sentence for the player; the technical reason goes small below it.
  Ja(Label(errorSet, "ErrorMessage",
           "The game's pictures and sounds could not be downloaded. Check your connection and try again.", 44, kInk,
           {0, 90}, {760, 200}),
     "ゲームの画像と音をダウンロードできませんでした。通信環境を確かめて、もう一度お試しください。");
  Text* errorText = Label(errorSet, "ErrorText", "", 32, kInk, {0, -70}, {760, 100});
  Button* retry = JaButton(PushButton(errorSet, "Retry", "texture/ui/button", "Retry", {-190, -220}, {340, 150}), "もう一度");
  Button* exit = JaButton(PushButton(errorSet, "Exit", "texture/ui/button_grey", "Exit", {190, -220}, {340, 150}), "おわる");
  errorSet->SetActive(false);

  manager->LoadingAnime = loading;
  manager->AskAnime = ask;
  manager->askText = askText;
  manager->ProgressBar = fill;
  manager->ErrorText = errorText;
  manager->ErrorSet = errorSet;
  retry->BindClick(managerObject, "Retry");
  exit->BindClick(managerObject, "OnCallExit");
}

}  // namespace

void BuildOpeningScene() {
  CreateSettingObject();

  // The manager sits at the root: kept across loads, it must not take the canvas along.
  GameObject* managerObject = GameObject::Create("AssetBundleManager");
  managerObject->SetTag("AssetBundle");
  // Inactive while it is set up: its creation hook starts the fetches, in an
  // order that needs to know what the title shows first.
  managerObject->SetActive(false);
  auto* manager = managerObject->AddComponent<AssetBundleManager>();
  if (AssetBundleManager::sceneAfterDownload == "Title") {
    manager->picturesAhead = [] {
      const GameObject* setting = GameObject::FindWithTag("Setting");
      const SaveManager* save = setting ? setting->GetComponent<SaveManager>() : nullptr;
      return TitlePicturesAhead(save ? save->save.playerLevel : 1);
    };
  }
  managerObject->SetActive(true);
  // The loading screen, its pictures and texts are made only once the start
  // takes longer than a moment: with every bundle on the device, or a fast
  // connection, the title follows first. Making and decoding them would only
  // take the processor from the download.
  manager->buildScreen = [managerObject, manager] { BuildLoadingScreen(managerObject, manager); };
}

}  // namespace tv
