// The log console: entry format and colours, the ignore list, when it listens,
// and the dropping of whole lines from the top when the text overflows.
#include "diagnostics/CatchLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace tv {
namespace {

class CatchLogTest : public test::EngineFixture {
 protected:
  // A console of `width` x `height` units whose options `configure` sets
  // before its creation hook runs, as a scene would.
  CatchLog* Console(const std::function<void(CatchLog&)>& configure = {}, float height = 800) {
    GameObject* o = GameObject::Create("Console");
    o->SetActive(false);
    o->transform().SetSize(1000, height);
    text = o->AddComponent<Text>();
    text->SetFontSize(40);
    text->SetText("left over from the scene");
    CatchLog* log = o->AddComponent<CatchLog>();
    if (configure) configure(*log);
    o->SetActive(true);
    return log;
  }
  // A box that holds exactly two lines of the console's 40-unit text.
  static float TwoLines() {
    const Font::LineMetrics& m = Font::Default()->Metrics(40);
    return static_cast<float>(m.lineSkip + m.height) + 0.25f;
  }
  static void Plain(CatchLog& c) {
    c.useTimeStamp = false;
    c.coloredByLogType = false;
  }

  Text* text = nullptr;
};

TEST_F(CatchLogTest, EntriesAreStampedAndColouredByType) {
  LocalDateTime at;
  at.year = 2024, at.month = 6, at.day = 15;
  at.hour = 9, at.minute = 5, at.second = 3, at.millisecond = 7;
  Device::SetFixedDate(at);  // no frame has run: this is the time now
  Console();
  EXPECT_EQ(text->text(), "");  // the creation hook empties the element
  EXPECT_TRUE(text->supportRichText());
  struct Case {
    LogType type;
    std::string shown;
  };
  const Case cases[] = {
      {LogType::Warning, "[09:05:03:007] <color=yellow>x</color>\n"},
      {LogType::Assert, "[09:05:03:007] <color=yellow>x</color>\n"},
      {LogType::Error, "[09:05:03:007] <color=red>x</color>\n"},
      {LogType::Exception, "[09:05:03:007] <color=red>x</color>\n"},
      {LogType::Log, "[09:05:03:007] x\n"},
  };
  for (const Case& c : cases) {
    text->SetText("");
    Log::Write(c.type, "x");
    EXPECT_EQ(text->text(), c.shown) << static_cast<int>(c.type);
  }
}

TEST_F(CatchLogTest, TwoMessagesAppearOnceEachInOrder) {
  Console(Plain);
  Log::Info("first");
  Log::Warning("second");
  EXPECT_EQ(text->text(), "first\nsecond\n");
}

TEST_F(CatchLogTest, MultiLineMessageIsColouredLineByLine) {
  Console([](CatchLog& c) { c.useTimeStamp = false; });
  Log::Error("one\ntwo");
  EXPECT_EQ(text->text(), "<color=red>one</color>\n<color=red>two</color>\n");
}

TEST_F(CatchLogTest, IgnoreListDropsMessagesContainingAnEntry) {
  struct Case {
    std::vector<std::string> ignore;
    std::string message;
    bool shown;
  };
  const std::vector<std::string> byDefault = CatchLog().ignore;
  const Case cases[] = {
      {byDefault, "ads [OVR] ready", false},
      {byDefault, "[OVR", false},
      {byDefault, "[OV R", true},
      {{""}, "anything", true},
      {{"", "[OVR"}, "x[OVR]", false},
      {{}, "[OVR", true},
  };
  for (const Case& c : cases) {
    CatchLog* console = Console([&](CatchLog& log) {
      Plain(log);
      log.ignore = c.ignore;
    });
    Log::Info(c.message);
    EXPECT_EQ(text->text(), c.shown ? c.message + "\n" : "") << c.message;
    GameObject::Destroy(console->gameObject());
    Frames(1);
  }
}

TEST_F(CatchLogTest, ListensOnlyWhileEnabled) {
  CatchLog* console = Console(Plain);
  Log::Info("a");
  console->SetEnabled(false);
  Log::Info("lost");
  console->SetEnabled(true);
  Log::Info("b");
  console->gameObject()->SetActive(false);
  Log::Info("lost too");
  console->gameObject()->SetActive(true);
  Log::Info("c");
  // Kept since the creation hook, each once: no second subscription.
  EXPECT_EQ(text->text(), "a\nb\nc\n");
  GameObject::Destroy(console->gameObject());
  Frames(1);
  Log::Info("after the console has gone");  // must not reach a freed component
}

TEST_F(CatchLogTest, WithoutATextElementTheConsoleStaysOff) {
  GameObject* o = GameObject::Create("Console");
  CatchLog* console = o->AddComponent<CatchLog>();
  EXPECT_FALSE(console->enabled());
  EXPECT_EQ(CountLogged("No text component found."), 1);
  Log::Info("nothing to show it on");
  console->SetEnabled(true);  // still nothing to bind: no crash, no listening
  Log::Info("still nothing");
  Frames(2);
}

TEST_F(CatchLogTest, OverflowDropsWholeLinesFromTheTop) {
  struct Message {
    LogType type;
    std::string text;
  };
  struct Case {
    const char* name;
    bool colored;
    std::vector<Message> messages;
    std::string kept;
  };
  const Case cases[] = {
      // 11 characters, 6 visible: 5 over; "abc" and its line feed are 4, so
      // the second line goes too.
      {"five over, first line three", false, {{LogType::Log, "abc"}, {LogType::Log, "x"}, {LogType::Log, "wxyz"}},
       "wxyz\n"},
      // 3 over, and the first line with its line feed is exactly 3.
      {"first line just enough", false, {{LogType::Log, "ab"}, {LogType::Log, "c"}, {LogType::Log, "de"}},
       "c\nde\n"},
      // Markup is not counted and the kept line keeps its tags.
      {"colour markup", true,
       {{LogType::Warning, "abc"}, {LogType::Log, "x"}, {LogType::Error, "wxyz"}},
       "<color=red>wxyz</color>\n"},
      {"a message's own lines", true, {{LogType::Warning, "a\nb"}, {LogType::Log, "c"}},
       "<color=yellow>b</color>\nc\n"},
  };
  for (const Case& c : cases) {
    CatchLog* console = Console(
        [&](CatchLog& log) {
          log.useTimeStamp = false;
          log.coloredByLogType = c.colored;
        },
        TwoLines());
    for (const Message& m : c.messages) Log::Write(m.type, m.text);
    EXPECT_EQ(text->text(), c.kept) << c.name;
    GameObject::Destroy(console->gameObject());
    Frames(1);
  }
}

TEST_F(CatchLogTest, WithoutAutoScrollTheTextKeepsGrowing) {
  Console(
      [](CatchLog& c) {
        Plain(c);
        c.autoScroll = false;
      },
      TwoLines());
  Log::Info("abc");
  Log::Info("x");
  Log::Info("wxyz");
  EXPECT_EQ(text->text(), "abc\nx\nwxyz\n");
  EXPECT_LT(text->Layout().visibleCharacterCount, text->Layout().characterCount);
}

TEST_F(CatchLogTest, MessageFromItsOwnLayoutPassFollowsTheMessage) {
  Console([](CatchLog& c) { c.useTimeStamp = false; });
  // The font fails to open during the console's layout pass and says so.
  text->SetFont(std::make_shared<Font>("broken", dataDir + "/missing.ttf"));
  Log::Info("hello");
  const std::string shown = text->text();
  EXPECT_EQ(shown.rfind("hello\n<color=red>Font: cannot open", 0), 0u) << shown;
  EXPECT_EQ(shown.back(), '\n');
}

}  // namespace
}  // namespace tv
