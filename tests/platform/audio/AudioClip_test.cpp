// Decoding clips from MP3 bytes: exact length, equal in both modes, damaged
// bytes refused with a reason, and freed with the last holder.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Workers.h"
#include "support/EngineFixture.h"
#include "support/Mp3Fixture.h"

namespace tv {
namespace {

const std::vector<std::uint8_t>& Sine25() {
  static const std::vector<std::uint8_t> bytes = test::SineMp3(2.5);
  return bytes;
}

class AudioClipTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ASSERT_TRUE(AudioSystem::Init(AudioSystem::Mode::Headless));
  }
  void TearDown() override {
    EngineFixture::TearDown();
    bundleClip.reset();
    AudioSystem::Shutdown();
  }
  std::shared_ptr<AudioClip> bundleClip;
};

// An MP3 stream carries an encoder delay and pads its last frame to 1152
// samples. LAME writes both counts into its tag frame and libmpg123 trims
// them, so the decode is expected to be exact; a decoder that ignored the tag
// would be off by less than one frame, which is the tolerance here.
TEST_F(AudioClipTest, LengthComesFromTheDecodedSamples) {
  std::string error;
  auto clip = AudioClip::FromBytes(Sine25(), "0.mp3", &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->name(), "0.mp3");
  EXPECT_EQ(clip->frequency(), 44100);
  EXPECT_NEAR(static_cast<double>(clip->samples()), 110250.0, 1152.0);
  EXPECT_NEAR(clip->length(), 2.5, 1152.0 / 44100.0);
  EXPECT_DOUBLE_EQ(clip->length(), static_cast<double>(clip->samples()) / 44100.0);
}

TEST_F(AudioClipTest, DecodesTheSameInBothModes) {
  auto headless = AudioClip::FromBytes(Sine25(), "a");
  ASSERT_TRUE(headless);
  ASSERT_TRUE(AudioSystem::Init(AudioSystem::Mode::Sdl));
  auto sdl = AudioClip::FromBytes(Sine25(), "a");
  ASSERT_TRUE(sdl);
  ASSERT_EQ(headless->samples(), sdl->samples());
  ASSERT_EQ(headless->chunk()->alen, sdl->chunk()->alen);
  EXPECT_EQ(std::memcmp(headless->chunk()->abuf, sdl->chunk()->abuf, sdl->chunk()->alen), 0);
}

// A clip is there, with its exact length, before its samples are decoded;
// the samples then are the ones SDL_mixer's own decoder gives for the same
// bytes. A stream at another rate than the mixer's is decoded at once.
TEST_F(AudioClipTest, LengthAtOnceSamplesFromAWorkerAsTheMixerDecodesThem) {
  struct Release {
    ~Release() { Workers::Hold(false); }  // even when an assertion ends the test
  } release;
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool onWorker;
  } cases[] = {
      {"a mono track", Sine25(), true},
      {"a stereo track", test::SineMp3(1.7, 330, 44100, true), true},
      {"a short effect", test::SineMp3(0.07, 1200), true},
      {"another rate", test::SineMp3(0.5, 440, 22050), false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Mix_Chunk* mixer = Mix_LoadWAV_RW(SDL_RWFromConstMem(c.bytes.data(), static_cast<int>(c.bytes.size())), 1);
    ASSERT_TRUE(mixer) << Mix_GetError();
    Workers::Hold(true);
    std::string error;
    auto clip = AudioClip::FromBytes(c.bytes, "0.mp3", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->samples(), static_cast<std::int64_t>(mixer->alen / 4));
    EXPECT_EQ(clip->ready(), !c.onWorker);
    Workers::Hold(false);
    ASSERT_TRUE(clip->chunk());
    EXPECT_TRUE(clip->ready());
    ASSERT_EQ(clip->chunk()->alen, mixer->alen);
    EXPECT_EQ(std::memcmp(clip->chunk()->abuf, mixer->abuf, mixer->alen), 0);
    Mix_FreeChunk(mixer);
  }
  for (const auto& e : logLines) EXPECT_EQ(e.type, LogType::Log) << e.message;
}

