// SimulatedAds: the request outcomes, the worker that waits out the delays,
// the frame hand-over and the overlay's bookkeeping.
#include "platform/ads/SimulatedAds.h"

#include <cmath>
#include <system_error>

#include "platform/ads/BannerView.h"
#include "platform/ads/HouseAdView.h"
#include "platform/ads/MobileAds.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace tv {
namespace {

// Frame times are sums of float steps: a delay that ends on a frame must not
// miss it by a rounding error.
constexpr double kEpsilon = 1e-6;

std::unique_ptr<SimulatedAds>& Instance() {
  static std::unique_ptr<SimulatedAds> instance;
  return instance;
}

Engine*& InstanceEngine() {
  static Engine* engine = nullptr;
  return engine;
}

// Ties the provider to its engine: the engine tears the overlay down with its
// persistent objects, and the provider (and its worker) go with it, before
// the engine that the worker posts to is gone.
class ProviderLifetime : public Component {
 public:
  void OnDestroy() override {
    InstanceEngine() = nullptr;
    Instance().reset();
  }
};

}  // namespace

SimulatedAds* SimulatedAds::Get() {
  if (!Engine::HasCurrent()) return nullptr;
  Engine& engine = Engine::Current();
  if (Instance() && InstanceEngine() == &engine) return Instance().get();
  Instance().reset();
  Instance().reset(new SimulatedAds(engine));
  InstanceEngine() = &engine;
  // The overlay is kept across scene loads, like a native advert view.
  HouseAdView* view = HouseAdView::Create(engine.persistentRoot());
  view->gameObject()->AddComponent<ProviderLifetime>();
  Instance()->view_ = view;
  return Instance().get();
}

SimulatedAds* SimulatedAds::Running() {
  if (!Engine::HasCurrent() || InstanceEngine() != &Engine::Current()) return nullptr;
  return Instance().get();
}

SimulatedAds::SimulatedAds(Engine& engine)
    : engine_(engine),
      engineClock_(MobileAds::options().followEngineClock),
      wallStart_(std::chrono::steady_clock::now()) {
#ifndef __EMSCRIPTEN__  // no threads in the browser: OnFrame hands adverts over
  try {
    worker_ = std::thread([this] { WorkerLoop(); });
  } catch (const std::system_error& e) {
    Log::Error(std::string("Adverts are off: the advert thread did not start: ") + e.what());
  }
#endif
  // After updates and tasks, so that what this frame asked for is handed over
  // at its end and handled at the start of the next one.
  frameSystem_ = engine_.AddSystem(FramePhase::Animators, [this] { OnFrame(); });
}

SimulatedAds::~SimulatedAds() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  released_.notify_all();
  if (worker_.joinable()) worker_.join();
  engine_.RemoveSystem(frameSystem_);
}

double SimulatedAds::Now() const {
  if (engineClock_) return Time::timeAsDouble;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
}

void SimulatedAds::RequestLoad(std::weak_ptr<AdReceiver> ad, const std::string& adUnitId) {
  const AdsOptions& options = MobileAds::options();
  AdDelivery outcome;
  if (adUnitId.empty()) {
    outcome.kind = AdEventKind::FailedToLoad;
    outcome.message = "The advert unit identifier is empty.";
  } else if (options.failLoad) {
    outcome.kind = AdEventKind::FailedToLoad;
    outcome.message = options.failMessage;
  }
  Send(std::move(ad), std::move(outcome), options.loadDelay);
}

void SimulatedAds::Send(std::weak_ptr<AdReceiver> ad, AdDelivery delivery, double delay) {
  if (!MobileAds::options().enabled) return;
#ifndef __EMSCRIPTEN__
  if (!worker_.joinable()) return;
#endif
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.emplace(Now() + std::max(0.0, delay), Item{std::move(ad), std::move(delivery)});
  }
  wake_.notify_one();
}

