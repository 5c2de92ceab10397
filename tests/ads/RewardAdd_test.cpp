// The title screen's rewarded advert: closing it opens the challenge (early or
// not), asking before it has loaded does nothing at all, and its failures and
// events reach the debug log on the main thread.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ads/RewardAdd.h"
#include "base/ConfigKeys.h"
#include "support/AdsTestSupport.h"
#include "platform/core/Config.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"

namespace tv {
namespace {

// Stands in for the title's menu controller: records the challenges opened.
class ChallengeOpener : public Component {
 public:
  ChallengeOpener() { RegisterHandler("OpenChallengeStage", &ChallengeOpener::OpenChallengeStage); }
  void OpenChallengeStage(int stage) { opened.push_back(stage); }
  std::vector<int> opened;
};

class RewardAddTest : public test::AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    Config::Set(AdKeys::kRewardedUnit, "unit-rewarded");
    mainThread_ = std::this_thread::get_id();
    logThreads_ = Log::Subscribe([this](const std::string& m, const std::string&, LogType) {
      if (m.rfind("Handle", 0) == 0 && std::this_thread::get_id() != mainThread_) offMain_ = true;
    });
  }
  void TearDown() override {
    Log::Unsubscribe(logThreads_);
    EXPECT_FALSE(offMain_) << "an advert handler ran off the main thread";
    AdsFixture::TearDown();
  }

  // The title's objects, then the first frame, in which the start hooks run.
  void BuildTitle() {
    GameObject* manager = GameObject::Create("TitleUIManger");
    manager->SetTag("TitleManager");
    opener = manager->AddComponent<ChallengeOpener>();
    watch = GameObject::Create("RewardAd");
    reward = watch->AddComponent<RewardAdd>();
    Frames(1);
  }
  // What TitleUIManger.UnlockStage does for a locked challenge.
  void Unlock(int stage) {
    watch->SetActive(true);
    reward->SetEnabled(true);
    reward->UserChoseToWatchAd(stage);
  }
  void Close() { Tap(*View()->closeButton()->gameObject()); }
  bool LoggedStartingWith(const std::string& prefix) const {
    for (const auto& line : logLines) {
      if (line.message.rfind(prefix, 0) == 0) return true;
    }
    return false;
  }

  ChallengeOpener* opener = nullptr;
  GameObject* watch = nullptr;
  RewardAdd* reward = nullptr;

 private:
  std::thread::id mainThread_;
  int logThreads_ = 0;
  bool offMain_ = false;
};

TEST_F(RewardAddTest, ClosingBeforeTheEndOpensTheChallengeAllTheSame) {
  BuildTitle();
  Frames(31);
  EXPECT_EQ(CountLogged("HandleRewardedAdLoaded event received"), 1);
  Unlock(3);
  Frames(2);
  EXPECT_TRUE(Logged("HandleRewardedAdOpening event received"));
  Frames(60);  // one second of five
  Close();
  EXPECT_TRUE(opener->opened.empty());  // the close event is handled in the next frame
  Frames(1);
  EXPECT_TRUE(Logged("HandleRewardedAdClosed event received"));
  EXPECT_EQ(opener->opened, std::vector<int>{3});
  EXPECT_FALSE(LoggedStartingWith("HandleRewardedAdRewarded"));
  EXPECT_FALSE(reward->enabled());
  EXPECT_FALSE(watch->activeSelf());
  Frames(31);  // the next advert, loaded while the component waits hidden
  EXPECT_EQ(CountLogged("HandleRewardedAdLoaded event received"), 2);

  Unlock(5);
  Frames(30);
  Close();
  Frames(1);
  EXPECT_EQ(opener->opened, (std::vector<int>{3, 5}));
}

TEST_F(RewardAddTest, WatchingToTheEndLogsTheRewardAndTheCloseOpensTheChallenge) {
  struct Case {
    double amount;
    const char* type;
    const char* line;
  };
  for (Case c : {Case{1, "Reward", "HandleRewardedAdRewarded event received for 1 Reward"},
                 Case{2.5, "coins", "HandleRewardedAdRewarded event received for 2.5 coins"}}) {
    SCOPED_TRACE(c.line);
    AdsOptions options;
    options.reward = {c.type, c.amount};
    UseOptions(options);
    BuildTitle();
    Frames(31);
    Unlock(2);
    Frames(5 * 60 + 1);
    EXPECT_EQ(CountLogged(c.line), 1);
    EXPECT_TRUE(opener->opened.empty());  // the reward alone opens nothing
    Close();
    Frames(1);
    EXPECT_EQ(opener->opened, std::vector<int>{2});
    logLines.clear();
  }
}

TEST_F(RewardAddTest, AskingBeforeItHasLoadedDoesNothing) {
  BuildTitle();
  const size_t linesBefore = logLines.size();
  Unlock(4);
  Frames(10);
  EXPECT_EQ(logLines.size(), linesBefore);  // not a single debug-log line
  EXPECT_FALSE(FullScreenShown());
  EXPECT_TRUE(opener->opened.empty());
  Frames(30);
  // No second advert was asked for: the one loading still is the only one.
  EXPECT_EQ(CountLogged("HandleRewardedAdLoaded event received"), 1);
  EXPECT_FALSE(FullScreenShown());  // and it does not show by itself once loaded
  Unlock(4);  // asking again now works
  Frames(1);
  EXPECT_TRUE(FullScreenShown());
}

TEST_F(RewardAddTest, FailuresLogTheirMessageAndOpenNothing) {
  struct Case {
    const char* name;
    bool failLoad, failShow;
    const char* line;
  };
  for (Case c : {Case{"load", true, false, "HandleRewardedAdFailedToLoad event received with message: No fill."},
                 Case{"show", false, true,
                      "HandleRewardedAdFailedToShow event received with message: The advert could not be shown."}}) {
    SCOPED_TRACE(c.name);
    AdsOptions options;
    options.failLoad = c.failLoad;
    options.failShow = c.failShow;
    UseOptions(options);
    BuildTitle();
    Frames(31);
    Unlock(6);
    Frames(6 * 60);
    EXPECT_EQ(CountLogged(c.line), 1);
    EXPECT_FALSE(FullScreenShown());
    EXPECT_TRUE(opener->opened.empty());
    EXPECT_TRUE(watch->activeSelf());
    logLines.clear();
  }
}

}  // namespace
}  // namespace tv
