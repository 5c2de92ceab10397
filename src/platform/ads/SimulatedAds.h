// The simulated advertising provider behind the SDK's adverts. It decides each
// request's outcome on the main thread, waits out the delay on a worker thread
// (in the browser, which has no threads, each frame hands over what is due)
// and hands the event back through Engine::Post, as a real SDK's callbacks
// arrive from its own thread. It draws the banner and a full-screen house
// advert (countdown and close control) over the scene.
#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdTypes.h"

namespace tv {

class BannerView;
class Engine;
class GameObject;
class HouseAdView;

enum class AdEventKind { Loaded, FailedToLoad, Opening, FailedToShow, EarnedReward, Closed };

struct AdDelivery {
  AdEventKind kind = AdEventKind::Loaded;
  std::string message;  // the failures' text
  Reward reward;        // EarnedReward only
};

// An advert as the provider sees it: what its events are delivered to, always
// on the main thread.
class AdReceiver {
 public:
  virtual ~AdReceiver() = default;
  virtual void Deliver(const AdDelivery& delivery) = 0;
};

class SimulatedAds {
 public:
  // The provider of the current engine, started on first use and stopped
  // with that engine; nullptr without an engine.
  static SimulatedAds* Get();
  // The running provider, if any, without starting one.
  static SimulatedAds* Running();

  ~SimulatedAds();
  SimulatedAds(const SimulatedAds&) = delete;
  SimulatedAds& operator=(const SimulatedAds&) = delete;

  // Main thread only, like everything below but the worker.
  void RequestLoad(std::weak_ptr<AdReceiver> ad, const std::string& adUnitId);
  // Delivers `delivery` to `ad` after `delay` seconds, through the worker.
  void Send(std::weak_ptr<AdReceiver> ad, AdDelivery delivery, double delay = 0);

  // Opens the full-screen house advert and sends "opening"; false when
  // another full-screen advert is showing.
  bool OpenFullScreen(std::weak_ptr<AdReceiver> ad, bool rewarded);
  // The close control: sends "closed" (any time, even before the end).
  void CloseFullScreen();
  bool fullScreenShowing() const { return session_.has_value(); }

  // A banner view lives here from its first load until BannerView::Destroy,
  // as a native banner outlives the script object that asked for it.
  void AddBanner(std::shared_ptr<BannerView> banner);
  void RemoveBanner(const BannerView* banner);
  size_t bannerCount() const { return banners_.size(); }

  // The overlay drawn over the scene.
  HouseAdView* view() const { return view_; }
  std::thread::id workerId() const { return worker_.get_id(); }

 private:
  explicit SimulatedAds(Engine& engine);
  friend class HouseAdView;

  double Now() const;
  void OnFrame();
  void UpdateSession(double now);
  void SyncView();
  void Advance(double now);
  void WorkerLoop();
  void ReleaseDue(double now);  // with mutex_ held
  void ViewGone(const HouseAdView* view);

  Engine& engine_;
  const bool engineClock_;
  const std::chrono::steady_clock::time_point wallStart_;
  int frameSystem_ = 0;

  // Shared with the worker, under mutex_.
  struct Item {
    std::weak_ptr<AdReceiver> to;
    AdDelivery delivery;
  };
  std::multimap<double, Item> queue_;  // by due time; equal times keep their order
  std::mutex mutex_;
  std::condition_variable wake_, released_;
  double clock_ = 0;          // engine clock: the time of the last frame's hand-over
  long advanced_ = 0, handled_ = 0;
  bool stopping_ = false;
  std::thread worker_;

  // Main thread.
  struct Session {
    std::weak_ptr<AdReceiver> ad;
    bool rewarded = false;
    double endsAt = 0;
    bool rewardSent = false;
  };
  std::optional<Session> session_;
  std::vector<std::shared_ptr<BannerView>> banners_;
  HouseAdView* view_ = nullptr;
};

}  // namespace tv
