// The overlay's objects and its F3 toggle.
#include "diagnostics/DiagnosticsOverlay.h"

#include <SDL_keycode.h>

#include <string>

#include "diagnostics/CatchLog.h"
#include "diagnostics/FpsDisplay.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "widgets/Layout.h"

namespace tv {
namespace {

// Within the house margins (48 at the sides, 120 at the top).
constexpr Vector2 kPanelPosition{0, 340};
constexpr Vector2 kPanelSize{984, 1000};
constexpr float kPadding = 24;
constexpr float kFpsHeight = 40;
constexpr float kSmallPrint = 32;
constexpr Color kPanelColor{0, 0, 0, 0.8f};  // the scene shows through, faintly
constexpr Color kFpsColor{0xA3 / 255.f, 0xCB / 255.f, 0x38 / 255.f, 1};  // lime

}  // namespace

void DiagnosticsOverlay::SetVisible(bool value) {
  visible_ = value;
  // Only the Canvas component is switched off; the root object stays active, so Update goes on
  // seeing F3 and can show the overlay again.
  if (Canvas* canvas = gameObject()->GetComponent<Canvas>()) canvas->SetEnabled(value);
  // The frame-rate object is deactivated as a whole, which stops its counting; activating it runs
  // FpsDisplay::OnEnable, which restarts the count.
  if (fpsObject) fpsObject->SetActive(value);
}

void DiagnosticsOverlay::Update() {
  if (Input::GetKeyDown(SDLK_F3)) SetVisible(!visible_);
}

void AttachDiagnosticsOverlay(bool visible) {
  GameObject* kept = Engine::Current().persistentRoot().FindChild(DiagnosticsOverlay::kObjectName);
  // An object already marked destroyed counts as absent, so a new overlay is built in its place.
  if (kept && !kept->destroyed()) {
    if (auto* overlay = kept->GetComponent<DiagnosticsOverlay>()) overlay->SetVisible(visible);
    return;
  }

  GameObject* root = layout::Canvas(std::string(DiagnosticsOverlay::kObjectName));
  root->GetComponent<Canvas>()->SetSortingOrder(DiagnosticsOverlay::kSortingOrder);
  auto* overlay = root->AddComponent<DiagnosticsOverlay>();

  Image* panel = layout::Picture(root, "Console", "", kPanelPosition, kPanelSize, kPanelColor);
  panel->raycastTarget = false;  // taps go through to the scene

  const float innerWidth = kPanelSize.x - 2 * kPadding;
  // Offsets run from the panel's centre: the inner top edge is 1000 / 2 - 24 = 476, so the
  // frame-rate line, 40 high, is centred at 456.
  const float top = kPanelSize.y / 2 - kPadding;
  Text* fps = layout::Label(panel->gameObject(), "Fps", "", kSmallPrint, kFpsColor,
                            {0, top - kFpsHeight / 2}, {innerWidth, kFpsHeight}, TextAnchor::UpperRight);
  fps->gameObject()->AddComponent<FpsDisplay>();
  overlay->fpsObject = fps->gameObject();

  // The log fills what remains: 1000 - 48 - 40 = 912 high, centred at 476 - 40 - 456 = -20, which
  // ends it 24 above the panel's bottom edge.
  const float logHeight = kPanelSize.y - 2 * kPadding - kFpsHeight;
  Text* log = layout::Label(panel->gameObject(), "Log", "", kSmallPrint, Color::White(),
                            {0, top - kFpsHeight - logHeight / 2}, {innerWidth, logHeight},
                            TextAnchor::UpperLeft);
  // After the text element: the console binds it in its creation hook.
  log->gameObject()->AddComponent<CatchLog>();

  GameObject::DontDestroyOnLoad(root);
  // Comes after fpsObject is set; earlier, a hidden start would leave the frame-rate object
  // active.
  overlay->SetVisible(visible);
}

}  // namespace tv
