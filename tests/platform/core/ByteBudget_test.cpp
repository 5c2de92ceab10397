// Jobs share a limit of bytes; one larger than the limit runs alone.
#include "platform/core/ByteBudget.h"

#include <gtest/gtest.h>

#include <thread>

namespace tv {
namespace {

TEST(ByteBudget, TakesWhatFitsAndOneLargerThanTheLimitOnlyAlone) {
  ByteBudget budget(10);
  EXPECT_TRUE(budget.TryTake(6));
  EXPECT_FALSE(budget.TryTake(5));
  EXPECT_TRUE(budget.TryTake(4));  // exactly the limit
  EXPECT_FALSE(budget.TryTake(1));
  budget.Give(6);
  budget.Give(4);
  EXPECT_TRUE(budget.TryTake(25));  // alone
  EXPECT_FALSE(budget.TryTake(1));
  budget.Give(25);
  EXPECT_TRUE(budget.TryTake(10));
}

TEST(ByteBudget, AWaitingTakeGoesOnOnceEnoughIsGivenBack) {
  ByteBudget budget(10);
  budget.Take(8);
  std::thread waiter([&] {
    budget.Take(25);  // only once the 8 are back
    budget.Give(25);
  });
  budget.Give(8);
  waiter.join();
  EXPECT_TRUE(budget.TryTake(10));
}

}  // namespace
}  // namespace tv
