// A level scene on the headless engine with the generated content: the ui,
// se and bg bundles on a non-fetching content manager, the built-in
// resources, and helpers that play as a player does (taps and keys).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "content/AssetBundleManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/bundles/ContentBundle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"
#include "play/ButtonManager.h"
#include "play/GameManager.h"
#include "scenes/LevelScene.h"
#include "play/LevelTable.h"
#include "support/EngineFixture.h"
#include "support/HeldBundles.h"

namespace tv::test {

inline std::shared_ptr<AssetBundle> GeneratedBundle(const std::string& name) {
  std::string error;
  auto content = ContentBundle::FromFile(std::string(TOLVANE_BINARY_DIR) + "/content/Android/" + name, &error);
  EXPECT_TRUE(content) << name << ": " << error;
  return content ? std::make_shared<AssetBundle>(std::move(content)) : nullptr;
}

inline LevelConfig Row(int mode, int maxNum, int randomNum, int maxRound = 10) {
  LevelConfig c;
  c.level = 1;
  c.gameMode = mode;
  c.MaxNum = maxNum;
  c.randomNum = randomNum;
  c.MaxRound = maxRound;
  return c;
}

class PlayFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    AudioSystem::Init(AudioSystem::Mode::Headless);
    Resources::SetRoot(std::string(TOLVANE_BINARY_DIR) + "/content/resources");
    GameObject* o = GameObject::Create("Bundles", &engine->persistentRoot());
    o->SetTag("AssetBundle");
    bundles = AddHeldBundles(o);
    bundles->CacheUI = GeneratedBundle("ui");
    bundles->CacheSE = GeneratedBundle("se");
    bundles->SetBackgroundBundles(GeneratedBundle("bg"), GeneratedBundle("challenge"));
  }
  void TearDown() override {
    EngineFixture::TearDown();
    AudioSystem::Shutdown();
  }

  // Builds and loads the level of `row`, then runs the start hooks.
  void Load(const LevelConfig& row) {
    SceneManager::Register("Level" + std::to_string(row.level), row.level, [row](Scene&) { BuildLevelScene(row); });
    LoadScene("Level" + std::to_string(row.level));
    gm = GameObject::FindWithTag("GameController")->GetComponent<GameManager>();
    bm = gm->gameObject()->GetComponent<ButtonManager>();
    Frames(1);
  }

  // Steps frames until `done` holds; fails the test after `limit` frames.
  bool StepUntil(const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1);
    }
    ADD_FAILURE() << "condition not reached in " << limit << " frames";
    return done();
  }

  static Vector2 Centre(const GameObject& o) {
    auto c = Canvas::GetWorldCorners(o);
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  }
  // A tap on the object as it lies on screen now, and the frame it lands in.
  void Tap(const GameObject* o) {
    ASSERT_NE(o, nullptr);
    Vector2 p = Centre(*o);
    Input::InjectClick(p.x, p.y);
    Frames(1);
  }
  void TapNamed(const std::string& name) { Tap(GameObject::Find(name)); }
  void Key(SDL_Keycode key) {
    Input::QueueKeyDown(key);
    Input::QueueKeyUp(key);
    Frames(1);
  }

  static bool Open(const std::string& name) {
    GameObject* o = GameObject::Find(name);
    Button* b = o ? o->GetComponent<Button>() : nullptr;
    return b && b->IsInteractable();
  }

  // From the start panel to the first question phase.
  void StartPlay() {
    StepUntil([] { return GameObject::Find("StartButton") != nullptr; }, 5);
    TapNamed("StartButton");
    StepUntil([this] { return gm->QusstionCountDownOK; }, 400);
  }

  // On to the answer phase, and until the keys have shown up and take taps.
  void ToAnswer() {
    StepUntil([this] { return gm->AnswerCountDownOK; }, 600);
    StepUntil([] { return Open("KeyOK") && GameObject::FindWithTag("numButton")->GetComponent<Animator>()->enabled() == false; }, 60);
  }

  // The answer key of `value`: "Key<n>" on a keypad, "Cell<n>" of the answer grid.
  void Enter(int value) {
    Tap(GameMode::Grid(gm->gameMode) ? gm->AnserButtons[static_cast<size_t>(value)] : GameObject::Find("Key" + std::to_string(value)));
  }
  void EnterQuestion() {
    for (int v : gm->Num) Enter(v);
  }
  void Confirm() { TapNamed("KeyOK"); }

  // Until the next-round button takes taps. It is created during the frame
  // of the judgement and closes itself in its start hook, a frame later.
  void WaitForNextRoundButton() {
    Frames(1);
    StepUntil([] { return Open("NumRoundButton"); }, 60);
  }

  // The next-round button once it takes taps, tapped.
  void NextRound() {
    WaitForNextRoundButton();
    TapNamed("NumRoundButton");
    StepUntil([] { return GameObject::Find("NumRoundButton") == nullptr; }, 30);
  }

  // The name of the sound effect started last ("12.mp3"), or "".
  std::string LastSound() const {
    GameObject* o = GameObject::FindWithTag("SEAudio");
    AudioSource* s = o ? o->GetComponent<AudioSource>() : nullptr;
    auto clips = s ? s->playingClips() : std::vector<std::shared_ptr<AudioClip>>{};
    return clips.empty() ? std::string() : clips.back()->name();
  }

  // Puts a known question in place of the drawn one (during the question or
  // the answer phase).
  static void SetQuestion(GameManager& gm, std::vector<int> items) {
    gm.Num.assign(items.begin(), items.end());
    gm.QuestionNumber.clear();
    gm.qNumber.clear();
    for (int v : items) {
      gm.QuestionNumber += std::to_string(v);
      gm.qNumber.push_back(std::to_string(v));
    }
  }

  // "Parent/Child" names a direct child of the object found by name.
  static std::string TextOf(const std::string& path) {
    size_t slash = path.find('/');
    GameObject* o = GameObject::Find(path.substr(0, slash));
    if (o && slash != std::string::npos) o = o->FindChild(path.substr(slash + 1));
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->text() : std::string("<none>");
  }

  AssetBundleManager* bundles = nullptr;
  GameManager* gm = nullptr;
  ButtonManager* bm = nullptr;
};

}  // namespace tv::test
