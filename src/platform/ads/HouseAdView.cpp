// HouseAdView: the overlay's elements and their updates.
#include "platform/ads/HouseAdView.h"

#include "platform/ads/SimulatedAds.h"
#include "platform/core/AppIdentity.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLanguage.h"

namespace tv {
namespace {

// The game's paper, ink and candy colours.
constexpr Color kCream{1.0f, 0xF6 / 255.f, 0xE5 / 255.f, 1};
constexpr Color kInk{0x52 / 255.f, 0x21 / 255.f, 0, 1};
constexpr Color kCoral{1.0f, 0x6F / 255.f, 0x61 / 255.f, 1};
constexpr Color kSunflower{0xFE / 255.f, 0xCA / 255.f, 0x57 / 255.f, 1};
constexpr Color kMint{0x1D / 255.f, 0xD1 / 255.f, 0xA1 / 255.f, 1};
constexpr Color kSky{0x48 / 255.f, 0xDB / 255.f, 0xFB / 255.f, 1};
constexpr Color kPeriwinkle{0x5F / 255.f, 0x7C / 255.f, 1.0f, 1};
constexpr Color kShade{0.10f, 0.06f, 0.18f, 0.92f};

GameObject* Box(GameObject* parent, const char* name, Vector2 position, Vector2 size) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform().SetAnchoredPosition(position);
  o->transform().SetSizeDelta(size);
  return o;
}

Image* Fill(GameObject* parent, const char* name, Vector2 position, Vector2 size, Color color) {
  Image* image = Box(parent, name, position, size)->AddComponent<Image>();
  image->SetColor(color);
  return image;
}

Text* Words(GameObject* parent, const char* name, std::string text, float size, Color color, Vector2 position,
            Vector2 box, TextAnchor alignment = TextAnchor::MiddleCenter) {
  Text* t = Box(parent, name, position, box)->AddComponent<Text>();
  t->SetFont(Font::Default());
  t->SetFontSize(size);
  t->SetColor(color);
  t->SetAlignment(alignment);
  t->SetText(std::move(text));
  return t;
}

// Four cells lit as in a memory round: the game's own picture.
void Cells(GameObject* parent, Vector2 centre, float cell) {
  const Color colors[4] = {kCoral, kSunflower, kMint, kSky};
  const float gap = cell * 0.2f;
  for (int i = 0; i < 4; ++i) {
    // Centres the row: a cell of 150 has a gap of 30, so the four centres lie at -270, -90, 90 and
    // 270 from centre.x.
    float x = centre.x + (static_cast<float>(i) - 1.5f) * (cell + gap);
    Fill(parent, "Cell", {x, centre.y}, {cell, cell}, colors[i])->raycastTarget = false;
  }
}

}  // namespace

// Build runs before the caller gets the view, because the two Show methods use the element
// pointers it fills without checking them for null.
HouseAdView* HouseAdView::Create(GameObject& root) {
  GameObject* overlay = GameObject::Create("AdsOverlay", &root);
  overlay->AddComponent<Canvas>()->SetSortingOrder(kSortingOrder);
  HouseAdView* view = overlay->AddComponent<HouseAdView>();
  view->Build();
  return view;
}

// Creates both adverts once and leaves them hidden; later calls only switch, place and reword
// them. The translated texts start empty, since Reword, the last step, needs their pointers set.
void HouseAdView::Build() {
  GameObject* root = gameObject();

  // Banner: a cream strip with the logo, a line and the "Ad" mark.
  banner_ = GameObject::Create("Banner", root);
  banner_->AddComponent<Image>()->SetColor(kCream);
  Fill(banner_, "Rim", {0, 0}, {0, 6}, kPeriwinkle)->raycastTarget = false;
  // Child 0 is the rim only because it is the first child added to the banner. The anchors stretch
  // it along the top edge, and its size of {0, 6} adds no width and makes it 6 units high.
  banner_->GetChild(0)->transform().SetAnchors({0, 1}, {1, 1});
  banner_->GetChild(0)->transform().SetPivot({0.5f, 1});
  Words(banner_, "Logo", GetAppIdentity().name, 72, kInk, {-250, 0}, {460, 150});
  bannerTagline_ = Words(banner_, "Tagline", "", 36, kInk, {250, 0}, {500, 150});
  bannerMark_ = Words(banner_, "AdMark", "", 28, kPeriwinkle, {-505, 50}, {60, 40});
  banner_->SetActive(false);

  // Full-screen house advert: shade, panel, logo, cells, countdown, close.
  fullScreen_ = GameObject::Create("FullScreen", root);
  fullScreen_->transform().StretchToParent();
  fullScreen_->AddComponent<Image>()->SetColor(kShade);  // takes every tap under it
  GameObject* panel = Fill(fullScreen_, "Panel", {0, 20}, {920, 1280}, kCream)->gameObject();
  Words(panel, "Logo", GetAppIdentity().name, 180, kInk, {0, 430}, {860, 240});
  tagline_ = Words(panel, "Tagline", "", 44, kInk, {0, 250}, {800, 120});
  Cells(panel, {0, 20}, 150);
  caption_ = Words(panel, "Caption", "", 44, kInk, {0, -250}, {800, 80});
  countdown_ = Words(panel, "Countdown", "", 120, kCoral, {0, -400}, {800, 180});
  fullScreenMark_ = Words(fullScreen_, "AdMark", "", 32, kSunflower, {-440, 780}, {100, 60});
  Image* close = Fill(fullScreen_, "Close", {400, 780}, {150, 150}, kCoral);
  close_ = close->gameObject()->AddComponent<Button>();
  // The provider is looked up at the tap, so the button holds no pointer that could outlive it.
  // Closing ends the provider's session; the overlay itself is hidden when the provider next
  // updates the view.
  close_->onClick.push_back([] {
    if (SimulatedAds* provider = SimulatedAds::Running()) provider->CloseFullScreen();
  });
  Text* cross = Words(close->gameObject(), "Label", "X", 84, Color::White(), {0, 4}, {150, 150});
  cross->SetOutline({0, 0, 0, 0.35f}, 3);
  fullScreen_->SetActive(false);
  Reword();
}

