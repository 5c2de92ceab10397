// Audio sources on the headless backend, stepped frame by frame: how long a
// play lasts in engine time, restarts, stops, overlapping one-shots, and the
// component's on/off.
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"
#include "support/Mp3Fixture.h"

namespace tv {
namespace {

class AudioSourceTest : public test::EngineFixture {
 protected:
  static void SetUpTestSuite() {
    track = new std::vector<std::uint8_t>(test::SineMp3(2.5));
    effect = new std::vector<std::uint8_t>(test::SineMp3(0.3, 880));
  }
  static void TearDownTestSuite() {
    delete track;
    delete effect;
  }
  void SetUp() override {
    EngineFixture::SetUp();
    ASSERT_TRUE(AudioSystem::Init(AudioSystem::Mode::Headless));
    music = AudioClip::FromBytes(*track, "0.mp3");
    se = AudioClip::FromBytes(*effect, "15.mp3");
    ASSERT_TRUE(music && se);
    object = GameObject::Create("MainAudio");
    source = object->AddComponent<AudioSource>();
    source->clip = music;
  }
  void TearDown() override {
    EngineFixture::TearDown();
    music.reset();
    se.reset();
    AudioSystem::Shutdown();
  }

  // Frames stepped until the source stops playing (the frame in which it was
  // started counts as the first).
  int FramesPlaying(float dt, int limit = 100000) {
    int frames = 1;
    while (frames < limit) {
      engine->Step(dt);
      if (!source->isPlaying()) return frames;
      ++frames;
    }
    return -1;
  }

  static inline std::vector<std::uint8_t>* track = nullptr;
  static inline std::vector<std::uint8_t>* effect = nullptr;
  std::shared_ptr<AudioClip> music, se;
  GameObject* object = nullptr;
  AudioSource* source = nullptr;
};

// A 2.5 s clip plays for exactly 2.5 s of engine time at any frame rate,
// also an hour into a run, where float engine time alone would have drifted.
TEST_F(AudioSourceTest, PlaysForTheClipLengthOfEngineTime) {
  struct Case {
    float dt;
    int warmupFrames;
    int expected;
  } cases[] = {
      {1.0f / 60, 1, 150},
      {1.0f / 50, 1, 125},  // 1/50 as a float is a hair short of 0.02
      {1.0f / 30, 7, 75},
      {0.1f, 3, 25},
      {1.0f / 60, 60 * 60 * 60, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dt " << c.dt << " after " << c.warmupFrames << " frames");
    for (int i = 0; i < c.warmupFrames; ++i) engine->Step(c.dt);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(FramesPlaying(c.dt), c.expected);
  }
}

TEST_F(AudioSourceTest, PlayingFromAComponentsUpdateCountsThatFrame) {
  struct Player : Component {
    AudioSource* target = nullptr;
    long playedAt = -1;
    void Update() override {
      if (Time::frameCount == 10) {
        target->Play();
        playedAt = Time::frameCount;
      }
    }
  };
  auto* player = object->AddComponent<Player>();
  player->target = source;
  Frames(11);
  ASSERT_EQ(player->playedAt, 10);
  Frames(149);  // frames 10 to 159 are its 150 frames
  EXPECT_TRUE(source->isPlaying()) << "frame " << Time::frameCount;
  Frames(1);
  EXPECT_FALSE(source->isPlaying()) << "frame " << Time::frameCount;
}

// The music's way of repeating: play again whenever the source has stopped.
// Each pass starts on the frame the last one ended, 150 frames apart.
TEST_F(AudioSourceTest, ReplayingWhenStoppedRepeatsEveryClipLength) {
  struct Repeater : Component {
    AudioSource* target = nullptr;
    std::vector<long> starts;
    void Update() override {
      if (target->isPlaying()) return;
      target->Play();
      starts.push_back(Time::frameCount);
    }
  };
  auto* repeater = object->AddComponent<Repeater>();
  repeater->target = source;
  Frames(1 + 150 * 3);
  EXPECT_EQ(repeater->starts, (std::vector<long>{0, 150, 300, 450}));
}

TEST_F(AudioSourceTest, StopEndsEveryPlayAtOnce) {
  Frames(1);
  source->Play();
  source->PlayOneShot(se);
  Frames(5);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
}

// Play restarts the clip from its start; one-shots are not cut by it.
TEST_F(AudioSourceTest, PlayRestartsButLeavesOneShots) {
  Frames(1);
  source->Play();
  Frames(120);  // 2.0 s in
  source->Play();
  EXPECT_EQ(FramesPlaying(1.0f / 60), 150);

  source->clip = se;
  source->PlayOneShot(music);
  Frames(1);
  source->Play();  // 0.3 s on top of a 2.5 s one-shot
  Frames(30);
  EXPECT_TRUE(source->isPlaying()) << "Play cut a one-shot short";
}

TEST_F(AudioSourceTest, OneShotsOverlap) {
  Frames(1);
  source->PlayOneShot(se);  // ends 18 frames on
  Frames(12);
  source->PlayOneShot(se);  // ends 18 frames after this
  source->PlayOneShot(se, 0.5f);
  Frames(17);
  EXPECT_TRUE(source->isPlaying());
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopPlaysUntilStopped) {
  source->loop = true;
  Frames(1);
  source->Play();
  Frames(60 * 8);
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

// Switching the source or its object off stops it, and it does not come back
// on its own; a switched-off source does not start.
TEST_F(AudioSourceTest, SwitchingOffStops) {
  struct Case {
    const char* what;
    void (*off)(AudioSource*);
    void (*on)(AudioSource*);
  } cases[] = {
      {"component", [](AudioSource* s) { s->SetEnabled(false); },
       [](AudioSource* s) { s->SetEnabled(true); }},
      {"object", [](AudioSource* s) { s->gameObject()->SetActive(false); },
       [](AudioSource* s) { s->gameObject()->SetActive(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frames(1);
    source->Play();
    source->PlayOneShot(se);
    Frames(3);
    c.off(source);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    source->PlayOneShot(se);
    EXPECT_FALSE(source->isPlaying());
    c.on(source);
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
  }
}

TEST_F(AudioSourceTest, MissingClipPlaysNothing) {
  Frames(1);
  source->Play();
  source->clip = nullptr;
  source->Play();  // still cuts the previous play
  EXPECT_FALSE(source->isPlaying());
  source->PlayOneShot(nullptr);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, MuteAndVolumeKeepItPlaying) {
  Frames(1);
  source->Play();
  source->SetMute(true);
  source->SetVolume(1.7f);
  EXPECT_FLOAT_EQ(source->volume(), 1.0f);
  source->SetVolume(-1.0f);
  EXPECT_FLOAT_EQ(source->volume(), 0.0f);
  EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace tv
