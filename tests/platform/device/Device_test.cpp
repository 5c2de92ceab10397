// The device as tests and bots see it: fixed dates, headless URLs and quitting.
#include "platform/device/Device.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace tv {
namespace {

using DeviceTest = test::EngineFixture;

TEST(DeviceDates, ParsesDatesAndRejectsImpossibleOnes) {
  // 2024 is a leap year, so 29 February exists; the same day in 2023 is among the rejected dates
  // below.
  auto d = Device::ParseDate("2024-02-29T23:59:30");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->day, 29);
  EXPECT_EQ(d->second, 30);
  // A space may stand in place of the T, and the seconds may be left out.
  EXPECT_TRUE(Device::ParseDate("2024-06-15 08:05"));
  // Covers a day or month out of range, a one-digit month, hour 24, plain words, and an hour
  // without minutes.
  for (const char* bad : {"2023-02-29", "2024-13-01", "2024-00-10", "2024-6-15", "2024-06-15T24:00", "yesterday",
                          "2024-06-15T10"}) {
    EXPECT_FALSE(Device::ParseDate(bad)) << bad;
  }
}

TEST_F(DeviceTest, AFixedClockAdvancesWithEngineTimeAcrossMidnight) {
  LocalDateTime start = *Device::ParseDate("2024-12-31T23:59:59");
  Device::SetFixedDate(start);
  EXPECT_EQ(Device::Now().year, 2024);
  // 23:59:59 plus 1.5 s is 00:00:00.500 of the next day, so the second, day, month and year all
  // roll over together.
  Frames(90);  // 1.5 s
  LocalDateTime now = Device::Now();
  EXPECT_EQ(now.year, 2025);
  EXPECT_EQ(now.month, 1);
  EXPECT_EQ(now.day, 1);
  EXPECT_EQ(now.second, 0);
  // The tolerance of 2 ms leaves room for rounding in the sum of 90 float frame steps.
  EXPECT_NEAR(now.millisecond, 500, 2);
}

TEST_F(DeviceTest, HeadlessUrlsAndQuitOnlyLog) {
  ApplicationActions::OpenURL("https://example.org/page?a=1;rm -rf /");
  EXPECT_TRUE(Logged("OpenURL https://example.org/page?a=1;rm -rf /"));
  // A file URL ends in a warning, where the web address above is logged as opened.
  ApplicationActions::OpenURL("file:///etc/passwd");
  EXPECT_EQ(logLines.back().type, LogType::Warning);
  EXPECT_FALSE(engine->quitRequested());
  ApplicationActions::Quit();
  EXPECT_TRUE(Logged("Application quit"));
  // Quitting only sets a request on the engine, so the test process keeps running and can check
  // it.
  EXPECT_TRUE(engine->quitRequested());
}

}  // namespace
}  // namespace tv
