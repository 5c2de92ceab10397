// The global configuration object and the colour helper.
#include "base/Setting.h"

#include <gtest/gtest.h>

#include "base/StringExtension.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "support/EngineFixture.h"

namespace tv {
namespace {

using SettingTest = test::EngineFixture;

TEST_F(SettingTest, DefaultsWhenTheSceneSetsNothing) {
  Setting s;
  EXPECT_EQ(s.maxLevel, 5);
  EXPECT_EQ(s.maxChallenge, 15);
  // The parentheses pick the count-and-value constructor, so this expects fifteen entries of 20;
  // braces would mean a list holding just 15 and 20.
  EXPECT_EQ(s.OPConditiion, std::vector<std::int32_t>(15, 20));
  EXPECT_EQ(s.language, 0);
}

TEST_F(SettingTest, ASecondCopyRemovesItselfAndTheFirstOutlivesSceneLoads) {
  auto make = [](const char* name) {
    GameObject* o = GameObject::Create(name);
    o->SetTag("Setting");
    o->AddComponent<Setting>();
  };
  // Both scene builders hold the local lambda by reference, so these scenes can be loaded only
  // while this test body is running.
  SceneManager::Register("First", 1, [&](Scene&) { make("first"); });
  SceneManager::Register("Second", 2, [&](Scene&) { make("second"); });
  LoadScene("First");
  Frames(1);
  LoadScene("Second");
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Setting").size(), 2u);
  Frames(1);  // the copy's Start runs and it is gone by the frame's end
  auto left = GameObject::FindGameObjectsWithTag("Setting");
  ASSERT_EQ(left.size(), 1u);
  // The count alone would also pass if the newer copy had replaced the older one, so the name
  // settles which survived.
  EXPECT_EQ(left[0]->name(), "first");
}

// Unlike the test above, no frame runs between the two creations, so neither copy has a head start
// of a frame.
TEST_F(SettingTest, OfTwoNewCopiesInOneSceneTheFirstStays) {
  SceneManager::Register("Both", 1, [](Scene&) {
    for (const char* name : {"first", "second"}) {
      GameObject* o = GameObject::Create(name);
      o->SetTag("Setting");
      o->AddComponent<Setting>();
    }
  });
  LoadScene("Both");
  Frames(1);
  auto left = GameObject::FindGameObjectsWithTag("Setting");
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]->name(), "first");
}

// Six digits give an alpha of 1 and eight carry it last. Short forms double each digit, so #F008
// reads as FF, 00, 00, 88 and its alpha is 0x88 / 255. Names ignore case, and green is the
// half-bright 0x80 while lime is full.
TEST(StringExtensionTest, ParsesHtmlColours) {
  struct Case {
    const char* text;
    Color expected;
  } cases[] = {
      {"#6AEA2B", {0x6A / 255.f, 0xEA / 255.f, 0x2B / 255.f, 1}},
      {"#522100", {0x52 / 255.f, 0x21 / 255.f, 0, 1}},
      {"#6aea2b80", {0x6A / 255.f, 0xEA / 255.f, 0x2B / 255.f, 0x80 / 255.f}},
      {"#F00", {1, 0, 0, 1}},
      {"#F008", {1, 0, 0, 0x88 / 255.f}},
      {"red", {1, 0, 0, 1}},
      {"yellow", {1, 1, 0, 1}},
      {"Green", {0, 0x80 / 255.f, 0, 1}},
      {"lime", {0, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    Color got = StringExtension::ToColor(c.text);
    EXPECT_NEAR(got.r, c.expected.r, 1e-6) << c.text;
    EXPECT_NEAR(got.g, c.expected.g, 1e-6) << c.text;
    EXPECT_NEAR(got.b, c.expected.b, 1e-6) << c.text;
    EXPECT_NEAR(got.a, c.expected.a, 1e-6) << c.text;
  }
}

TEST_F(SettingTest, AnUnknownColourIsAWarning) {
  for (const char* bad : {"#12345", "#GG0000", "notacolour", "", "#"}) {
    // Emptied for each input, so the count below covers one call alone.
    logLines.clear();
    Color c = StringExtension::ToColor(bad);
    EXPECT_EQ(c, Color::Clear()) << bad;
    // Must stop the test on failure, since the next lines index the first entry.
    ASSERT_EQ(logLines.size(), 1u) << bad;
    EXPECT_EQ(logLines[0].message, std::string("Unknown color code... ") + bad);
    EXPECT_EQ(logLines[0].type, LogType::Warning);
  }
}

}  // namespace
}  // namespace tv