// Music keeps the very bytes it was given and plays them on demand; its
// length is the one a whole decode gives. A stream at another rate than the
// mixer's is decoded whole, as an effect is.
TEST_F(AudioClipTest, MusicHoldsItsBytesAndTheLengthOfAWholeDecode) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool streams;
  } cases[] = {
      {"a mono track", Sine25(), true},
      {"a stereo track", test::SineMp3(1.7, 330, 44100, true), true},
      {"another rate", test::SineMp3(0.5, 440, 22050), false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(c.bytes);
    std::string error;
    auto music = AudioClip::Streamed(bytes, "0.mp3", &error);
    ASSERT_TRUE(music) << error;
    auto whole = AudioClip::FromBytes(c.bytes, "0.mp3");
    ASSERT_TRUE(whole && whole->chunk());
    EXPECT_EQ(music->streamed(), c.streams);
    EXPECT_EQ(music->streamBytes().get(), c.streams ? bytes.get() : nullptr);
    EXPECT_EQ(music->samples(), static_cast<std::int64_t>(whole->chunk()->alen / 4));
    EXPECT_EQ(music->length(), whole->length());
    EXPECT_TRUE(music->ready());
    EXPECT_EQ(music->chunk() != nullptr, !c.streams);
  }
}

TEST_F(AudioClipTest, DamagedBytesGiveAnErrorNamingTheClip) {
  std::mt19937 rng(7);
  std::vector<std::uint8_t> noise(4000);
  for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
  std::vector<std::uint8_t> id3Junk = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0};
  id3Junk.insert(id3Junk.end(), noise.begin(), noise.begin() + 500);
  std::vector<std::uint8_t> headerOnly(Sine25().begin(), Sine25().begin() + 4);
  std::string text = "<html>404 Not Found</html>";
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"noise", noise},
      {"ID3 then junk", id3Junk},
      {"a frame header alone", headerOnly},
      {"an error page", std::vector<std::uint8_t>(text.begin(), text.end())},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(AudioClip::FromBytes(c.bytes, "9.mp3", &error));
    EXPECT_NE(error.find("\"9.mp3\""), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(AudioClip::Streamed(std::make_shared<const std::vector<std::uint8_t>>(c.bytes), "9.mp3", &error));
    EXPECT_NE(error.find("\"9.mp3\""), std::string::npos) << "as music: " << error;
  }
}

// Damage inside a valid stream may decode to something or be refused; either
// way it gives a usable answer, never a crash.
TEST_F(AudioClipTest, CorruptFramesInsideAStreamAreSurvived) {
  std::mt19937 rng(11);
  for (size_t cut : {size_t{700}, Sine25().size() / 2}) {
    std::vector<std::uint8_t> bytes = Sine25();
    for (size_t i = cut; i < bytes.size(); i += 97) bytes[i] = static_cast<std::uint8_t>(rng());
    std::vector<std::uint8_t> truncated(Sine25().begin(), Sine25().begin() + static_cast<long>(cut));
    for (auto* b : {&bytes, &truncated}) {
      std::string error;
      auto clip = AudioClip::FromBytes(*b, "x", &error);
      if (clip) {
        EXPECT_GT(clip->length(), 0.0);
        EXPECT_LE(clip->length(), 2.6);
      } else {
        EXPECT_FALSE(error.empty());
      }
    }
  }
}

TEST_F(AudioClipTest, RefusedWhileAudioIsClosed) {
  AudioSystem::Shutdown();
  std::string error;
  EXPECT_FALSE(AudioClip::FromBytes(Sine25(), "0.mp3", &error));
  EXPECT_NE(error.find("not initialised"), std::string::npos) << error;
}

// The bundle holds its clips; a scene's source holds one only while it plays
// it, and lets go when the scene goes.
TEST_F(AudioClipTest, FreedWhenTheLastHolderGoes) {
  SceneManager::Register("Level", 1, [this](Scene&) {
    auto* source = GameObject::Create("MainAudio")->AddComponent<AudioSource>();
    source->clip = bundleClip;
  });
  SceneManager::Register("Title", 0, [](Scene&) {});
  bundleClip = AudioClip::FromBytes(Sine25(), "0.mp3");
  ASSERT_TRUE(bundleClip);
  std::weak_ptr<AudioClip> watch = bundleClip;

  LoadScene("Level");
  GameObject::Find("MainAudio")->GetComponent<AudioSource>()->Play();
  bundleClip.reset();  // the bundle is unloaded while the level plays
  Frames(10);
  EXPECT_FALSE(watch.expired()) << "a playing clip must outlive its bundle";

  LoadScene("Title");
  EXPECT_TRUE(watch.expired()) << "the level's music leaked into the next scene";
}

}  // namespace
}  // namespace tv
