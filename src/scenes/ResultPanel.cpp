// The result panel: a soft veil with the cream card, the rank letter slamming
// in with its glow, stars popping one by one, the figures and the follow-up
// buttons, and the black-out. Clip events call the handlers of src/results.
#include "scenes/ResultPanel.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "base/Localizer.h"
#include "base/StringExtension.h"
#include "content/AssetBundleManager.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Motions.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "play/GameManager.h"
#include "results/BonusGet.h"
#include "results/PlayerLevelText.h"
#include "results/PointGet.h"
#include "results/Result.h"
#include "results/ResultButtons.h"
#include "results/ResultPoints.h"
#include "results/destroy.h"
#include "results/resultAnime.h"
#include "widgets/Layout.h"

namespace tv {

using namespace layout;

namespace {

using ControllerPtr = std::shared_ptr<const AnimatorController>;

// ---- Layout (panel units, origin at the centre) ----
constexpr float kCardY = 90;  // the card: 800 .. -620, round the buttons at -500, above rate-us at -700
constexpr float kTitleY = 690;
constexpr float kRankY = 440;
constexpr float kStarY = 180;
constexpr float kPlayerLevelY = 62;  // one line between the stars and the rows
// One height for each figure row, 90 apart; StatRow indexes this array directly, so a fourth row
// needs a fourth value.
constexpr float kRowY[3] = {-25, -115, -205};
constexpr float kTotalY = -330;
// Shared by the veil's colour and the end of its fade in RankClip, so the two agree.
constexpr float kVeilAlpha = 0.45f;
constexpr Color kVeil{0.2f, 0.1f, 0.05f, kVeilAlpha};
constexpr Color kLabelInk{0x9A / 255.f, 0x7A / 255.f, 0x60 / 255.f, 1};
constexpr Color kSoftOutline{0, 0, 0, 0.35f};
constexpr const char* kRateUsPath = "prefabs/RateUsButton";
// Used both for the sparkles EffectSTemplate creates and for the tracks EffectSController writes,
// so each track finds its object.
constexpr int kSparkles = 10;

std::shared_ptr<const AnimationClip> Clip(AnimationClip clip) {
  return std::make_shared<const AnimationClip>(std::move(clip));
}

// Holds the part at zero until `at`, then raises it to full over `length`. With `at` 0.12 and the
// default length it stays hidden until 0.12 s and is fully shown at 0.32 s. Without the key at
// time 0 nothing would state the value during the wait.
void FadeIn(AnimationClip& clip, const std::string& path, float at, float length = 0.2f) {
  clip.AddTrack(path, TrackProperty::Alpha).Key(0, 0.0f).Key(at, 0.0f, Ease::OutQuad).Key(at + length, 1.0f);
}

// ---- Panel animation: the rank reveal by "result", then the black-out ----

std::string StarPath(int i) { return "Star" + std::to_string(i) + "/On"; }

// The reveal: card, texts, the letter slamming in with its glow, one star
// after another, and the points figure once the last star has landed.
AnimationClip RankClip(const char* name, int stars, bool rankS) {
  // The stars start at 0.95, 1.17 and 1.39 s, after the letter has landed at 0.72 s.
  const float starsFrom = 0.95f, starStep = 0.22f;
  // Three stars give 0.95 + 0.66 + 0.25 = 1.86 s, while the last star finishes its pop at 1.64 s.
  // No stars counts as one, giving 1.42 s, so the glow, which ends at 1.25 s, is not cut off.
  const float end = starsFrom + starStep * static_cast<float>(stars > 0 ? stars : 1) + 0.25f;
  AnimationClip clip(name, end);
  clip.AddTrack("BlurTexure", TrackProperty::Alpha).Key(0, 0.0f, Ease::OutQuad).Key(0.3f, kVeilAlpha);
  clip.AddTrack("BlurTexure/Card", TrackProperty::LocalScale).Key(0, 0.6f, Ease::OutBack).Key(0.3f, 1.0f);
  FadeIn(clip, "BlurTexure/Card", 0, 0.25f);
  FadeIn(clip, "LevelText", 0.12f);
  FadeIn(clip, "PlayerLevel", 0.12f);
  const char* rows[3][2] = {{"CorrectCountText", "CorrectValue"},
                            {"accuracyrateText", "AccuracyValue"},
                            {"averageReactionTimeText", "ReactionValue"}};
  for (int i = 0; i < 3; ++i) {
    // A caption and its value share one start time, and the rows follow each other at 0.25, 0.33
    // and 0.41 s.
    for (const char* path : rows[i]) FadeIn(clip, path, 0.25f + 0.08f * static_cast<float>(i));
  }
  FadeIn(clip, "PointText", 0.5f);
  FadeIn(clip, "TotalCaption", 0.5f);
  // All three empty stars appear whatever the rank; only the "On" children below depend on the
  // number earned.
  for (int i = 0; i < 3; ++i) FadeIn(clip, "Star" + std::to_string(i), 0.35f);
  // The letter lands at 0.72 s with a little bounce.
  clip.AddTrack("RankImage", TrackProperty::LocalScale).Key(0, 2.4f).Key(0.42f, 2.4f, Ease::OutBack).Key(0.72f, 1.0f);
  FadeIn(clip, "RankImage", 0.42f, 0.15f);
  // The glow stays dark until the letter lands, flares to 0.9 within 0.06 s, then fades out while
  // growing to 1.35 times its size.
  clip.AddTrack("RankImageAdd", TrackProperty::Alpha).Key(0, 0.0f).Key(0.72f, 0.0f).Key(0.78f, 0.9f, Ease::OutQuad).Key(1.25f, 0.0f);
  clip.AddTrack("RankImageAdd", TrackProperty::LocalScale).Key(0, 1.0f).Key(0.72f, 1.0f, Ease::OutQuad).Key(1.25f, 1.35f);
  clip.AddEvent(0.0f, "SE", 2);
  clip.AddEvent(0.72f, "SE", 14);
  if (rankS) clip.AddEvent(0.72f, "EffectSInstantiate");
  for (int i = 0; i < stars; ++i) {
    const float at = starsFrom + starStep * static_cast<float>(i);
    // BuildResultPanel leaves each "On" star inactive, so this track has to switch it on. Stars
    // that were not earned get no track and stay off.
    clip.AddTrack(StarPath(i), TrackProperty::Active).Key(0, 0.0f).Key(at, 1.0f);
    clip.AddTrack(StarPath(i), TrackProperty::LocalScale).Key(0, 0.0f).Key(at, 0.0f, Ease::OutBack).Key(at + 0.25f, 1.0f);
    clip.AddEvent(at, "SE", 8);
  }
  // Tied to the end of the clip rather than a fixed time, so the points wait longer when there are
  // more stars.
  clip.AddEndEvent("PointEffectInstantiate");
  clip.AddEndEvent("animeFinish");
  return clip;
}

// Builds the panel's state machine once and shares it between panels. Setting "result" leaves Idle
// for the matching rank state, which moves on to Shown when its clip is over. "black_out" leads to
// the closing fade from Idle, from a rank state or from Shown, so the fade can also cut a reveal
// short.
ControllerPtr PanelController() {
  static ControllerPtr shared = [] {
    auto c = std::make_shared<AnimatorController>("Result");
    // -1 until the panel has scored: nothing plays before the rank is known.
    c->AddInteger("result", -1);
    c->AddBool("black_out");
    AnimationClip black("black_out", motions::kFadeToBlackSeconds);
    // The black picture is built inactive, so it has to be switched on before its fade can be
    // seen.
    black.AddTrack("BlackOut", TrackProperty::Active).Key(0, 1.0f);
    black.AddTrack("BlackOut", TrackProperty::Alpha).Key(0, 0.0f, Ease::InOutQuad).Key(motions::kFadeToBlackSeconds, 1.0f);
    black.AddEndEvent("BlackOutFinish");
    c->AddState("Idle", nullptr);
    const struct {
      const char* state;
      // The value is what "result" must equal; value 3 also turns on the extra event for the S
      // effect.
      int value, stars;
    } ranks[] = {{"RankS", 3, 3}, {"RankA", 2, 2}, {"RankB", 1, 1}, {"RankLow", 0, 0}};
    for (const auto& r : ranks) c->AddState(r.state, Clip(RankClip(r.state, r.stars, r.value == 3)));
    c->AddState("Shown", nullptr);
    c->AddState("BlackOut", Clip(std::move(black)));
    for (const auto& r : ranks) {
      c->AddTransition("Idle", r.state).Equals("result", r.value);
      c->AddTransition(r.state, "BlackOut").When("black_out");
      // These states have no loop back to Idle, so a reveal plays once for each panel.
      c->AddTransition(r.state, "Shown").ExitTime(1);
    }
    c->AddTransition("Idle", "BlackOut").When("black_out");
    c->AddTransition("Shown", "BlackOut").When("black_out");
    return ControllerPtr(c);
  }();
  return shared;
}

// ---- Buttons ----

ControllerPtr MakeButtonController(bool withLabel) {
  // The button pops in, rests in Idle, and plays its pulse when "Pressed" is set, even if it is
  // still appearing. Nothing leads out of the Pressed state, so a button animates one press only.
  auto c = std::make_shared<AnimatorController>("ResultButton");
  c->AddBool("Pressed");
  AnimationClip appear = motions::Appear("appear");
  // The track names a child called "Label", which MakeButton creates only when there is text.
  if (withLabel) {
    appear.AddTrack("Label", TrackProperty::Alpha).Key(0, 0.0f, Ease::OutQuad).Key(motions::kAppearSeconds, 1.0f);
  }
  AnimationClip pressed = motions::PressPulse("Pressed");
  pressed.AddEvent(0, "SE", 15);
  c->AddState("Appear", Clip(std::move(appear)));
  c->AddState("Idle", nullptr);
  c->AddState("Pressed", Clip(std::move(pressed)));
  c->AddTransition("Appear", "Pressed").When("Pressed");
  c->AddTransition("Appear", "Idle").ExitTime(1);
  c->AddTransition("Idle", "Pressed").When("Pressed");
  return ControllerPtr(c);
}

// Buttons with a label fade it in with the button; the icon-only Home has none.
ControllerPtr ButtonController(bool withLabel) {
  // The first call builds both controllers, whichever is asked for; later buttons share them.
  static ControllerPtr labelled = MakeButtonController(true);
  static ControllerPtr plain = MakeButtonController(false);
  return withLabel ? labelled : plain;
}

// The button parts on `root`: its picture, label, press binding and animation.
void MakeButton(GameObject& root, std::shared_ptr<Sprite> sprite, Vector2 size, const std::string& label, int number) {
  // Works on a root that already exists, so the same steps serve the templates and the Home
  // button, which is built in place. `number` is what "ButtonSet" receives: 0 for Retry, 1 for
  // Next, 2 for Home and 3 for rate-us. An empty label means no text child and the controller
  // without a label track.
  root.transform().SetSize(size.x, size.y);
  Image* image = root.AddComponent<Image>();
  image->SetSprite(std::move(sprite));
  image->edged = true;
  if (!label.empty()) Label(&root, "Label", label, 64, Color::White(), {0, 6}, size)->SetOutline(kSoftOutline, 4);
  root.AddComponent<Button>()->BindClick(&root, "ButtonSet", number);
  root.AddComponent<ResultButtons>();
  root.AddComponent<Animator>(ButtonController(!label.empty()));
}

// The template is a function static, so its address stays valid after BuildResultPanel stores it
// in the Result. The wording is chosen each time a button is made from it, not when the template
// is built.
const Template& RetryTemplate() {
  static const Template t("RetryButton", [](GameObject& root) {
    MakeButton(root, Part("button_blue"), {360, 150}, Wording("Retry", "もう一度"), 0);
  });
  return t;
}

const Template& NextTemplate() {
  static const Template t("NextButton", [](GameObject& root) {
    MakeButton(root, Part("button_green"), {360, 150}, Wording("Next", "つぎへ"), 1);
  });
  return t;
}

// The built-in rate-us button, found by its resource path when it is due.
void RegisterRateUsTemplate() {
  // BuildResultPanel comes here for each panel it builds, so a template already registered under
  // this path is kept.
  if (Template::Find(kRateUsPath)) return;
  Template::Register(Template(kRateUsPath, [](GameObject& root) {
    // The template is registered under its full resource path, so the object gets a short name
    // instead.
    root.SetName("RateUsButton");
    // The words are part of the picture, so the label is empty and the button gets the plain
    // controller.
    MakeButton(root, WordPicture(kRateUsPath), {480, 152}, "", 3);
  }));
}

// ---- Figures ----

ControllerPtr FigureController(bool bonus) {
  // Both kinds of figure share the same states: Appear, then Fly, then Disappear once "desappear"
  // is set. They differ in the children they fade and in their opening sound. The parameter's
  // spelling is part of the contract, because whoever ends the flight must set exactly that name.
  auto build = [](bool isBonus) {
    auto c = std::make_shared<AnimatorController>(isBonus ? "BonusFigure" : "PointFigure");
    c->AddBool("desappear");
    std::vector<std::string> graphics;
    if (isBonus) {
      // These paths must match the children made in BonusTemplate and, for the other branch, those
      // in PointTemplate.
      graphics = {"Caption", "Value"};
    } else {
      for (int i = 0; i < 3; ++i) {
        graphics.push_back("Digits/Digit" + std::to_string(i));
        graphics.push_back("Digits/Glow" + std::to_string(i));
      }
    }
    // Pops up, holds long enough to be read, then flies (MoveSet).
    AnimationClip appear("appear", 0.65f);
    // Overshoots to 1.1 at 0.3 s and settles at 0.42 s, which leaves 0.23 s of stillness before
    // the clip ends at 0.65 s.
    appear.AddTrack("", TrackProperty::LocalScale).Key(0, 0.4f, Ease::OutBack).Key(0.3f, 1.1f, Ease::InOutQuad).Key(0.42f, 1.0f);
    for (const auto& g : graphics) appear.AddTrack(g, TrackProperty::Alpha).Key(0, 0.0f, Ease::OutQuad).Key(0.15f, 1.0f);
    appear.AddEvent(0, "SE", isBonus ? 10 : 2);
    appear.AddEndEvent("MoveSet");
    // Merges into the total with a flash.
    AnimationClip gone("desappear", 0.22f);
    gone.AddTrack("", TrackProperty::LocalScale).Key(0, 1.0f, Ease::OutQuad).Key(0.22f, 1.5f);
    for (const auto& g : graphics) gone.AddTrack(g, TrackProperty::Alpha).Key(0, 1.0f, Ease::InQuad).Key(0.22f, 0.0f);
    gone.AddEvent(0, "SE", 9);
    gone.AddEndEvent("AnimeFinish");
    c->AddState("Appear", Clip(std::move(appear)));
    // Has no clip, so the animator moves nothing here and the figure's own component can do so
    // until "desappear" is set.
    c->AddState("Fly", nullptr);
    c->AddState("Disappear", Clip(std::move(gone)));
    c->AddTransition("Appear", "Fly").ExitTime(1);
    c->AddTransition("Fly", "Disappear").When("desappear");
    return ControllerPtr(c);
  };
  // Both are built on the first call and then shared by every figure of their kind.
  static ControllerPtr points = build(false), bonuses = build(true);
  return bonus ? bonuses : points;
}

const Template& PointTemplate() {
  static const Template t("PointEffect", [](GameObject& root) {
    root.transform().SetSize(420, 200);
    auto* figure = root.AddComponent<PointGet>();
    GameObject* row = Rect(&root, "Digits", {0, 0}, {420, 200});
    // Index 0 is the rightmost place, so for 250 the 0 stands at x 115, the 5 at 0 and the 2 at
    // -115. The boxes are 150 wide but only 115 apart, so neighbours overlap by 35.
    const float xs[3] = {115, 0, -115};  // ones, tens, hundreds
    for (int i = 0; i < 3; ++i) {
      // Each glow is created before its digit, so the digit is drawn over it. Neither has a
      // picture yet; PointGet receives both through its arrays.
      Image* glow = Deco(row, "Glow" + std::to_string(i), nullptr, {xs[i], 0}, {150, 196});
      glow->SetMaterial(Material::AdditiveGlow);
      figure->NumAdd[static_cast<size_t>(i)] = glow;
      figure->Num[static_cast<size_t>(i)] = Deco(row, "Digit" + std::to_string(i), nullptr, {xs[i], 0}, {150, 196});
    }
    root.AddComponent<Animator>(FigureController(false));
  });
  return t;
}

// The bonus of rank B, A or S (class 0, 1, 2), in the rank letter's colour.
const Template& BonusTemplate(int classNum) {
  // The three templates are built together on the first call. `classNum` is used as an index
  // without a check, so it must be 0, 1 or 2.
  static const std::array<Template, 3> all = [] {
    const char* ranks[3] = {"B", "A", "S"};
    const char* values[3] = {"+80", "+90", "+100"};
    const char* colours[3] = {"#FF9F43", "#FF6F61", "#FECA57"};
    auto make = [&](int i) {
      // The inner lambda captures these strings by value because it runs later, when the arrays
      // and `i` of this initialiser are gone.
      std::string rank = ranks[i], value = values[i], colour = colours[i];
      return Template("ClassBonus" + rank, [rank, value, colour](GameObject& root) {
        root.transform().SetSize(560, 240);
        root.AddComponent<BonusGet>();
        Label(&root, "Caption", Wording("RANK " + rank + " BONUS", "ランク" + rank + "ボーナス"), 44, Color::White(),
              {0, 78}, {560, 64})
            ->SetOutline(kSoftOutline, 4);
        Label(&root, "Value", value, 128, StringExtension::ToColor(colour), {0, -20}, {560, 160})
            ->SetOutline(Color::White(), 7);
        root.AddComponent<Animator>(FigureController(true));
      });
    };
    return std::array<Template, 3>{make(0), make(1), make(2)};
  }();
  return all[static_cast<size_t>(classNum)];
}

// ---- The S effect: a flash and sparkles bursting from the letter ----

ControllerPtr EffectSController() {
  // One burst clip for the whole effect. The track paths match the "Flash" and "Sparkle" children
  // that EffectSTemplate makes, and the positions are built round kRankY because the effect's root
  // has the panel's size and origin.
  static ControllerPtr shared = [] {
    auto c = std::make_shared<AnimatorController>("ResultEffectS");
    AnimationClip burst("burst", 0.8f);
    burst.AddTrack("Flash", TrackProperty::Alpha).Key(0, 0.8f, Ease::OutQuad).Key(0.5f, 0.0f);
    burst.AddTrack("Flash", TrackProperty::LocalScale).Key(0, 0.8f, Ease::OutQuad).Key(0.5f, 2.2f);
    for (int i = 0; i < kSparkles; ++i) {
      // Spreads ten sparkles 36 degrees apart, turned by 0.3 radians so that none starts exactly
      // on the horizontal.
      const float angle = 6.2831853f * static_cast<float>(i) / kSparkles + 0.3f;
      // Odd sparkles fly further than even ones, which makes the ring uneven.
      const float reach = i % 2 ? 330.0f : 260.0f;
      const std::string path = "Sparkle" + std::to_string(i);
      // Each sparkle starts 150 units from the letter's centre, not in the middle of it. Sparkle 0
      // goes from about (143, 484) to (248, 517).
      burst.AddTrack(path, TrackProperty::LocalPosition)
          .Key(0, Vector2{std::cos(angle) * 150, kRankY + std::sin(angle) * 150}, Ease::OutCubic)
          .Key(0.7f, Vector2{std::cos(angle) * reach, kRankY + std::sin(angle) * reach});
      // Reaches its largest size at 0.25 s and is gone by 0.75 s, just after the outward movement
      // stops.
      burst.AddTrack(path, TrackProperty::LocalScale).Key(0, 0.3f, Ease::OutBack).Key(0.25f, 0.8f, Ease::InQuad).Key(0.75f, 0.0f);
      burst.AddTrack(path, TrackProperty::Rotation).Key(0, 0.0f).Key(0.75f, i % 2 ? 120.0f : -120.0f);
    }
    c->AddState("Burst", Clip(std::move(burst)));
    return ControllerPtr(c);
  }();
  return shared;
}

const Template& EffectSTemplate() {
  static const Template t("ResultEffectS", [](GameObject& root) {
    // The full panel size keeps the effect's coordinates equal to the panel's, so kRankY means the
    // same height in both.
    root.transform().SetSize(1080, 1920);
    // Its own canvas, drawn over the panel; gone before any button shows.
    root.AddComponent<tv::Canvas>()->SetSortingOrder(5);
    auto star = Part("star_on");
    Image* flash = Deco(&root, "Flash", star, {0, kRankY}, {420, 420}, {1, 0.95f, 0.7f, 0.8f});
    flash->SetMaterial(Material::AdditiveGlow);
    for (int i = 0; i < kSparkles; ++i) Deco(&root, "Sparkle" + std::to_string(i), star, {0, kRankY}, {110, 110});
    root.AddComponent<Animator>(EffectSController());
    // Slightly longer than the 0.8 s burst, so the sparkles have shrunk to nothing before the
    // object goes.
    root.AddComponent<destroy>()->DestroyTime = 0.85f;
  });
  return t;
}

// This level's points beside the total, once the rank reveal has scored
// them: it answers the same clip event that starts the points' flight.
class LevelPointsCaption : public Component {
 public:
  LevelPointsCaption() { RegisterHandler("PointEffectInstantiate", &LevelPointsCaption::Show); }
  Text* text = nullptr;
  void Show() {
    // Looks for the Result on its own object, so this component has to sit on the panel itself.
    // Without a text or a Result it shows nothing.
    Result* result = gameObject()->GetComponent<Result>();
    if (!text || !result) return;
    // The cast comes before the addition, so the sum is made in 64 bits. Points of 50 with a bonus
    // of 80 read "+130P".
    text->SetText("+" + std::to_string(static_cast<std::int64_t>(result->Points) + result->BonusPoints) + "P");
    // No clip fades this text in, so it has to be made visible here.
    text->SetAlpha(1);
  }
};

// Makes a caption and an empty value on row `i` and returns the value for the Result to fill. Both
// start invisible and are faded in by RankClip, so the two names must be the ones listed there.
Text* StatRow(GameObject* panel, int i, const char* labelName, const char* label, const char* valueName) {
  Text* l = Label(panel, labelName, label, 44, kLabelInk, {-190, kRowY[i]}, {420, 80}, TextAnchor::MiddleLeft);
  l->SetAlpha(0);
  Text* v = Label(panel, valueName, "", 56, kInk, {190, kRowY[i]}, {420, 80}, TextAnchor::MiddleRight);
  v->SetAlpha(0);
  return v;
}

}  // namespace

// Builds the panel from back to front, since later children are drawn over earlier ones. Child
// names double as animation paths, so renaming one means changing the clips too. With a null
// `resultUI` it returns early and leaves `gm` untouched.
void BuildResultPanel(GameObject* resultUI, GameManager& gm) {
  if (!resultUI) return;
  // Must come before the lookup by kRateUsPath further down, which relies on the template being
  // registered.
  RegisterRateUsTemplate();
  GameObject* panel = resultUI;
  panel->SetTag("Result");
  auto* result = panel->AddComponent<Result>();
  panel->AddComponent<resultAnime>();

  // Rearmost: the veil over the level's background, with the card on it.
  Image* veil = Deco(panel, "BlurTexure", nullptr, {0, 0}, {1080, 1920}, kVeil);
  veil->transform().StretchToParent();
  veil->raycastTarget = true;  // nothing behind the panel takes taps
  // Overrides the alpha in kVeil; the reveal raises it again to kVeilAlpha.
  veil->SetAlpha(0);
  // The card is a child of the veil, which is why its clip path is "BlurTexure/Card".
  Image* card = Deco(veil->gameObject(), "Card", Part("panel_result"), {0, kCardY}, {960, 1420});
  card->SetAlpha(0);
  card->edged = true;
  result->BlurTexure = veil->gameObject();

  // Unlike Retry, Next and rate-us, Home is not a template: it belongs to the panel from the
  // start.
  GameObject* home = Rect(panel, "HomeButton", {-360, kTitleY}, {140, 140});
  MakeButton(*home, Part("icon_home"), {140, 140}, "", 2);

  result->gameLevel = Label(panel, "LevelText", "Level", 84, kInk, {0, kTitleY}, {600, 120});
  result->gameLevel->SetAlpha(0);
  // The player's level after this result, on one line under the stars: the
  // corners beside the title are too tight for "プレイヤーレベル".
  Text* playerLevel = Label(panel, "PlayerLevel", "", 36, kLabelInk, {0, kPlayerLevelY}, {800, 60});
  playerLevel->SetAlpha(0);
  playerLevel->gameObject()->AddComponent<PlayerLevelText>()->text = playerLevel;

  // Letter and glow have no picture yet; the Result gets pointers to both. They share one position
  // and size, so the glow lies exactly over the letter.
  Image* rank = Deco(panel, "RankImage", nullptr, {0, kRankY}, {342, 378});
  rank->SetPreserveAspect(true);
  rank->SetAlpha(0);
  Image* glow = Deco(panel, "RankImageAdd", nullptr, {0, kRankY}, {342, 378});
  glow->SetPreserveAspect(true);
  glow->SetMaterial(Material::AdditiveGlow);
  glow->SetAlpha(0);
  result->rankImage = rank;
  result->rankImageAdd = glow;

  for (int i = 0; i < 3; ++i) {
    // The stars stand at x -180, 0 and 180, with the middle one 30 units larger and 16 higher.
    const float side = i == 1 ? 170.0f : 140.0f;
    Image* off = Deco(panel, "Star" + std::to_string(i), Part("star_off"), {180.0f * static_cast<float>(i - 1), kStarY + (i == 1 ? 16 : 0)},
                      {side, side});
    off->SetAlpha(0);
    // Named "On" under its star to give the path that StarPath builds, such as "Star1/On".
    Image* on = Deco(off->gameObject(), "On", Part("star_on"), {0, 0}, {side, side});
    on->transform().StretchToParent();
    on->gameObject()->SetActive(false);
  }

  result->correctAnswers = StatRow(panel, 0, "CorrectCountText", "Correct", "CorrectValue");
  result->accuracyRate = StatRow(panel, 1, "accuracyrateText", "Accuracy", "AccuracyValue");
  result->averageReactionTime = StatRow(panel, 2, "averageReactionTimeText", "Avg. reaction", "ReactionValue");

  Text* totalCaption = Ja(Label(panel, "TotalCaption", "Total", 44, kLabelInk, {-300, kTotalY}, {200, 80},
                               TextAnchor::MiddleRight), "合計");
  totalCaption->SetAlpha(0);
  Text* levelPoints = Label(panel, "LevelPoints", "", 52, kCoral, {320, kTotalY}, {200, 80}, TextAnchor::MiddleLeft);
  levelPoints->SetOutline(Color::White(), 4);
  levelPoints->SetAlpha(0);
  panel->AddComponent<LevelPointsCaption>()->text = levelPoints;
  // The total's box runs from x -190 to 190, between the caption, which ends at -200, and the
  // level's points, which begin at 220.
  Text* total = Label(panel, "PointText", "0P", 84, kInk, {0, kTotalY}, {380, 120});
  total->SetOutline(Color::White(), 4);
  total->SetEvenFigures(true);  // Quicksand's wide-set 4 opens a gap in "1540P"
  total->SetAlpha(0);
  total->gameObject()->SetTag("PointText");
  auto* counter = total->gameObject()->AddComponent<ResultPoints>();
  gm.ResultPoint = total->gameObject();
  // The callback holds a bare pointer to the counter, so `gm` may call it only while this panel
  // exists.
  gm.onStartTotal = [counter](std::int64_t start) { counter->initialNum(start); };

  // Frontmost: the black-out that ends the panel.
  Image* black = Deco(panel, "BlackOut", nullptr, {0, 0}, {1080, 1920}, Color::Black());
  black->transform().StretchToParent();
  // Kept inactive so that it neither covers the panel nor takes its taps until the "black_out"
  // clip turns it on.
  black->gameObject()->SetActive(false);

  // The Result stores addresses only, which is sound because the templates are statics or held in
  // the registry.
  result->NextButton = &NextTemplate();
  result->RetryButton = &RetryTemplate();
  result->RateUsButton = Template::Find(kRateUsPath);
  result->PointEffect = &PointTemplate();
  // The index is the bonus class, so entry 0 is rank B and entry 2 is rank S.
  for (int i = 0; i < 3; ++i) result->ClassBonus[static_cast<size_t>(i)] = &BonusTemplate(i);
  result->ResultEffectS = &EffectSTemplate();
  result->rateUsPath = kRateUsPath;

  // Added last, when every child that the panel's clips name already exists.
  panel->AddComponent<Animator>(PanelController());
}

}  // namespace tv
