// Shared by the advert tests: the headless engine fixture with the provider's
// options set per test, and taps on overlay elements.
#pragma once

#include "platform/ads/HouseAdView.h"
#include "platform/ads/MobileAds.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"
#include "support/EngineFixture.h"

namespace tv::test {

class AdsFixture : public EngineFixture {
 protected:
  void SetUp() override {
    MobileAds::Configure(AdsOptions{});
    EngineFixture::SetUp();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    MobileAds::Configure(AdsOptions{});
  }

  // Options for this test; a change of clock needs a provider made anew.
  void UseOptions(const AdsOptions& options) {
    MobileAds::Configure(options);
    RestartEngine();
  }

  HouseAdView* View() const {
    SimulatedAds* provider = SimulatedAds::Running();
    return provider ? provider->view() : nullptr;
  }
  bool FullScreenShown() const {
    HouseAdView* view = View();
    return view && view->fullScreen()->activeInHierarchy();
  }
  bool BannerShown() const {
    HouseAdView* view = View();
    return view && view->banner()->activeInHierarchy();
  }

  // A tap on the middle of `o`, handled in the next frame.
  void Tap(const GameObject& o) {
    auto c = Canvas::GetWorldCorners(o);
    Input::InjectClick((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
    Frames(1);
  }
};

}  // namespace tv::test
