// The decode threads: a hurried job goes before the jobs queued for later,
// which wait while one runs.
#include "platform/core/Workers.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace tv {
namespace {

TEST(Workers, AHurriedJobStartsBeforeEarlierOnesWhichWaitWhileItRuns) {
  for (const bool atSubmit : {true, false}) {
    SCOPED_TRACE(atSubmit ? "hurried when queued" : "hurried once queued");
    std::mutex mutex;
    std::vector<std::string> order;
    auto note = [&](const std::string& what) {
      std::lock_guard<std::mutex> lock(mutex);
      order.push_back(what);
    };
    // Every worker busy with a hurried job until let go.
    constexpr int kBusy = 3;
    std::promise<void> letGo[kBusy];
    std::shared_future<void> goes[kBusy];
    std::future<void> busy[kBusy];
    for (int i = 0; i < kBusy; ++i) {
      goes[i] = letGo[i].get_future().share();
      auto started = std::make_shared<std::promise<void>>();
      busy[i] = started->get_future();
      ASSERT_NE(Workers::Submit(std::packaged_task<void()>([started, go = goes[i]] {
                                  started->set_value();
                                  go.wait();
                                }),
                                true),
                0u);
    }
    for (auto& b : busy) b.wait();

    std::packaged_task<void()> later([&] { note("later"); });
    std::future<void> laterDone = later.get_future();
    ASSERT_NE(Workers::Submit(std::move(later)), 0u);
    std::packaged_task<void()> wanted([&] { note("wanted"); });
    std::future<void> wantedDone = wanted.get_future();
    const std::uint64_t number = Workers::Submit(std::move(wanted), atSubmit);
    ASSERT_NE(number, 0u);
    if (!atSubmit) Workers::Hurry(number);

    // One worker free: it takes the hurried job, though queued last.
    letGo[0].set_value();
    wantedDone.wait();
    {
      std::lock_guard<std::mutex> lock(mutex);
      EXPECT_EQ(order, std::vector<std::string>{"wanted"});  // two hurried jobs still run
    }
    letGo[1].set_value();
    letGo[2].set_value();
    laterDone.wait();
    EXPECT_EQ(order, (std::vector<std::string>{"wanted", "later"}));
  }
}

}  // namespace
}  // namespace tv