// The advert speaks the game's language; it outlives scene loads, so it
// follows a change of language when next shown.
void HouseAdView::Reword() {
  // Both Show methods compare this with the current revision, so a language change costs one
  // rewording and not one each frame.
  wordedRevision_ = UiLanguage::Revision();
  UiLanguage::Word(*bannerTagline_, "Train your memory daily", "まいにち きおくりょくトレーニング");
  UiLanguage::Word(*bannerMark_, "Ad", "広告");
  UiLanguage::Word(*tagline_, "A few seconds a day keep your memory sharp.", "1日数秒で、きおくりょくをいつもシャープに。");
  UiLanguage::Word(*fullScreenMark_, "Ad", "広告");
  secondsLeft_ = -1;  // the caption is worded again at the next show
}

// The provider calls this every frame, so the layout is redone only when a visible banner's size
// or position differs from the last one. The values passed while hiding are ignored and do not
// disturb what is remembered.
void HouseAdView::ShowBanner(bool visible, AdSize size, AdPosition position) {
  if (wordedRevision_ != UiLanguage::Revision()) Reword();
  if (visible && (size.width != bannerSize_.width || size.height != bannerSize_.height ||
                  position != bannerPosition_)) {
    bannerSize_ = size;
    bannerPosition_ = position;
    // A 320 x 50 banner gets 50/320 of the canvas width, about 0.156 of it, as its height. A width
    // of zero gives height 0 and avoids the division.
    const float height = size.width > 0 ? Canvas::kWidth * static_cast<float>(size.height) /
                                               static_cast<float>(size.width)
                                         : 0;
    // Anchor and pivot share this value, which keeps the strip flush with its edge and inside the
    // canvas: 1 at the top, 0 at the bottom.
    const float edge = position == AdPosition::Top ? 1.0f : 0.0f;
    RectTransform& t = banner_->transform();
    t.SetAnchors({0, edge}, {1, edge});
    t.SetPivot({0.5f, edge});
    t.SetAnchoredPosition({0, 0});
    t.SetSizeDelta({0, height});
  }
  banner_->SetActive(visible);
}

void HouseAdView::ShowFullScreen(bool visible, bool rewarded, int secondsLeft) {
  if (wordedRevision_ != UiLanguage::Revision()) Reword();
  fullScreen_->SetActive(visible);
  if (!visible) {
    // The provider's count is never negative, so -1 matches no real one and the next show writes
    // its texts afresh.
    secondsLeft_ = -1;
    return;
  }
  // Many frames share one count, because the provider rounds the time left up: 4.2 seconds and 4.9
  // seconds both arrive as 5. The texts change only when the count or the kind of advert does.
  if (rewarded == rewarded_ && secondsLeft == secondsLeft_) return;
  rewarded_ = rewarded;
  secondsLeft_ = secondsLeft;
  // At zero the digits are cleared and the caption gives the outcome, but the panel stays up until
  // the session is closed.
  if (secondsLeft > 0) {
    if (rewarded) UiLanguage::Word(*caption_, "Your reward in", "ごほうびまで あと");
    else UiLanguage::Word(*caption_, "This advert ends in", "広告がおわるまで あと");
    countdown_->SetText(std::to_string(secondsLeft));
  } else {
    if (rewarded) UiLanguage::Word(*caption_, "Reward earned!", "ごほうびゲット!");
    else UiLanguage::Word(*caption_, "Thanks for watching!", "見てくれてありがとう!");
    countdown_->SetText("");
  }
}

// Clears the provider's pointer to this view, which it would otherwise use on its next frame. If
// the provider has already gone, Running returns null and there is nothing to clear.
void HouseAdView::OnDestroy() {
  if (SimulatedAds* provider = SimulatedAds::Running()) provider->ViewGone(this);
}

}  // namespace tv
