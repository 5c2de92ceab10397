// Level and challenge scenes built from one row of the level table: the
// objects and layout of each mode, the templates created during play, and
// the animator controllers whose clip events call the round's handlers.
#include "scenes/LevelScene.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "ads/ad.h"
#include "base/AccessSettings.h"
#include "base/Localizer.h"
#include "base/StringExtension.h"
#include "content/AssetBundleManager.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Motions.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PreparedAhead.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "play/AccessLooks.h"
#include "play/AnswerButton2Event.h"
#include "play/AnswerImageEF.h"
#include "play/AnswerImageSetting.h"
#include "play/ButtonManager.h"
#include "play/ComboEffect.h"
#include "play/CountDownAnime.h"
#include "play/GameManager.h"
#include "play/KeyboardInput.h"
#include "play/NumRoundButton.h"
#include "play/PauseMenu.h"
#include "play/PlayStartAnime.h"
#include "play/QuestionAnime.h"
#include "play/RandomButtonSet.h"
#include "play/RoundNotice.h"
#include "play/buttonNumAnime.h"
#include "play/buttonPressedGame.h"
#include "play/informationUI.h"
#include "play/shape.h"
#include "play/LevelTable.h"
#include "scenes/ResultPanel.h"
#include "scenes/Scenes.h"
#include "widgets/Layout.h"

