/*
 * Builds a practice run or span test out of the ordinary level scene. Both registered scenes use
 * one builder, which reads the current Drill for the level and the kind, so a session must be set
 * up before either scene is loaded. DrillPlay joins the game manager's object, while DrillResult
 * sits on its resultUI, holds the end card's labels and receives its button presses. A span test
 * also gets an extra line in the pause dialog.
 */
#include "scenes/DrillScene.h"

#include <memory>

#include "base/Localizer.h"
#include "drill/Drill.h"
#include "drill/DrillPlay.h"
#include "drill/DrillResult.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Motions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "play/GameManager.h"
#include "play/PauseMenu.h"
#include "scenes/LevelScene.h"
#include "scenes/TitleLayout.h"
#include "widgets/Layout.h"

namespace tv {
namespace {

using namespace layout;

constexpr Color kVeil{0.2f, 0.1f, 0.05f, 0.45f};
constexpr Color kDigitOutline{0.32f, 0.13f, 0.0f, 0.55f};

// The controller is made on the first call and shared by later scenes. Its clip is made for
// "Card", so EndPanel must keep that name for the card under the animated panel.
std::shared_ptr<const AnimatorController> CardController() {
  static std::shared_ptr<const AnimatorController> shared = [] {
    auto c = std::make_shared<AnimatorController>("DrillCard");
    c->AddState("Appear", std::make_shared<const AnimationClip>(motions::Appear("appear", "Card")));
    return std::shared_ptr<const AnimatorController>(c);
  }();
  return shared;
}

Button* CardButton(GameObject* card, const std::string& name, const char* sprite, const char* english,
                   const char* japanese, Vector2 at, GameObject* receiver, const char* handler) {
  Image* image = Picture(card, name, "", at, {380, 160});
  image->SetSprite(Part(sprite));
  Button* button = PulseButton(image->gameObject());
  button->BindClick(receiver, handler);
  Text* label = Ja(Label(image->gameObject(), "Label", english, 64, Color::White(), {0, 6}, {380, 160}), japanese);
  label->SetOutline(kDigitOutline, 5);
  return button;
}

// The end panel, hidden until the session has something to show.
void EndPanel(GameObject* resultUI, bool practice) {
  // Hidden before the scene's creation hooks run: the panel's own hooks wait
  // for the round controller to show it after the last round.
  resultUI->SetActive(false);
  auto* end = resultUI->AddComponent<DrillResult>();
  GameObject* panel = Stretch(resultUI, "DrillEnd");
  // Hidden separately from resultUI, so showing resultUI does not bring up the card by itself;
  // DrillResult holds the pointer to do that.
  panel->SetActive(false);
  end->panel = panel;
  Image* veil = Deco(panel, "Veil", nullptr, {0, 0}, {1080, 1920}, kVeil);
  veil->transform().StretchToParent();
  veil->raycastTarget = true;  // nothing under the card takes a tap
  Image* card = Deco(panel, "Card", Part("panel_dialog"), {0, 60}, {940, 1180});
  GameObject* c = card->gameObject();
  end->title = Label(c, "Title", "", 64, kInk, {0, 470}, {860, 110});
  end->figure = Label(c, "Figure", "", 180, kInk, {0, 260}, {860, 230});
  end->detail = Label(c, "Detail", "", 44, kInk, {0, 40}, {860, 150});
  end->note = Label(c, "Note", "", 32, kInk, {0, -120}, {840, 110});
  // The prefix changes only the object names, such as "SpanAgain"; the handlers are "Again" and
  // "Done" for both kinds.
  const char* prefix = practice ? "Practice" : "Span";
  CardButton(c, std::string(prefix) + "Again", "button_green", "Again", "もういちど",
             {-210, -400}, resultUI, "Again");
  CardButton(c, std::string(prefix) + "Done", "button_blue", "Done", "おわる", {210, -400}, resultUI, "Done");
  panel->AddComponent<Animator>(CardController());
}

// A span test's pause dialog grows a line under its buttons that says what
// leaving keeps.
Text* LeaveNote(GameManager* gm) {
  // Returns null when the pause menu, its dialog or the dialog's "Card" is missing, and leaveNote
  // is then null.
  auto* pause = gm->gameObject()->GetComponent<PauseMenu>();
  GameObject* card = pause && pause->dialog ? pause->dialog->FindChild("Card") : nullptr;
  if (!card) return nullptr;
  card->transform().SetSize(760, 940);
  card->transform().SetAnchoredPosition({0, -30});
  // Moves the existing content up by 70 to free the card's lower end. The note is created after
  // this loop so that it is not moved too: it spans -280 to -410, above the card's bottom edge at
  // -470.
  for (const auto& child : card->children()) {
    const Vector2 at = child->transform().anchoredPosition();
    child->transform().SetAnchoredPosition({at.x, at.y + 70});
  }
  return Label(card, "LeaveNote", "", 32, kInk, {0, -345}, {660, 130});
}

}  // namespace

void BuildDrillScene() {
  const Drill& drill = Drill::Current();
  // The level's own result panel is left out, yet its resultUI object is still used below as the
  // root of the end panel.
  GameManager* gm = BuildLevelScene(drill.Level(), {.resultPanel = false, .advert = false});
  auto* play = gm->gameObject()->AddComponent<DrillPlay>();
  if (drill.kind == Drill::Kind::Span) play->leaveNote = LeaveNote(gm);
  EndPanel(gm->resultUI, drill.kind == Drill::Kind::Practice);
}

void RegisterDrillScenes() {
  // The scene name does not affect what is built; the kind in Drill::Current() decides.
  SceneManager::Register(Drill::kPracticeScene, -1, [](Scene&) { BuildDrillScene(); });
  SceneManager::Register(Drill::kSpanScene, -1, [](Scene&) { BuildDrillScene(); });
}

}  // namespace tv