bool SimulatedAds::OpenFullScreen(std::weak_ptr<AdReceiver> ad, bool rewarded) {
  if (session_) return false;
  session_ = Session{ad, rewarded, Now() + std::max(0.0, MobileAds::options().advertSeconds), false};
  Send(std::move(ad), {AdEventKind::Opening, {}, {}});
  return true;
}

void SimulatedAds::CloseFullScreen() {
  if (!session_) return;
  Send(session_->ad, {AdEventKind::Closed, {}, {}});
  session_.reset();
}

void SimulatedAds::AddBanner(std::shared_ptr<BannerView> banner) {
  for (const auto& b : banners_) {
    if (b == banner) return;
  }
  banners_.push_back(std::move(banner));
}

void SimulatedAds::RemoveBanner(const BannerView* banner) {
  std::erase_if(banners_, [banner](const auto& b) { return b.get() == banner; });
}

void SimulatedAds::OnFrame() {
  const double now = Now();
  UpdateSession(now);
#ifdef __EMSCRIPTEN__
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ReleaseDue(now);
  }
#else
  if (engineClock_) Advance(now);
#endif
  SyncView();
}

void SimulatedAds::UpdateSession(double now) {
  if (!session_ || now + kEpsilon < session_->endsAt) return;
  if (session_->rewarded && !session_->rewardSent) {
    session_->rewardSent = true;
    Send(session_->ad, {AdEventKind::EarnedReward, {}, MobileAds::options().reward});
  }
  if (MobileAds::options().autoClose) CloseFullScreen();
}

void SimulatedAds::SyncView() {
  if (!view_) return;
  // The newest loaded banner is the one on top.
  const BannerView* banner = nullptr;
  for (auto it = banners_.rbegin(); it != banners_.rend() && !banner; ++it) {
    if ((*it)->loaded()) banner = it->get();
  }
  if (banner) {
    view_->ShowBanner(true, banner->size(), banner->position());
  } else {
    view_->ShowBanner(false, AdSize::Banner, AdPosition::Bottom);
  }
  int secondsLeft = 0;
  if (session_) {
    secondsLeft = static_cast<int>(std::ceil(std::max(0.0, session_->endsAt - Now() - kEpsilon)));
  }
  view_->ShowFullScreen(session_.has_value(), session_ && session_->rewarded, secondsLeft);
}

void SimulatedAds::ViewGone(const HouseAdView* view) {
  if (view_ == view) view_ = nullptr;
}

void SimulatedAds::Advance(double now) {
  std::unique_lock<std::mutex> lock(mutex_);
  clock_ = now;
  // Nothing waiting: spare the worker (and this frame) the round trip.
  if (!worker_.joinable() || queue_.empty()) return;
  ++advanced_;
  wake_.notify_one();
  // Wait for the worker to hand over everything due by now: what reaches the
  // next frame never depends on how the threads were scheduled.
  released_.wait(lock, [this] { return handled_ == advanced_ || stopping_; });
}

void SimulatedAds::WorkerLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    if (engineClock_) {
      wake_.wait(lock, [this] { return stopping_ || advanced_ != handled_; });
      if (stopping_) break;
      ReleaseDue(clock_);
      handled_ = advanced_;
      released_.notify_all();
      continue;
    }
    if (queue_.empty()) {
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    } else {
      auto due = wallStart_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(queue_.begin()->first));
      wake_.wait_until(lock, due);
    }
    if (!stopping_) ReleaseDue(Now());
  }
}

void SimulatedAds::ReleaseDue(double now) {
  while (!queue_.empty() && queue_.begin()->first <= now + kEpsilon) {
    Item item = std::move(queue_.begin()->second);
    queue_.erase(queue_.begin());
    // The advert may be gone by the time the main thread gets to it.
    engine_.Post([to = std::move(item.to), delivery = std::move(item.delivery)] {
      if (auto ad = to.lock()) ad->Deliver(delivery);
    });
  }
}

}  // namespace tv