namespace tv {

using namespace layout;

namespace {

// ---- Layout of the play screen (canvas units, origin at the centre) ----
// Offset of slot `i` of `count` slots in a centred row, in slot widths.
float FromCentre(int i, int count) { return static_cast<float>(i) - static_cast<float>(count - 1) / 2.0f; }

// Fixed by the round's code: the banner of a right answer at (0, 0), the
// combo counter at (0, 200) and the next-round button at (0, -256), all in
// gameUI. Everything else is placed around them: the slot panel sits above
// the combo counter, the keys (gone by the time those show) below it, the
// grids end above the next-round button, and nothing that takes a tap comes
// down into the bottom kBannerReserve units, where the advert banner shows.
constexpr float kBannerReserve = 185;   // the 320 x 50 banner across 1080 units, and a margin
constexpr float kInfoY = 776;
constexpr float kGaugeY = 640;
constexpr float kNoticeY = 650;         // "Time's up!", where the gauge was
constexpr float kPanelY = 455;          // question panel and answer slots: 300 .. 610
constexpr Vector2 kPanelSize{900, 310};
constexpr float kShapeSlot = 220;  // the one answer slot of the shape mode
constexpr float kHintY = -200;          // the instruction under the question, clear of the countdown digit
constexpr float kGridSide = 656;        // question and answer grids: -166 .. 550 with their frame
constexpr float kGridFrame = kGridSide + 60;
constexpr float kGridY = -166 + kGridFrame / 2;
constexpr float kGridCaptionY = 585;    // "Right answer" over a revealed grid
constexpr Vector2 kKeySize{250, 180};
constexpr float kKeyPitch = 210;
constexpr float kKeyRows[4] = {-960 + kBannerReserve + kKeySize.y / 2 + 3 * kKeyPitch,
                               -960 + kBannerReserve + kKeySize.y / 2 + 2 * kKeyPitch,
                               -960 + kBannerReserve + kKeySize.y / 2 + kKeyPitch,
                               -960 + kBannerReserve + kKeySize.y / 2};
constexpr Color kVeil{0.16f, 0.10f, 0.24f, 0.55f};
constexpr Color kDigitOutline{0.32f, 0.13f, 0.0f, 0.55f};

using ControllerPtr = std::shared_ptr<const AnimatorController>;

Text* Caption(GameObject* parent, std::string name, std::string text, float size, Color color, Vector2 position,
              Vector2 box) {
  return Label(parent, std::move(name), std::move(text), size, color, position, box);
}

// White digits with the soft dark rim of the keys.
Text* KeyLabel(GameObject* parent, std::string text, float size, Vector2 box) {
  Text* t = Label(parent, "Label", std::move(text), size, Color::White(), {0, 6}, box);
  t->SetOutline(kDigitOutline, 5);
  return t;
}

std::shared_ptr<const AnimationClip> Clip(AnimationClip clip) {
  return std::make_shared<const AnimationClip>(std::move(clip));
}

// Scale-only appear for objects without a graphic of their own.
AnimationClip ScaleIn(std::string name, std::string path = "", float from = 0.6f) {
  AnimationClip clip(std::move(name), motions::kAppearSeconds);
  clip.AddTrack(std::move(path), TrackProperty::LocalScale).Key(0, from, Ease::OutBack).Key(motions::kAppearSeconds, 1.0f);
  return clip;
}

void AddShake(AnimationClip& clip, const std::string& path, Vector2 base, float start, float amplitude, float step = 0.05f) {
  AnimationTrack& t = clip.AddTrack(path, TrackProperty::LocalPosition);
  const float offsets[] = {0, -1, 1, -0.7f, 0.7f, -0.3f, 0};
  for (int i = 0; i < 7; ++i) t.Key(start + step * static_cast<float>(i), Vector2{base.x + offsets[i] * amplitude, base.y});
}

// ---- Animator controllers (shared by every scene that plays them) ----

ControllerPtr QuestionPanelController() {
  static ControllerPtr shared = [] {
    auto c = std::make_shared<AnimatorController>("QuestionPanel");
    c->AddBool("showUp");
    AnimationClip appear = motions::Appear("showUp");
    appear.AddEndEvent("QuestionAnimeFinish");
    c->AddState("Idle", nullptr);
    c->AddState("ShowUp", Clip(std::move(appear)));
    c->AddState("Shown", nullptr);
    c->AddTransition("Idle", "ShowUp").When("showUp");
    c->AddTransition("ShowUp", "Shown").ExitTime(1);
    c->AddTransition("Shown", "ShowUp").When("showUp");
    return c;
  }();
  return shared;
}

// The answer keys: they pop up for the answer and, once it is judged, leave
// or stay: the answer grids keep the right answer in their cells, and the
// shape keys keep the variant that was shown after a wrong pick. A grid holds
// the player's answer, so a right one nods in place with a check before it
// leaves (`holdsRight`); the round's banner, combo and next-round button wait
// for it to go.
constexpr float kGridNodSeconds = 0.35f;
constexpr float kGridLeftSeconds = kGridNodSeconds + motions::kLeaveSeconds;
// The keys' shake and shrink after a wrong answer, and the banner's pop: the
// next-round button comes up as they end, not over them.
constexpr float kKeysLeftSeconds = 0.1f;
ControllerPtr KeysController(bool staysRight, bool staysWrong, bool holdsRight = false) {
  auto build = [](bool keepOk, bool keepNg, bool hold) {
    auto c = std::make_shared<AnimatorController>(keepOk ? "AnswerGrid" : hold ? "JudgedGrid" : (keepNg ? "ShapeKeys" : "AnswerKeys"));
    c->AddBool("showUp");
    c->AddBool("okPressed");
    c->AddBool("not_cleared");
    AnimationClip hidden("hidden", 0);
    hidden.AddTrack("", TrackProperty::LocalScale).Key(0, 0.0f);
    AnimationClip show = ScaleIn("showUp");
    if (hold) show.AddTrack("Check", TrackProperty::Active).Key(0, 0.0f);
    show.AddEndEvent("showupEnd");
    AnimationClip ok("okPressed", keepOk ? 0.3f : hold ? kGridLeftSeconds : 0.2f);
    if (keepOk) {
      ok.AddTrack("", TrackProperty::LocalScale).Key(0, 1.0f, Ease::OutQuad).Key(0.15f, 1.04f, Ease::InOutQuad).Key(0.3f, 1.0f);
    } else if (hold) {
      ok.AddTrack("Check", TrackProperty::Active).Key(0, 1.0f);
      ok.AddTrack("Check", TrackProperty::LocalScale).Key(0, 0.4f, Ease::OutBack).Key(0.2f, 1.0f);
      ok.AddTrack("", TrackProperty::LocalScale)
          .Key(0, 1.0f, Ease::OutQuad)
          .Key(0.15f, 1.04f, Ease::InOutQuad)
          .Key(kGridNodSeconds, 1.0f, Ease::InQuad)
          .Key(kGridLeftSeconds, 0.0f);
    } else {
      ok.AddTrack("", TrackProperty::LocalScale).Key(0, 1.0f, Ease::InQuad).Key(0.2f, 0.0f);
    }
    ok.AddEndEvent("animeEnd");
    // Both end before the next-round button can be pressed (its appear and
    // pulse take 0.35 s, after the grid's nod where there is one): a later
    // end would clear the next round's "showUp".
    AnimationClip ng("not_cleared", 0.3f);
    AddShake(ng, "", {0, 0}, 0, 28, keepNg ? 0.05f : 0.03f);
    if (!keepNg) ng.AddTrack("", TrackProperty::LocalScale).Key(0.18f, 1.0f, Ease::InQuad).Key(0.3f, 0.0f);
    ng.AddEndEvent("not_clear_animeEnd");
    c->AddState("Hidden", Clip(std::move(hidden)));
    c->AddState("ShowUp", Clip(std::move(show)));
    c->AddState("Shown", nullptr);
    c->AddState("Ok", Clip(std::move(ok)));
    c->AddState("Ng", Clip(std::move(ng)));
    c->AddTransition("Hidden", "ShowUp").When("showUp");
    for (const char* from : {"ShowUp", "Shown"}) {
      c->AddTransition(from, "Ok").When("okPressed");
      c->AddTransition(from, "Ng").When("not_cleared");
    }
    c->AddTransition("ShowUp", "Shown").ExitTime(1);
    if (keepOk || keepNg) {
      c->AddTransition("Shown", "ShowUp").When("showUp").When("okPressed", false).When("not_cleared", false);
    }
    c->AddTransition("Ok", keepOk ? "Shown" : "Hidden").When("okPressed", false).ExitTime(1);
    c->AddTransition("Ng", keepNg ? "Shown" : "Hidden").When("not_cleared", false).ExitTime(1);
    return ControllerPtr(c);
  };
  static ControllerPtr leaving = build(false, false, false), staying = build(true, true, false),
                       wrongStays = build(false, true, false), judged = build(false, true, true);
  if (staysRight) return staying;
  if (holdsRight) return judged;
  return staysWrong ? wrongStays : leaving;
}

// The row of answer slots: pops up for the answer, then nods (right, with a
// check) or shakes (wrong, with a cross).
ControllerPtr SlotRowController() {
  static ControllerPtr shared = [] {
    auto c = std::make_shared<AnimatorController>("AnswerSlots");
    c->AddBool("clear");
    c->AddBool("not_clear");
    c->AddBool("restart");
    c->AddInteger("pressed");
    AnimationClip restart = motions::Appear("restart");
    restart.AddTrack("Check", TrackProperty::Active).Key(0, 0.0f);
    restart.AddTrack("Cross", TrackProperty::Active).Key(0, 0.0f);
    AnimationClip clear("clear", 0.3f);
    clear.AddTrack("", TrackProperty::LocalScale).Key(0, 1.0f, Ease::OutQuad).Key(0.15f, 1.05f, Ease::InOutQuad).Key(0.3f, 1.0f);
    clear.AddTrack("Check", TrackProperty::Active).Key(0, 1.0f);
    clear.AddTrack("Check", TrackProperty::LocalScale).Key(0, 0.4f, Ease::OutBack).Key(0.25f, 1.0f);
    clear.AddEndEvent("cleraAnimeEnd");
    AnimationClip notClear("not_clear", 0.35f);
    AddShake(notClear, "", {0, kPanelY}, 0, 30);
    notClear.AddTrack("Cross", TrackProperty::Active).Key(0, 1.0f);
    notClear.AddTrack("Cross", TrackProperty::LocalScale).Key(0, 0.4f, Ease::OutBack).Key(0.25f, 1.0f);
    notClear.AddEndEvent("not_cleraAnimeEnd");
    c->AddState("Idle", nullptr);
    c->AddState("Restart", Clip(std::move(restart)));
    c->AddState("Shown", nullptr);
    c->AddState("Clear", Clip(std::move(clear)));
    c->AddState("NotClear", Clip(std::move(notClear)));
    c->AddTransition("Idle", "Restart").When("restart");
    for (const char* from : {"Restart", "Shown"}) {
      c->AddTransition(from, "Clear").When("clear");
      c->AddTransition(from, "NotClear").When("not_clear");
    }
    c->AddTransition("Restart", "Shown").ExitTime(1);
    c->AddTransition("Clear", "Idle").When("clear", false).ExitTime(1);
    c->AddTransition("NotClear", "Idle").When("not_clear", false).ExitTime(1);
    return ControllerPtr(c);
  }();
  return shared;
}

ControllerPtr StartPanelController() {
  static ControllerPtr shared = [] {
    auto c = std::make_shared<AnimatorController>("StartPanel");
    c->AddBool("StartPressed");
    const float in = motions::kAppearSeconds, out = motions::kFadeToBlackSeconds;
    AnimationClip appear("appear", in);
    appear.AddTrack("", TrackProperty::Color).Key(0, Color{kVeil.r, kVeil.g, kVeil.b, 0}).Key(in, kVeil);
    appear.AddTrack("Card", TrackProperty::LocalScale).Key(0, 0.6f, Ease::OutBack).Key(in, 1.0f);
    for (const char* path : {"Card", "ReadyText", "StartButton", "StartButton/Text"}) {
      appear.AddTrack(path, TrackProperty::Alpha).Key(0, 0.0f, Ease::OutQuad).Key(in, 1.0f);
    }
    appear.AddTrack("StartButton", TrackProperty::LocalScale).Key(0, 0.6f, Ease::OutBack).Key(in, 1.0f);
    appear.AddEndEvent("appearAnimeFinish");
    AnimationClip blackOut("blackOut", out);
    blackOut.AddTrack("", TrackProperty::Color).Key(0, kVeil, Ease::InOutQuad).Key(out, Color::Black());
    for (const char* path : {"Card", "ReadyText", "StartButton", "StartButton/Text"}) {
      blackOut.AddTrack(path, TrackProperty::Alpha).Key(0, 1.0f, Ease::InQuad).Key(out * 0.6f, 0.0f);
    }
    blackOut.AddEndEvent("blackAnimeFinish");
    c->AddState("Appear", Clip(std::move(appear)));
    c->AddState("Waiting", nullptr);
    c->AddState("BlackOut", Clip(std::move(blackOut)));
    c->AddTransition("Appear", "BlackOut").When("StartPressed");
    c->AddTransition("Appear", "Waiting").ExitTime(1);
    c->AddTransition("Waiting", "BlackOut").When("StartPressed");
    return ControllerPtr(c);
  }();
  return shared;
}

ControllerPtr CountDownController() {
  static ControllerPtr shared = [] {
    auto c = std::make_shared<AnimatorController>("CountDown");
    c->AddBool("finish");
    AnimationClip intro("intro", 0.3f);
    intro.AddTrack("Fade", TrackProperty::Alpha).Key(0, 1.0f, Ease::OutQuad).Key(0.3f, 0.0f);
    for (const char* path : {"Digit", "Shadow"}) intro.AddTrack(path, TrackProperty::Alpha).Key(0, 0.0f);
    AnimationClip tick("tick", 1.0f, true);
    for (const char* path : {"Digit", "Shadow"}) {
      tick.AddTrack(path, TrackProperty::LocalScale).Key(0, 1.5f, Ease::OutBack).Key(0.3f, 1.0f);
      tick.AddTrack(path, TrackProperty::Alpha).Key(0, 0.0f, Ease::OutQuad).Key(0.15f, 1.0f).Key(0.8f, 1.0f, Ease::InQuad).Key(1.0f, 0.3f);
    }
    tick.AddEvent(0.05f, "SE", 4);
    tick.AddEndEvent("updateImage");
    AnimationClip finish("finish", 0.3f);
    for (const char* path : {"Digit", "Shadow"}) {
      finish.AddTrack(path, TrackProperty::Alpha).Key(0, 0.0f);
    }
    finish.AddTrack("Back", TrackProperty::Alpha).Key(0, 1.0f, Ease::InQuad).Key(0.3f, 0.0f);
    finish.AddEvent(0, "SE", 5);
    finish.AddEndEvent("finshAnime");
    c->AddState("Intro", Clip(std::move(intro)));
    c->AddState("Tick", Clip(std::move(tick)));
    c->AddState("Finish", Clip(std::move(finish)));
    c->AddTransition("Intro", "Tick").ExitTime(1);
    c->AddTransition("Tick", "Finish").When("finish");
    return ControllerPtr(c);
  }();
  return shared;
}

// Appears after `wait` seconds, unseen until then, its label included.
ControllerPtr AppearController(const char* name, const char* endEvent, float wait = 0) {
  auto c = std::make_shared<AnimatorController>(name);
  AnimationClip appear = motions::Appear("appear");
  if (wait > 0) {
    appear = AnimationClip("appear", wait + motions::kAppearSeconds);
    appear.AddTrack("", TrackProperty::LocalScale).Key(0, 0.6f).Key(wait, 0.6f, Ease::OutBack).Key(wait + motions::kAppearSeconds, 1.0f);
    for (const char* path : {"", "Label"}) {
      appear.AddTrack(path, TrackProperty::Alpha).Key(0, 0.0f).Key(wait, 0.0f, Ease::OutQuad).Key(wait + motions::kAppearSeconds, 1.0f);
    }
  }
  if (endEvent) appear.AddEndEvent(endEvent);
  c->AddState("Appear", Clip(std::move(appear)));
  return c;
}

// Keeps an effect unseen for `wait` seconds before its clip `next` plays (in a
// grid level, until the judged grid has left); `hidden` names the parts that
// scaling the whole cannot hide (pieces on a canvas of their own).
void WaitFirst(AnimatorController& c, float wait, const std::string& next, const std::vector<std::string>& hidden = {}) {
  if (wait <= 0) return;
  AnimationClip hold("wait", wait);
  if (hidden.empty()) hold.AddTrack("", TrackProperty::LocalScale).Key(0, 0.0f);
  for (const std::string& path : hidden) hold.AddTrack(path, TrackProperty::Alpha).Key(0, 0.0f);
  c.AddState("Wait", std::make_shared<const AnimationClip>(std::move(hold)));
  c.SetEntryState("Wait");
  c.AddTransition("Wait", next).ExitTime(1);
}

ControllerPtr BlackController() {
  static ControllerPtr shared = [] {
    auto c = std::make_shared<AnimatorController>("Black");
    AnimationClip fade("fadeIn", motions::kFadeToBlackSeconds);
    fade.AddTrack("", TrackProperty::Alpha).Key(0, 1.0f, Ease::InOutQuad).Key(motions::kFadeToBlackSeconds, 0.0f);
    c->AddState("FadeIn", Clip(std::move(fade)));
    return ControllerPtr(c);
  }();
  return shared;
}

// ---- Templates ----

Template CountDownTemplate() {
  return Template("CountDown", [](GameObject& root) {
    root.transform().StretchToParent();
    Image* fade = Deco(&root, "Fade", nullptr, {0, 0}, {1080, 1920}, Color::Black());
    fade->transform().StretchToParent();
    Image* back = Deco(&root, "Back", nullptr, {0, 0}, {1080, 1920}, {kVeil.r, kVeil.g, kVeil.b, 0.25f});
    back->transform().StretchToParent();
    auto* cd = root.AddComponent<CountDownAnime>();
    cd->numImageShadow = Deco(&root, "Shadow", nullptr, {10, 60}, {360, 440}, {0.2f, 0.1f, 0.25f, 0.3f});
    cd->numImage = Deco(&root, "Digit", nullptr, {0, 80}, {360, 440});
    cd->numImageShadow->SetAlpha(0);
    cd->numImage->SetAlpha(0);
    root.AddComponent<Animator>(CountDownController());
  });
}

Template NextRoundTemplate(float wait) {
  return Template("NumRoundButton", [wait](GameObject& root) {
    root.transform().SetSize(480, 160);
    Image* image = root.AddComponent<Image>();
    image->SetSprite(Part("button_next_round"));
    image->edged = true;
    Button* button = root.AddComponent<Button>();
    auto* pulse = root.AddComponent<buttonPressedGame>();
    pulse->maxScale = 0.9f;
    pulse->scaleSpeed = 2;
    auto* next = root.AddComponent<NumRoundButton>();
    next->_buttonPressedGame = pulse;
    // Worded here: the button's own start hook may turn it into "FINISH".
    next->_Text = KeyLabel(&root, Wording("NEXT", "つぎへ"), 64, {480, 160});
    button->BindClick(&root, "ButtonPressed", 3);
    root.AddComponent<Animator>(AppearController("NextRound", "animeFinish2", wait));
  });
}

// The banner of a correct answer; faster ratings pop bigger and glow.
Template BannerTemplate(int rating, float wait) {
  return Template("correctEffect" + std::to_string(rating), [rating, wait](GameObject& root) {
    root.SetTag("correctEffect");
    root.transform().SetSize(680, 220);
    const float peak = 1.05f + 0.1f * static_cast<float>(rating);
    Deco(&root, "Word", WordSprite("letter", "letter_" + std::to_string(rating)), {0, 0}, {680, 220})->rimmed = true;
    auto c = std::make_shared<AnimatorController>("Banner");
    AnimationClip pop("pop", 0.35f);
    pop.AddTrack("", TrackProperty::LocalScale).Key(0, 0.3f, Ease::OutBack).Key(0.25f, peak, Ease::InOutQuad).Key(0.35f, 1.0f);
    pop.AddTrack("Word", TrackProperty::Alpha).Key(0, 0.0f, Ease::OutQuad).Key(0.15f, 1.0f);
    c->AddState("Pop", Clip(std::move(pop)));
    WaitFirst(*c, wait, "Pop");
    root.AddComponent<Animator>(ControllerPtr(c));
  });
}

// A short burst of candy pieces on its own canvas, out to both sides of the
// banner: below the combo counter, above the next-round button. Removed with
// the round's banners, and off by itself when done.
Template ParticleTemplate(int rating, float wait) {
  return Template("CorrectParticle" + std::to_string(rating), [rating, wait](GameObject& root) {
    root.SetTag("correctEffect");
    root.AddComponent<tv::Canvas>();
    root.transform().SetSize(1080, 1920);
    const int count = 6 + 3 * rating;
    const float reach = 380 + 50.0f * static_cast<float>(rating);
    auto c = std::make_shared<AnimatorController>("Particles");
    AnimationClip burst("burst", 0.7f);
    for (int i = 0; i < count; ++i) {
      // Within 20 degrees below and 12 above the horizontal, left and right in turn.
      const int half = (count + 1) / 2;
      const float spread = static_cast<float>(i / 2) / static_cast<float>(std::max(1, half - 1));
      float angle = (-20.0f + 32.0f * spread) * 3.14159265f / 180.0f;
      if (i % 2 == 1) angle = 3.14159265f - angle;
      std::string name = "P" + std::to_string(i);
      Deco(&root, name, UiSprite("buttons2", "buttons2_" + std::to_string(i % 10)), {0, 0}, {56, 56});
      Vector2 to{std::cos(angle) * reach, std::sin(angle) * reach};
      burst.AddTrack(name, TrackProperty::LocalPosition).Key(0, Vector2{0, 0}, Ease::OutCubic).Key(0.6f, to);
      burst.AddTrack(name, TrackProperty::LocalScale).Key(0, 1.2f, Ease::InQuad).Key(0.7f, 0.3f);
      burst.AddTrack(name, TrackProperty::Alpha).Key(0, 1.0f).Key(0.35f, 1.0f, Ease::InQuad).Key(0.7f, 0.0f);
    }
    burst.AddTrack("", TrackProperty::Active).Key(0, 1.0f).Key(0.7f, 0.0f);
    c->AddState("Burst", Clip(std::move(burst)));
    std::vector<std::string> pieces;
    for (int i = 0; i < count; ++i) pieces.push_back("P" + std::to_string(i));
    WaitFirst(*c, wait, "Burst", pieces);
    root.AddComponent<Animator>(ControllerPtr(c));
  });
}

Template ComboTemplate(float wait) {
  return Template("Combo", [wait](GameObject& root) {
    // Removed with the round's banners when the next round starts.
    root.SetTag("correctEffect");
    root.transform().SetSize(620, 170);
    auto* combo = root.AddComponent<ComboEffect>();
    const float xs[2] = {-80, -200};  // ones, tens: left of the word
    for (int i = 0; i < 2; ++i) {
      combo->NumAdd[static_cast<size_t>(i)] = Deco(&root, "Glow" + std::to_string(i), nullptr, {xs[i], 0}, {130, 170});
      combo->NumAdd[static_cast<size_t>(i)]->SetMaterial(Material::AdditiveGlow);
      combo->Num[static_cast<size_t>(i)] = Deco(&root, "Digit" + std::to_string(i), nullptr, {xs[i], 0}, {130, 170});
    }
    // The word sits right after the ones digit, on the digits' baseline and in
    // their sunflower (the white word takes the tint; its outline turns brown),
    // so "10 Combo" reads as one figure.
    Deco(&root, "Word", WordSprite("letter", "letter_7"), {110, -15}, {440, 142},
         Color{0xFE / 255.f, 0xCA / 255.f, 0x57 / 255.f, 1});
    auto c = std::make_shared<AnimatorController>("Combo");
    AnimationClip pop("pop", 1.5f);
    pop.AddTrack("", TrackProperty::LocalScale).Key(0, 0.4f, Ease::OutBack).Key(0.3f, 1.0f);
    for (const char* path : {"Glow0", "Glow1", "Digit0", "Digit1", "Word"}) {
      pop.AddTrack(path, TrackProperty::Alpha).Key(0, 0.0f).Key(0.15f, 1.0f).Key(1.2f, 1.0f, Ease::InQuad).Key(1.5f, 0.0f);
    }
    pop.AddTrack("", TrackProperty::Active).Key(0, 1.0f).Key(1.5f, 0.0f);
    c->AddState("Pop", Clip(std::move(pop)));
    WaitFirst(*c, wait, "Pop");
    root.AddComponent<Animator>(ControllerPtr(c));
  });
}

// The press effect: four candy pieces fly out of the slot or cell while a
// copy of the entry pops in; at its end the entry itself shows. A cell of the
// answer grid has no entry picture: it pops in its new candy colour instead.
Template PressEffectTemplate(float digitSize, float pictureSize, bool cell) {
  return Template("AnswerImageEff", [digitSize, pictureSize, cell](GameObject& root) {
    root.SetTag("AnswerImageEff");
    root.transform().StretchToParent();
    auto* ef = root.AddComponent<AnswerImageEF>();
    auto c = std::make_shared<AnimatorController>("PressEffect");
    AnimationClip burst("burst", 0.3f);
    if (cell) {
      // Under the pieces; takes the colour the cell keeps, so the pop ends on
      // the cell as it stays.
      Image* pop = Deco(&root, "Pop", nullptr, {0, 0}, {0, 0}, {1, 1, 1, 0});
      pop->transform().StretchToParent();
      ef->efImage.push_back(pop);
      burst.AddTrack("Pop", TrackProperty::LocalScale).Key(0, 0.6f, Ease::OutBack).Key(0.25f, 1.0f);
      burst.AddTrack("Pop", TrackProperty::Alpha).Key(0, 0.0f).Key(0.12f, 1.0f);
    }
    // Small candies that tumble and shrink as they fly, so they read as
    // pieces of the candy rather than as square tiles.
    const Vector2 corners[4] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    for (int i = 0; i < 4; ++i) {
      std::string name = "P" + std::to_string(i);
      ef->efImage.push_back(Deco(&root, name, nullptr, {0, 0}, {48, 48}));
      burst.AddTrack(name, TrackProperty::LocalPosition)
          .Key(0, Vector2{0, 0}, Ease::OutCubic)
          .Key(0.3f, Vector2{corners[i].x * 90, corners[i].y * 100});
      burst.AddTrack(name, TrackProperty::Rotation).Key(0, 0.0f).Key(0.3f, corners[i].x * corners[i].y * 120.0f);
      burst.AddTrack(name, TrackProperty::LocalScale).Key(0, 1.0f).Key(0.3f, 0.5f);
      burst.AddTrack(name, TrackProperty::Alpha).Key(0, 1.0f, Ease::InQuad).Key(0.3f, 0.0f);
    }
    Text* copy = Label(&root, "CopyText", "", digitSize, kInk, {0, 0}, {200, 200});
    copy->SetOutline(Color::White(), 4);
    ef->_text.push_back(copy);
    burst.AddTrack("CopyText", TrackProperty::LocalScale).Key(0, 1.5f, Ease::OutBack).Key(0.3f, 1.0f);
    if (!cell) {
      Image* picture = Deco(&root, "CopyImage", nullptr, {0, 0}, {pictureSize, pictureSize});
      picture->SetPreserveAspect(true);
      ef->_image.push_back(picture);
      burst.AddTrack("CopyImage", TrackProperty::LocalScale).Key(0, 1.5f, Ease::OutBack).Key(0.3f, 1.0f);
    }
    burst.AddEndEvent("EffectAnimeFinish");
    c->AddState("Burst", Clip(std::move(burst)));
    ef->animator = root.AddComponent<Animator>(ControllerPtr(c));
  });
}

// ---- The scene ----

// Keeps the scene's templates alive exactly as long as the scene.
class OwnedTemplates : public Component {
 public:
  const Template* Keep(Template t) {
    list.push_back(std::make_unique<Template>(std::move(t)));
    return list.back().get();
  }
  std::vector<std::unique_ptr<Template>> list;
};

struct Built {
  GameManager* gm = nullptr;
  ButtonManager* bm = nullptr;
  GameObject* controller = nullptr;
};

// Where the modes' screens differ beyond what GameMode tells from the row
// (a grid or a row of slots, digits or pictures): one row a mode, looked up
// once as the scene is built. A new mode adds its row here.
struct ModeLayout {
  // What the slot modes' question panel holds: one place per item side by
  // side, one place an item at a time blinks in, or one large turned picture.
  enum class Question { Places, Flash, Shape };
  Question question = Question::Places;
  // Four variant cards in place of value keys, under one large slot. The
  // cards themselves show the right variant after a miss, so they stay and
  // the slot row keeps its caption.
  bool variantKeys = false;
  // The keys' show-up lifts a highlight layer; the flash keys' leaves it alone.
  bool keyHighlight = true;
  // The hint line, English and Japanese; none: the items' own ("pictures" or
  // "numbers", by what the row shows).
  const char* hint = nullptr;
  const char* hintJa = nullptr;
};

constexpr ModeLayout kModeLayouts[] = {
    /* Numbers */ {},
    /* Geometry */ {},
    /* Place */ {.hint = "Remember the cells!", .hintJa = "マスをおぼえよう!"},
    /* Shape */
    {.question = ModeLayout::Question::Shape, .variantKeys = true, .hint = "Remember the shape!", .hintJa = "形をおぼえよう!"},
    /* MovementFlash */ {.hint = "Follow the lights!", .hintJa = "光る順番をおぼえよう!"},
    /* Flash */ {.question = ModeLayout::Question::Flash, .keyHighlight = false},
};
static_assert(std::size(kModeLayouts) == GameMode::Flash + 1, "one layout row per game mode");

// A value the table does not know is laid out as the numbers mode.
const ModeLayout& LayoutOf(const LevelConfig& row) {
  return kModeLayouts[GameMode::Valid(row.gameMode) ? row.gameMode : GameMode::Numbers];
}

float SlotWidth(int items) { return std::min(160.0f, (kPanelSize.x - 60) / static_cast<float>(std::max(1, items)) - 16); }

// One answer slot: the row's items share the panel's width; the variant
// cards' one slot is large and square.
Vector2 SlotSize(const LevelConfig& row, const ModeLayout& layout) {
  if (layout.variantKeys) return {kShapeSlot, kShapeSlot};
  const float w = SlotWidth(GameMode::Items(row));
  return {w, std::max(w * 1.12f, 120.0f)};
}

// The question's hint line, in the game's language.
std::string HintFor(const LevelConfig& row, const ModeLayout& layout) {
  if (layout.hint) return Wording(layout.hint, layout.hintJa);
  return GameMode::Pictures(row) ? Wording("Remember the pictures!", "絵をおぼえよう!")
                                 : Wording("Remember the numbers!", "数字をおぼえよう!");
}

// The information bar, and the pause button beside it in the top corner
// (it goes with the bar when the result panel takes over).
void InfoBar(GameObject* canvas, GameManager& gm, GameObject* controller) {
  Image* bar = Deco(canvas, "InformationBar", Part("panel_info"), {-72, kInfoY}, {840, 150});
  bar->edged = true;
  GameObject* o = bar->gameObject();
  auto* info = o->AddComponent<informationUI>();
  // Left-aligned inside the bar's rounded end: "10/10" is wider than "1/10".
  info->round = Label(o, "Round", "1/10", 60, kInk, {-295, 4}, {170, 100}, TextAnchor::MiddleLeft);
  info->gameMode = Label(o, "Title", "", 64, kInk, {-15, 4}, {430, 100});  // the round controller names the level
  Deco(o, "CheckBadge", Part("check"), {255, 4}, {64, 64})->edged = true;
  info->correct = Label(o, "Correct", "0", 60, kInk, {345, 4}, {110, 100});
  gm.i_Ui = o;
  Image* pause = Picture(o, "PauseButton", "", {494, 0}, {140, 140});
  pause->SetSprite(Part("button_blue"));
  pause->edged = true;
  pause->gameObject()->AddComponent<Button>()->BindClick(controller, "Pause");
  for (float x : {-17.0f, 17.0f}) Deco(pause->gameObject(), "Bar", nullptr, {x, 4}, {20, 60}, Color::White());
}

// The pause dialog, on its own canvas over the level (under the adverts).
GameObject* PauseDialog(GameObject* controller) {
  GameObject* root = layout::Canvas("PauseDialog");
  root->GetComponent<tv::Canvas>()->SetSortingOrder(10);
  Image* shade = Picture(root, "Backdrop", "", {0, 0}, {1080, 1920}, kVeil);
  shade->transform().StretchToParent();  // takes the taps meant for the level
  Image* card = Deco(root, "Card", Part("panel_dialog"), {0, 40}, {760, 800});
  card->edged = true;
  GameObject* c = card->gameObject();
  Ja(Label(c, "Title", "Paused", 84, kInk, {0, 270}, {680, 120}), "一時停止");
  const struct {
    const char* name;
    const char* sprite;
    const char* english;
    const char* japanese;
    float y;
  } buttons[] = {{"Resume", "button_green", "Resume", "つづける", 90},
                 {"Retry", "button_blue", "Retry", "もう一度", -80},
                 {"Home", "button_orange", "Home", "ホーム", -250}};
  for (const auto& b : buttons) {
    Image* image = Picture(c, b.name, "", {0, b.y}, {480, 150});
    image->SetSprite(Part(b.sprite));
    image->edged = true;
    image->gameObject()->AddComponent<Button>()->BindClick(controller, b.name);
    Ja(KeyLabel(image->gameObject(), b.english, 64, {480, 150}), b.japanese);
  }
  return root;
}

void Gauge(GameObject* gameUI, GameManager& gm) {
  Image* back = Deco(gameUI, "Gage", Part("gauge_back"), {-50, kGaugeY}, {840, 44});
  back->edged = true;
  Image* fill = Deco(back->gameObject(), "Fill", Part("gauge_fill"), {0, 0}, {840, 44}, looks::Gauge(0));
  fill->transform().StretchToParent();
  fill->SetFillMethod(Image::FillMethod::Horizontal);
  fill->SetFillOrigin(Image::Left);
  if (access::Current().patterns) {
    Image* stripes = Deco(fill->gameObject(), "Pattern", nullptr, {0, 0}, {840, 44});
    stripes->transform().StretchToParent();
    stripes->SetFillMethod(Image::FillMethod::Horizontal);
    stripes->SetFillOrigin(Image::Left);
    stripes->SetEnabled(false);
  }
  gm.Gage = back->gameObject();
  gm.gageTime = Label(back->gameObject(), "Seconds", "10.0", 56, kInk, {480, 0}, {130, 80});
}

void ItemPlaces(GameObject* p, const LevelConfig& row, GameManager& gm, int places);
void FlashPlace(GameObject* p, const LevelConfig& row, GameManager& gm);
void ShapeQuestion(GameObject* p, GameManager& gm);

// The question panel: digit or picture places, or the question grid.
void QuestionPanel(GameObject* gameUI, const LevelConfig& row, const ModeLayout& layout, GameManager& gm) {
  const bool grid = GameMode::Grid(row.gameMode);
  Image* panel = Deco(gameUI, "QuestionImage", Part(grid ? "panel_grid" : "panel_question"), {0, grid ? kGridY : kPanelY},
                      grid ? Vector2{kGridFrame, kGridFrame} : kPanelSize);
  panel->edged = true;
  GameObject* p = panel->gameObject();
  p->SetTag("QuestionButton");
  p->AddComponent<QuestionAnime>();
  p->AddComponent<Animator>(QuestionPanelController());
  gm.QuestionImage = p;
  const int items = std::max(1, row.MaxNum);
  if (grid) {
    const int side = std::max(1, static_cast<int>(std::lround(std::sqrt(static_cast<double>(row.randomNum)))));
    const float step = kGridSide / static_cast<float>(side);
    for (int c = 0; c < row.randomNum; ++c) {
      float x = FromCentre(c % side, side) * step;
      float y = -FromCentre(c / side, side) * step;
      gm.QuestionImagePlace.push_back(Deco(p, "Cell" + std::to_string(c), gm.defaultAnswerButton, {x, y}, {step - 24, step - 24}));
      gm.QuestionImagePlace.back()->edged = true;
    }
    Caption(p, "Hint", HintFor(row, layout), 60, Color::White(), {0, -kGridFrame / 2 - 60}, {900, 90})->SetOutline(kDigitOutline, 5);
    return;
  }
  Ja(Caption(p, "Caption", "Remember!", 40, {0.55f, 0.42f, 0.33f, 1}, {0, kPanelSize.y / 2 - 40}, {600, 60}), "おぼえて!");
  switch (layout.question) {
    case ModeLayout::Question::Shape: ShapeQuestion(p, gm); break;
    case ModeLayout::Question::Flash: FlashPlace(p, row, gm); break;
    case ModeLayout::Question::Places: ItemPlaces(p, row, gm, items); break;
  }
  Caption(p, "Hint", HintFor(row, layout), 60, Color::White(), {0, kHintY - kPanelY}, {900, 90})->SetOutline(kDigitOutline, 5);
}

// One place per item, side by side.
void ItemPlaces(GameObject* p, const LevelConfig& row, GameManager& gm, int places) {
  const float step = std::min(200.0f, (kPanelSize.x - 80) / static_cast<float>(places));
  for (int i = 0; i < places; ++i) {
    float x = FromCentre(i, places) * step;
    if (GameMode::Pictures(row)) {
      Image* place = Deco(p, "Picture" + std::to_string(i), nullptr, {x, -20}, {step * 0.85f, step * 0.85f});
      place->SetPreserveAspect(true);
      place->SetEnabled(false);
      gm.QuestionGeometry2.push_back(place);
    }
    if (!GameMode::Pictures(row)) {
      Text* digit = Label(p, "Digit" + std::to_string(i), "", std::min(180.0f, step * 1.1f), kInk, {x, -20}, {step, 240});
      gm.QuestionNumber2.push_back(digit);
    }
  }
}

// The single flash place: a candy tile for digits (a cream one for
// pictures) that stays while its item blinks on and off. The picture place
// sits inside the digit place, so a turned place turns pictures as well.
void FlashPlace(GameObject* p, const LevelConfig& row, GameManager& gm) {
  Image* tile = Deco(p, "FlashTile", row.FlashGeo ? Part("slot") : UiSprite("buttons2", "buttons2_1"), {0, -28}, {220, 220});
  tile->edged = true;
  Text* digit = Label(tile->gameObject(), "Digit0", "", 160, Color::White(), {0, 6}, {220, 220});
  digit->SetOutline(kDigitOutline, 8);
  gm.QuestionNumber2.push_back(digit);
  if (row.FlashGeo) {
    Image* picture = Deco(digit->gameObject(), "Picture0", nullptr, {0, -6}, {180, 180}, {1, 1, 1, 0});
    picture->SetPreserveAspect(true);
    picture->SetEnabled(false);
    gm.QuestionGeometry2.push_back(picture);
  }
}

// The shape question: one large picture, turned by the shape component.
void ShapeQuestion(GameObject* p, GameManager& gm) {
  Image* picture = Deco(p, "ShapePicture", nullptr, {0, -25}, {220, 220});
  picture->SetPreserveAspect(true);
  picture->SetEnabled(false);
  if (shape* sp = gm.gameObject()->GetComponent<shape>()) sp->q_image = picture;
}

// The row of answer slots (modes with slots).
void SlotRow(GameObject* answers, const LevelConfig& row, const ModeLayout& layout, GameManager& gm) {
  Image* panel = Deco(answers, "AnswerSlots", Part("panel_question"), {0, kPanelY}, kPanelSize);
  panel->edged = true;
  GameObject* p = panel->gameObject();
  p->SetTag("AnswerButtons2");
  p->AddComponent<AnswerButton2Event>();
  p->AddComponent<Animator>(SlotRowController());
  Text* caption = Ja(Caption(p, "Caption", "Your answer", 40, {0.55f, 0.42f, 0.33f, 1}, {0, kPanelSize.y / 2 - 40}, {600, 60}),
                     "あなたのこたえ");
  Text* right = Ja(Caption(p, "RightAnswer", "Right answer", 40, kCoral, {0, kPanelSize.y / 2 - 40}, {600, 60}), "正しいこたえ");
  right->gameObject()->SetActive(false);
  // Variant cards show the right one themselves; the slot stays the player's.
  auto* notice = layout.variantKeys ? nullptr : gm.gameObject()->GetComponent<RoundNotice>();
  if (notice) {
    notice->yourAnswer = caption->gameObject();
    notice->rightAnswer = right->gameObject();
  }
  // The verdict in the panel's top corner, clear of the caption and the slots.
  const Vector2 verdictAt{kPanelSize.x / 2 - 50, kPanelSize.y / 2 - 45};
  // The round icons stand out in high contrast like the cards they lie on.
  Image* check = Deco(p, "Check", Part(looks::Verdict(true)), verdictAt, {80, 80});
  check->edged = true;
  check->gameObject()->SetActive(false);
  Image* cross = Deco(p, "Cross", Part(looks::Verdict(false)), verdictAt, {80, 80});
  cross->edged = true;
  cross->gameObject()->SetActive(false);
  const int items = std::max(1, GameMode::Items(row));
  const auto [w, h] = SlotSize(row, layout);
  for (int i = 0; i < items; ++i) {
    float x = FromCentre(i, items) * (w + 16);
    Image* slot = Deco(p, "Slot" + std::to_string(i), gm.defaultAnswerButton, {x, -20}, {w, h});
    slot->edged = true;
    GameObject* s = slot->gameObject();
    auto* parts = s->AddComponent<AnswerImageSetting>();
    Text* digit = Label(s, "Digit", "", std::min(120.0f, w * 0.8f), kInk, {0, 2}, {w, h});
    digit->SetOutline(Color::White(), 4);
    parts->_text = digit;
    Image* picture = Deco(s, "Picture", nullptr, {0, 0}, {w * 0.8f, w * 0.8f});
    picture->SetPreserveAspect(true);
    picture->SetEnabled(false);
    parts->_image = picture;
    gm.AnswerImage.push_back(s);
    gm.AnswerButton2Image.push_back(slot);
    gm.AnswerText2.push_back(digit);
    gm.AnswerImage2.push_back(picture);
    if (layout.variantKeys && i == 0) gm.ShapeModeImage = picture;
  }
}

Button* ControlKey(GameObject* keys, const char* name, const char* sprite, Vector2 position, Vector2 size,
                   GameObject* controller, const char* handler) {
  Image* image = Picture(keys, name, "", position, size);
  image->SetSprite(Part(sprite));
  image->edged = true;
  GameObject* o = image->gameObject();
  o->SetTag("Buttons");
  Button* b = o->AddComponent<Button>();
  b->BindClick(controller, handler);
  return b;
}

// An answer key: a random candy look, the value's digit or picture, and the
// highlight layer that goes off once the keys have shown up.
void ValueKey(GameObject* keys, int value, Vector2 position, Vector2 size, const LevelConfig& row,
              const ModeLayout& layout, GameManager& gm, GameObject* controller) {
  Image* image = Picture(keys, "Key" + std::to_string(value), "", position, size);
  image->SetSprite(UiSprite("buttons", "buttons_" + std::to_string(value % 10)));
  image->edged = true;
  GameObject* o = image->gameObject();
  o->SetTag("Buttons");
  o->AddComponent<RandomButtonSet>();
  o->AddComponent<Button>()->BindClick(controller, "ButtonPressed", value);
  if (GameMode::Pictures(row)) {
    Image* picture = Deco(o, "Picture", Resources::LoadSprite(gm.GeoPath + std::to_string(value)), {0, 6},
                          {size.y * 0.72f, size.y * 0.72f});
    picture->SetPreserveAspect(true);
  } else {
    KeyLabel(o, std::to_string(value), 96, size);
  }
  if (!layout.keyHighlight) return;
  Image* add = Deco(o, "add", nullptr, {0, 0}, size, {1, 1, 1, 0.35f});
  add->transform().StretchToParent();
  add->SetMaterial(Material::AdditiveGlow);
}

// The shape variant keys, two by two: cream cards, each showing one variant
// (the shape component's answer pictures, index = variant).
void ShapeKeys(GameObject* keys, GameManager& gm, GameObject* controller) {
  shape* sp = gm.gameObject()->GetComponent<shape>();
  // The rows leave room between them for the next-round button at (0, -256,
  // 480 x 160), which shows between the keys kept after a wrong pick.
  const Vector2 size{364, 230};
  for (int v = 0; v < GameMode::ShapeVariants; ++v) {
    Vector2 at{v % 2 == 0 ? -200.0f : 200.0f, v < 2 ? -176 + 10 + size.y / 2 : -336 - 14 - size.y / 2};
    Image* image = Picture(keys, "Key" + std::to_string(v), "", at, size);
    image->SetSprite(Part("panel_dialog"));
    image->edged = true;
    GameObject* o = image->gameObject();
    o->SetTag("Buttons");
    o->AddComponent<Button>()->BindClick(controller, "ButtonPressed", v);
    Image* picture = Deco(o, "Picture", nullptr, {0, 6}, {200, 200});
    picture->SetPreserveAspect(true);
    if (sp) sp->a_image[static_cast<size_t>(v)] = picture;
    Image* add = Deco(o, "add", nullptr, {0, 0}, size, {1, 1, 1, 0.35f});
    add->transform().StretchToParent();
    add->SetMaterial(Material::AdditiveGlow);
  }
}

void KeyPad(GameObject* answers, const LevelConfig& row, const ModeLayout& layout, GameManager& gm, GameObject* controller) {
  GameObject* keys = Stretch(answers, "Keys");
  keys->SetTag("numButton");
  keys->AddComponent<buttonNumAnime>();
  keys->AddComponent<Animator>(KeysController(false, layout.variantKeys));
  const float cols3[3] = {-280, 0, 280};
  if (GameMode::Digits(row)) {
    for (int d = 1; d <= 9; ++d) {
      ValueKey(keys, d, {cols3[(d - 1) % 3], kKeyRows[(d - 1) / 3]}, kKeySize, row, layout, gm, controller);
    }
    ControlKey(keys, "KeyDelete", "key_delete", {cols3[0], kKeyRows[3]}, kKeySize, controller, "NumDelete");
    ValueKey(keys, 0, {cols3[1], kKeyRows[3]}, kKeySize, row, layout, gm, controller);
    ControlKey(keys, "KeyOK", "key_ok", {cols3[2], kKeyRows[3]}, kKeySize, controller, "CheckAnswer");
    return;
  }
  if (layout.variantKeys) {
    ShapeKeys(keys, gm, controller);
    ControlKey(keys, "KeyDelete", "key_delete", {-280, kKeyRows[3]}, kKeySize, controller, "NumDelete");
    ControlKey(keys, "KeyOK", "key_ok", {280, kKeyRows[3]}, kKeySize, controller, "CheckAnswer");
    return;
  }
  const int values = std::max(1, row.randomNum);
  const int cols = values <= 6 && values != 4 ? 3 : (values == 4 ? 2 : 4);
  const float width = cols == 4 ? 200 : kKeySize.x;
  const float pitch = cols == 4 ? 215 : 280;
  for (int v = 0; v < values; ++v) {
    int r = v / cols, c = v % cols;
    int inRow = std::min(cols, values - r * cols);
    float x = FromCentre(c, inRow) * pitch;
    ValueKey(keys, v, {x, kKeyRows[std::min(r, 2)]}, {width, kKeySize.y}, row, layout, gm, controller);
  }
  const float last = kKeyRows[std::min(3, (values + cols - 1) / cols)];
  ControlKey(keys, "KeyDelete", "key_delete", {-280, last}, kKeySize, controller, "NumDelete");
  ControlKey(keys, "KeyOK", "key_ok", {280, last}, kKeySize, controller, "CheckAnswer");
}

void AnswerGrid(GameObject* answers, const LevelConfig& row, GameManager& gm, GameObject* controller) {
  // The grid sits at the holder's centre, so its shake keeps it in place.
  GameObject* holder = Rect(answers, row.PlaceRotate ? "PlaceRotate" : "GridHolder", {0, kGridY},
                            {kGridFrame, kGridFrame});
  if (row.PlaceRotate) {
    holder->SetTag("PlaceRotate");
    auto c = std::make_shared<AnimatorController>("PlaceRotate");
    c->AddBool("showUp");
    c->AddBool("okPressed");
    c->AddBool("not_cleared");
    AnimationClip turn("turn", 0.6f);
    turn.AddTrack("", TrackProperty::Rotation).Key(0, 0.0f, Ease::InOutCubic).Key(0.6f, 90.0f);
    AnimationClip back("back", 0.3f);
    back.AddTrack("", TrackProperty::Rotation).Key(0, 90.0f, Ease::InOutQuad).Key(0.3f, 0.0f);
    // Back at rest: the judgement's flags and "showUp" are cleared, so the
    // frame waits for the next answer instead of turning again.
    back.AddEndEvent("animeEnd");
    back.AddEndEvent("not_clear_animeEnd");
    c->AddState("Still", nullptr);
    c->AddState("Turn", Clip(std::move(turn)));
    c->AddState("Back", Clip(std::move(back)));
    c->AddTransition("Still", "Turn").When("showUp");
    c->AddTransition("Turn", "Back").When("okPressed");
    c->AddTransition("Turn", "Back").When("not_cleared");
    c->AddTransition("Back", "Still").ExitTime(1);
    holder->AddComponent<Animator>(ControllerPtr(c));
    holder->AddComponent<buttonNumAnime>();
  }
  Image* panel = Deco(holder, "Grid", Part("panel_grid"), {0, 0}, {kGridFrame, kGridFrame});
  GameObject* g = panel->gameObject();
  g->SetTag("numButton");
  g->AddComponent<buttonNumAnime>();
  // A right answer makes room for its banner and combo; a wrong one stays to
  // show the right cells.
  g->AddComponent<Animator>(KeysController(false, true, true));
  // Over the grid's top edge, where the right answer's caption shows after a miss.
  Image* check = Deco(g, "Check", Part("check"), {0, kGridFrame / 2 + 34}, {60, 60});
  check->edged = true;
  check->gameObject()->SetActive(false);
  const int side = std::max(1, static_cast<int>(std::lround(std::sqrt(static_cast<double>(row.randomNum)))));
  const float step = kGridSide / static_cast<float>(side);
  for (int c = 0; c < row.randomNum; ++c) {
    float x = FromCentre(c % side, side) * step;
    float y = -FromCentre(c / side, side) * step;
    Image* cell = Picture(g, "Cell" + std::to_string(c), "", {x, y}, {step - 24, step - 24});
    cell->SetSprite(gm.defaultAnswerButton);
    cell->edged = true;
    GameObject* o = cell->gameObject();
    o->SetTag("Buttons");
    Button* press = o->AddComponent<Button>();
    press->BindClick(controller, "ButtonPressed", c);
    // The cells show the judgement in their colours; no tint over it.
    press->colorTint = false;
    auto* parts = o->AddComponent<AnswerImageSetting>();
    // Ink, red or white order numbers on light or grey cells: a dark rim
    // makes each of them read on each.
    parts->_text = Label(o, "Order", "", std::min(120.0f, step * 0.5f), kInk, {0, 4}, {step, step});
    parts->_text->SetOutline(kDigitOutline, 5);
    if (access::Current().patterns) {
      // Wrong is told by a cross as well as by grey.
      const float mark = (step - 24) * 0.4f;
      Image* wrong = Deco(o, "WrongMark", Part("cross"), {(step - 24) * 0.3f, (step - 24) * 0.3f}, {mark, mark});
      wrong->edged = true;
      wrong->gameObject()->SetActive(false);
    }
    gm.AnserButtons.push_back(o);
  }
  Text* right = Ja(Caption(answers, "RightAnswer", "Right answer", 48, kCoral, {0, kGridCaptionY}, {900, 60}), "正しいこたえ");
  right->SetOutline(Color::White(), 4);
  right->gameObject()->SetActive(false);
  if (auto* notice = gm.gameObject()->GetComponent<RoundNotice>()) notice->rightAnswer = right->gameObject();
  GameObject* keys = Rect(answers, "GridKeys", {0, -560}, {900, 200});
  ControlKey(keys, "KeyDelete", "key_delete", {-150, 0}, kKeySize, controller, "NumDelete");
  ControlKey(keys, "KeyOK", "key_ok", {150, 0}, kKeySize, controller, "CheckAnswer");
}

void StartPanel(GameObject* canvas) {
  GameObject* panel = Stretch(canvas, "StartPanel");
  RawImage* veil = panel->AddComponent<RawImage>();
  veil->SetColor(kVeil);
  Deco(panel, "Card", Part("panel_dialog"), {0, 60}, {860, 600})->edged = true;
  // Worded at once too (the panel's own start hook words it a frame later).
  Ja(Label(panel, "ReadyText", "Ready to play?", 84, kInk, {0, 190}, {800, 140}), "ゲームをはじめますか？", 64);
  Image* button = Picture(panel, "StartButton", "", {0, -60}, {560, 190});
  button->SetSprite(Part("button_play"));
  button->edged = true;
  Button* press = button->gameObject()->AddComponent<Button>();
  press->BindClick(panel, "ButtonPressed");
  Ja(KeyLabel(button->gameObject(), "START", 84, {560, 190}), "スタート")->gameObject()->SetName("Text");
  auto* start = panel->AddComponent<PlayStartAnime>();
  start->maxScale = 0.9f;
  start->scaleSpeed = 2;
  panel->AddComponent<Animator>(StartPanelController());
}

}  // namespace

GameManager* BuildLevelScene(const LevelConfig& row, const LevelSceneParts& parts) {
  CreateSettingObject();
  CreateSoundObjects(1);

  GameObject* background = GameObject::Create("Background");
  SpriteRenderer* bg = background->AddComponent<SpriteRenderer>();

  GameObject* controller = GameObject::Create("GameController");
  controller->SetTag("GameController");
  auto* gm = controller->AddComponent<GameManager>();
  auto* bm = controller->AddComponent<ButtonManager>();
  if (parts.advert) controller->AddComponent<ad>();
  auto* notice = controller->AddComponent<RoundNotice>();
  const ModeLayout& layout = LayoutOf(row);
  auto* keyboard = controller->AddComponent<KeyboardInput>();
  keyboard->digits = GameMode::Digits(row);
  keyboard->shapeKeys = layout.variantKeys;
  if (layout.question == ModeLayout::Question::Shape) controller->AddComponent<shape>()->gameLevel = row.gameLevel;
  gm->SetLevel(row);
  gm->bg = bg;
  gm->defaultAnswerButton = Part(GameMode::Grid(row.gameMode) ? "cell" : "slot");
  auto* templates = controller->AddComponent<OwnedTemplates>();
  gm->countDownAnime = templates->Keep(CountDownTemplate());
  // A grid's banners wait for the judged grid to leave the place they show in;
  // the next-round button comes up a little after them, as the banner settles.
  const float celebrate = GameMode::Grid(row.gameMode) ? kGridLeftSeconds : 0;
  gm->NumRoundButton = templates->Keep(NextRoundTemplate(celebrate + kKeysLeftSeconds));
  for (int r = 0; r < 3; ++r) {
    gm->correctEffect.push_back(templates->Keep(BannerTemplate(r, celebrate)));
    gm->CorrectParticle.push_back(templates->Keep(ParticleTemplate(r, celebrate)));
  }
  gm->Combo = templates->Keep(ComboTemplate(celebrate));
  // The copy of an entry takes the size of the entry in its slot.
  const float slot = SlotSize(row, layout).x;
  bm->answerButtonEffect = templates->Keep(PressEffectTemplate(std::min(120.0f, slot * 0.8f), slot * 0.8f, GameMode::Grid(row.gameMode)));

  GameObject* canvas = layout::Canvas("Canvas");
  GameObject* gameUI = Stretch(canvas, "gameUI");
  gm->gameUI = gameUI;
  Image* back = Deco(gameUI, "CountDownBack", nullptr, {0, 0}, {1080, 1920}, {kVeil.r, kVeil.g, kVeil.b, 0.25f});
  back->transform().StretchToParent();
  gm->CountDownBack = back;
  QuestionPanel(gameUI, row, layout, *gm);
  Gauge(gameUI, *gm);
  GameObject* answers = Stretch(gameUI, "AnswerButtons");
  gm->AnswerButtons = answers;
  // The keys and the gauge come up all at once when the question ends.
  answers->AddComponent<PreparedAhead>();
  gm->Gage->AddComponent<PreparedAhead>();
  if (GameMode::Grid(row.gameMode)) {
    AnswerGrid(answers, row, *gm, controller);
  } else {
    SlotRow(answers, row, layout, *gm);
    KeyPad(answers, row, layout, *gm, controller);
  }
  gm->CountDown = Ja(Label(gameUI, "CountDown", "Get ready!", 84, Color::White(), {0, -420}, {900, 140}), "よーい!");
  gm->CountDown->SetOutline(kDigitOutline, 6);
  notice->timeUp = Ja(Label(gameUI, "TimeUp", "Time's up!", 60, kCoral, {0, kNoticeY}, {900, 76}), "時間切れ!");
  notice->timeUp->SetOutline(Color::White(), 5);
  notice->timeUp->gameObject()->SetActive(false);
  InfoBar(canvas, *gm, controller);
  GameObject* result = Stretch(canvas, "resultUI");
  gm->resultUI = result;
  if (parts.resultPanel) BuildResultPanel(result, *gm);
  StartPanel(canvas);
  Image* black = Deco(canvas, "black", nullptr, {0, 0}, {1080, 1920}, Color::Black());
  black->transform().StretchToParent();
  black->gameObject()->AddComponent<Animator>(BlackController());
  gm->black = black->gameObject();
  controller->AddComponent<PauseMenu>()->dialog = PauseDialog(controller);
  return gm;
}

void RegisterLevelScenes(const LevelTable& levels) {
  for (const LevelConfig& row : levels.rows()) {
    std::string name = (row.challenge ? "Challenge" : "Level") + std::to_string(row.level);
    SceneManager::Register(name, row.challenge ? -1 : row.level, [row](Scene&) { BuildLevelScene(row); });
  }
}

}  // namespace tv
