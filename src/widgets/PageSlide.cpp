/*
 * Moves a page and the one beneath it side by side, 1080 units apart. Open and Close activate the
 * page coming in and restart the clock; Update does the moving, then hides the page that has left
 * the view. Calls made during a slide are ignored.
 */
#include "widgets/PageSlide.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/anim/Easing.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace tv {
namespace {
constexpr float kSlide = 1080;
constexpr float kSeconds = 0.3f;  // as the title's own page changes
}  // namespace

void PageSlide::Open() {
  if (sliding()) return;
  gameObject()->SetActive(true);
  gameObject()->transform().SetLocalPosition({kSlide, 0, 0});
  opening_ = true;
  time_ = 0;
}

void PageSlide::Close() {
  if (sliding() || !gameObject()->activeSelf()) return;
  // The end of the opening hid this page, so it must be active again to be seen sliding back.
  if (returnPage) returnPage->SetActive(true);
  opening_ = false;
  time_ = 0;
}

void PageSlide::Update() {
  if (time_ < 0) return;
  // Reduced motion: the page is there at once.
  time_ = Animator::reducedMotion() ? kSeconds : time_ + Time::deltaTime;
  const float u = Evaluate(Ease::InOutQuad, std::min(1.0f, time_ / kSeconds));
  // Halfway, at 0.15 s, u is 0.5: this page stands at 540 and the other at -540.
  const float x = opening_ ? kSlide * (1 - u) : kSlide * u;
  gameObject()->transform().SetLocalPosition({x, 0, 0});
  if (returnPage) returnPage->transform().SetLocalPosition({x - kSlide, 0, 0});
  if (time_ < kSeconds) return;
  time_ = -1;
  if (opening_) {
    if (returnPage) returnPage->SetActive(false);
  } else {
    gameObject()->SetActive(false);
  }
}

}  // namespace tv
