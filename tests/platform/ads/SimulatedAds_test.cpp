// The simulated provider: event order and the hand-over from its worker
// thread, exact delays under a fixed time step, and its failure modes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "support/AdsTestSupport.h"
#include "platform/ui/Button.h"

namespace tv {
namespace {

// Every event of the adverts it watches, with where and when it ran.
struct Recorder {
  // The three lists run in parallel: index i in each describes the same event, so they must be
  // added to together, as Note does.
  std::vector<std::string> events;
  std::vector<std::thread::id> threads;
  std::vector<void*> senders;

  // Takes no lock, because events are expected on the main thread only. The id stored is that of
  // the thread running the handler, which lets a test check exactly that.
  void Note(void* sender, std::string event) {
    events.push_back(std::move(event));
    threads.push_back(std::this_thread::get_id());
    senders.push_back(sender);
  }
  // The handlers hold a pointer to this recorder, so it must neither move nor be destroyed while
  // frames can still deliver events of the advert.
  void Watch(FullScreenAd& ad) {
    ad.OnAdLoaded += [this](void* s, const EventArgs&) { Note(s, "loaded"); };
    ad.OnAdFailedToLoad += [this](void* s, const AdErrorEventArgs& e) { Note(s, "failedToLoad: " + e.Message); };
    ad.OnAdOpening += [this](void* s, const EventArgs&) { Note(s, "opening"); };
    ad.OnAdFailedToShow += [this](void* s, const AdErrorEventArgs& e) { Note(s, "failedToShow: " + e.Message); };
    ad.OnAdClosed += [this](void* s, const EventArgs&) { Note(s, "closed"); };
  }
  void Watch(RewardedAd& ad) {
    // The cast picks the base overload. Without it this function would call itself without end.
    Watch(static_cast<FullScreenAd&>(ad));
    ad.OnUserEarnedReward += [this](void* s, const Reward& r) {
      // The cast to int keeps decimals out of the text, so an amount of one reads "reward: 1
      // Reward".
      Note(s, "reward: " + std::to_string(static_cast<int>(r.Amount)) + " " + r.Type);
    };
  }
};

using AdsProvider = test::AdsFixture;

TEST_F(AdsProvider, RewardedEventsArriveInOrderOnTheMainThreadOnly) {
  AdsOptions options;
  options.advertSeconds = 2;
  UseOptions(options);
  auto rewarded = std::make_shared<RewardedAd>("unit-rewarded");
  Recorder rec;
  rec.Watch(*rewarded);
  Frames(1);

  rewarded->LoadAd(AdRequest::Builder().Build());
  EXPECT_TRUE(rec.events.empty());  // never inside the call
  Frames(60);
  ASSERT_EQ(rec.events, std::vector<std::string>{"loaded"});
  EXPECT_TRUE(rewarded->IsLoaded());

  rewarded->Show();
  EXPECT_EQ(rec.events.size(), 1u);
  Frames(1);
  EXPECT_TRUE(FullScreenShown());
  // Showing takes two frames: the view appears in the first, and the opening event is handled in
  // the second.
  Frames(1);
  EXPECT_EQ(rec.events.back(), "opening");
  // The two-second advert ends 120 frames after Show and its reward is handled in frame 121; by
  // the end of this run 122 have passed.
  Frames(2 * 60);
  EXPECT_EQ(rec.events.back(), "reward: 1 Reward");
  EXPECT_TRUE(FullScreenShown());  // watched to the end, it waits to be closed
  Tap(*View()->closeButton()->gameObject());
  EXPECT_FALSE(FullScreenShown());
  // The tap removes the view at once, but the closed event still needs a frame to be handled.
  Frames(1);

  EXPECT_EQ(rec.events, (std::vector<std::string>{"loaded", "opening", "reward: 1 Reward", "closed"}));
  const std::thread::id main = std::this_thread::get_id();
  // A default id means no thread at all. Without this check the next one would also pass if the
  // worker had never started.
  ASSERT_NE(SimulatedAds::Running()->workerId(), std::thread::id{});
  EXPECT_NE(SimulatedAds::Running()->workerId(), main);
  for (size_t i = 0; i < rec.events.size(); ++i) {
    EXPECT_EQ(rec.threads[i], main) << rec.events[i];
    EXPECT_EQ(rec.senders[i], static_cast<void*>(rewarded.get())) << rec.events[i];
  }
  EXPECT_FALSE(rewarded->IsLoaded());  // an advert shows once
}

// The frame count is delay times rate, at least 1, plus 1 for the hand-over: 0.5 s at 60 fps gives
// 30 + 1 = 31, 2 s at 20 fps gives 40 + 1 = 41, and no delay gives 1 + 1 = 2.
TEST_F(AdsProvider, LoadDelayEndsOnAnExactFrameUnderAFixedStep) {
  struct Case {
    double delay;
    int fps;
    int frames;  // until the event is handled: the frame the delay ends in (at least
                 // the next one), plus the hand-over to the frame after
  };
  for (Case c : {Case{0.5, 60, 31}, Case{1.0, 30, 31}, Case{0.25, 60, 16}, Case{0, 60, 2}, Case{2.0, 20, 41}}) {
    SCOPED_TRACE(testing::Message() << c.delay << " s at " << c.fps << " fps");
    AdsOptions options;
    options.loadDelay = c.delay;
    UseOptions(options);
    engine->Run(3, c.fps);
    auto interstitial = std::make_shared<InterstitialAd>("unit");
    Recorder rec;
    rec.Watch(*interstitial);
    interstitial->LoadAd(AdRequest::Builder().Build());
    // Stopping one frame short and then running one more pins the event to a single frame, so both
    // an early and a late one fail.
    engine->Run(c.frames - 1, c.fps);
    EXPECT_TRUE(rec.events.empty());
    engine->Run(1, c.fps);
    EXPECT_EQ(rec.events, std::vector<std::string>{"loaded"});
  }
}

TEST_F(AdsProvider, FailureModesRaiseTheirEventsAndShowNothing) {
  struct Case {
    const char* name;
    AdsOptions options;
    std::string unit;
    // Both lists hold everything recorded so far, not just what is new, so afterShow begins with
    // the entries of afterLoad. When the provider is off both are empty, as neither call raises an
    // event.
    std::vector<std::string> afterLoad;
    std::vector<std::string> afterShow;
  };
  AdsOptions failLoad;
  failLoad.failLoad = true;
  AdsOptions failShow;
  failShow.failShow = true;
  AdsOptions off;
  off.enabled = false;
  const std::vector<Case> cases = {
      {"fail to load", failLoad, "unit", {"failedToLoad: No fill."},
       {"failedToLoad: No fill.", "failedToShow: The advert has not loaded."}},
      {"fail to show", failShow, "unit", {"loaded"}, {"loaded", "failedToShow: The advert could not be shown."}},
      {"no unit identifier", AdsOptions{}, "", {"failedToLoad: The advert unit identifier is empty."},
       {"failedToLoad: The advert unit identifier is empty.", "failedToShow: The advert has not loaded."}},
      {"off", off, "unit", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseOptions(c.options);
    auto rewarded = std::make_shared<RewardedAd>(c.unit);
    Recorder rec;
    rec.Watch(*rewarded);
    rewarded->LoadAd(AdRequest::Builder().Build());
    Frames(60);
    EXPECT_EQ(rec.events, c.afterLoad);
    // The advert counts as loaded only in the row where loading succeeded, even though showing it
    // is then refused.
    EXPECT_EQ(rewarded->IsLoaded(), c.afterLoad == std::vector<std::string>{"loaded"});
    rewarded->Show();
    // Six seconds leave room for a late event or view to turn up, which matters most for the row
    // that expects silence.
    Frames(6 * 60);
    EXPECT_EQ(rec.events, c.afterShow);
    EXPECT_FALSE(FullScreenShown());
  }
}

TEST_F(AdsProvider, OneFullScreenAdvertAtATimeAndEachShowsOnce) {
  auto first = std::make_shared<InterstitialAd>("unit");
  auto second = std::make_shared<InterstitialAd>("unit");
  Recorder a, b;
  a.Watch(*first);
  b.Watch(*second);
  first->LoadAd(AdRequest::Builder().Build());
  second->LoadAd(AdRequest::Builder().Build());
  first->LoadAd(AdRequest::Builder().Build());  // already loading: ignored
  Frames(60);
  EXPECT_EQ(a.events, std::vector<std::string>{"loaded"});

  first->Show();
  second->Show();
  // The first advert takes the screen, so the second is refused. That refusal does not use it up,
  // and it can be shown again below.
  Frames(2);
  EXPECT_EQ(b.events.back(), "failedToShow: Another advert is showing.");
  EXPECT_TRUE(second->IsLoaded());  // still there for later
  SimulatedAds::Running()->CloseFullScreen();
  // The first advert is spent, so its Show fails without taking the screen, and the second can
  // open in the same two frames.
  first->Show();
  second->Show();
  Frames(2);
  EXPECT_EQ(a.events, (std::vector<std::string>{"loaded", "opening", "closed",
                                                "failedToShow: The advert has already been shown."}));
  EXPECT_EQ(b.events.back(), "opening");
  EXPECT_TRUE(FullScreenShown());
}

TEST_F(AdsProvider, EventsOfAnAdvertThatIsGoneAreDropped) {
  auto rewarded = std::make_shared<RewardedAd>("unit");
  int calls = 0;
  rewarded->OnAdLoaded += [&](void*, const EventArgs&) { ++calls; };
  rewarded->LoadAd(AdRequest::Builder().Build());
  Frames(10);
  // This drops the test's own handle while the load is still pending, 10 frames in. If the
  // provider kept the advert alive or still called its handler, the count would become 1.
  rewarded.reset();
  Frames(60);
  EXPECT_EQ(calls, 0);
}

TEST_F(AdsProvider, WallClockModeStillHandsEventsToTheMainThread) {
  AdsOptions options;
  // The delay now runs on real time, so no frame number can be predicted for the event. The loop
  // below is bounded so that an event that never arrives fails the test instead of hanging it.
  options.followEngineClock = false;
  options.loadDelay = 0;
  UseOptions(options);
  auto interstitial = std::make_shared<InterstitialAd>("unit");
  Recorder rec;
  rec.Watch(*interstitial);
  interstitial->LoadAd(AdRequest::Builder().Build());
  // The worker posts when it gets to it; frames drain whatever has arrived.
  for (int i = 0; i < 100000 && rec.events.empty(); ++i) {
    Frames(1);
    std::this_thread::yield();
  }
  // Must stop the test on failure, since the next line reads the first thread id and the list
  // could be empty.
  ASSERT_EQ(rec.events, std::vector<std::string>{"loaded"});
  EXPECT_EQ(rec.threads[0], std::this_thread::get_id());
}

TEST_F(AdsProvider, StopsWithItsEngineAndStartsWithTheNext) {
  auto interstitial = std::make_shared<InterstitialAd>("unit");
  interstitial->LoadAd(AdRequest::Builder().Build());
  ASSERT_NE(SimulatedAds::Running(), nullptr);
  RestartEngine();  // the event in flight dies with the old engine
  // The new engine has no provider until an advert asks for one; the LoadAd below starts it, and
  // its event arrives after the usual 31 frames.
  EXPECT_EQ(SimulatedAds::Running(), nullptr);
  Recorder rec;
  auto next = std::make_shared<InterstitialAd>("unit");
  rec.Watch(*next);
  next->LoadAd(AdRequest::Builder().Build());
  Frames(31);
  EXPECT_EQ(rec.events, std::vector<std::string>{"loaded"});
}

}  // namespace
}  // namespace tv
