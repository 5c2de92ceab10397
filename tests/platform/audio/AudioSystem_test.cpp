// The SDL mode: falling back to the dummy driver when no device opens, and
// sources driving real mixer channels (played, re-levelled, halted).
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <thread>
#include <utility>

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

class AudioSystemTest : public test::EngineFixture {
 protected:
  void TearDown() override {
    EngineFixture::TearDown();
    clip.reset();
    AudioSystem::Shutdown();
  }
  // A clip long enough that the dummy device, which consumes audio in real
  // time, is still mixing it while the test looks.
  void OpenWithClip(AudioSystem::Mode mode) {
    static const std::vector<std::uint8_t> bytes = test::SineMp3(20.0);
    ASSERT_TRUE(AudioSystem::Init(mode));
    clip = AudioClip::FromBytes(bytes, "0.mp3");
    ASSERT_TRUE(clip);
    ASSERT_TRUE(clip->chunk()) << "decoded, so that a play reaches the mixer in its own frame";
  }
  AudioSource* NewSource(const char* name = "SEAudio") {
    auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
    s->clip = clip;
    return s;
  }
  static std::vector<int> PlayingChannels() {
    std::vector<int> out;
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
      if (Mix_Playing(ch)) out.push_back(ch);
    return out;
  }

  std::shared_ptr<AudioClip> clip;
};

// Sets an environment variable for a scope; restores it as the test main set it.
struct ScopedEnv {
  ScopedEnv(const char* name, const char* value) : name(name) {
    if (const char* old = std::getenv(name)) saved = old;
    Set(value);
  }
  ~ScopedEnv() { Set(saved ? saved->c_str() : nullptr); }
  void Set(const char* value) const {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  const char* name;
  std::optional<std::string> saved;
};

struct DriverEnv : ScopedEnv {
  explicit DriverEnv(const char* value) : ScopedEnv("SDL_AUDIODRIVER", value) {}
};

// Waits for the mixer's thread to get somewhere; bounded, so a fault fails
// the test instead of hanging it.
template <class Done>
bool AwaitMixer(Done done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::yield();
  }
  return true;
}

std::shared_ptr<AudioClip> Music(double seconds) {
  auto clip = AudioClip::Streamed(std::make_shared<const std::vector<std::uint8_t>>(test::SineMp3(seconds)), "0.mp3");
  EXPECT_TRUE(clip && clip->streamed());
  return clip;
}

TEST_F(AudioSystemTest, SdlFallsBackToTheDummyDriver) {
  {
    // A driver that cannot open, named in the environment: the fallback
    // must override it.
    DriverEnv env("nosuchdriver");
    ASSERT_TRUE(AudioSystem::Init(AudioSystem::Mode::Sdl));
    EXPECT_EQ(AudioSystem::driverName(), "dummy");
    EXPECT_EQ(AudioSystem::sampleRate(), 44100);
    int notes = 0;
    for (const auto& e : logLines)
      notes += e.type == LogType::Log && e.message.find("running silent") != std::string::npos;
    EXPECT_EQ(notes, 1);
    EXPECT_TRUE(AudioClip::FromBytes(test::SineMp3(0.2), "x")) << "decoding needs the mixer";
  }
  {
    // Nothing set: SDL picks the system's driver, which on a machine with
    // no sound card opens but fails in the mixer.
    DriverEnv env(nullptr);
    ASSERT_TRUE(AudioSystem::Init(AudioSystem::Mode::Sdl));
    EXPECT_FALSE(AudioSystem::driverName().empty());
    if (!std::filesystem::exists("/dev/snd")) {
      EXPECT_EQ(AudioSystem::driverName(), "dummy");
    }
  }
}

TEST_F(AudioSystemTest, SourcesDriveMixerChannels) {
  OpenWithClip(AudioSystem::Mode::Sdl);
  AudioSource* source = NewSource();
  source->SetVolume(0.75f);
  source->Play();
  auto playing = PlayingChannels();
  ASSERT_EQ(playing.size(), 1u);
  EXPECT_EQ(Mix_Volume(playing[0], -1), 96);  // 0.75 of 128

  source->Play();  // restarts: still one channel
  EXPECT_EQ(PlayingChannels().size(), 1u);
  source->PlayOneShot(clip, 0.5f);
  source->PlayOneShot(clip);
  ASSERT_EQ(PlayingChannels().size(), 3u);

  source->SetVolume(0.5f);  // applies to what plays, at once
  std::vector<int> volumes;
  for (int ch : PlayingChannels()) volumes.push_back(Mix_Volume(ch, -1));
  std::sort(volumes.begin(), volumes.end());
  EXPECT_EQ(volumes, (std::vector<int>{32, 64, 64}));
  source->SetMute(true);
  for (int ch : PlayingChannels()) EXPECT_EQ(Mix_Volume(ch, -1), 0);

  source->Stop();
  EXPECT_TRUE(PlayingChannels().empty());
}

// Another source's Stop, disable or destruction leaves this one sounding.
TEST_F(AudioSystemTest, EachSourceHaltsOnlyItsOwnChannels) {
  OpenWithClip(AudioSystem::Mode::Sdl);
  AudioSource* music = NewSource("MainAudio");
  music->Play();
  struct Case {
    const char* what;
    void (*end)(AudioSource*);
  } cases[] = {
      {"Stop", [](AudioSource* s) { s->Stop(); }},
      {"disable", [](AudioSource* s) { s->SetEnabled(false); }},
      {"deactivate", [](AudioSource* s) { s->gameObject()->SetActive(false); }},
      {"destroy", [](AudioSource* s) { GameObject::Destroy(s->gameObject()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioSource* effects = NewSource();
    effects->PlayOneShot(clip);
    effects->PlayOneShot(clip);
    ASSERT_EQ(PlayingChannels().size(), 3u);
    c.end(effects);
    Frames(1);
    EXPECT_EQ(PlayingChannels().size(), 1u);
    EXPECT_TRUE(music->isPlaying());
  }
}

// A scene load halts the old scene's sources but leaves a source kept across
// loads sounding on the same channel, without a restart.
TEST_F(AudioSystemTest, SceneLoadsHaltOnlyTheOldScene) {
  OpenWithClip(AudioSystem::Mode::Sdl);
  SceneManager::Register("Title", 0, [](Scene&) {});
  SceneManager::Register("Level", 1, [this](Scene&) { NewSource()->Play(); });
  LoadScene("Level");
  auto level = PlayingChannels();
  ASSERT_EQ(level.size(), 1u);
  AudioSource* kept = NewSource("Kept");
  GameObject::DontDestroyOnLoad(kept->gameObject());
  kept->SetVolume(0.5f);
  kept->Play();
  auto both = PlayingChannels();
  ASSERT_EQ(both.size(), 2u);
  int keptChannel = both[0] == level[0] ? both[1] : both[0];
  Frames(30);

  LoadScene("Title");
  EXPECT_EQ(PlayingChannels(), std::vector<int>{keptChannel});
  EXPECT_EQ(Mix_Volume(keptChannel, -1), 64);
  EXPECT_TRUE(kept->isPlaying());
}

TEST_F(AudioSystemTest, OverlappingEffectsGetMoreChannels) {
  OpenWithClip(AudioSystem::Mode::Sdl);
  AudioSource* source = NewSource();
  for (int i = 0; i < AudioSystem::kMixChannels + 8; ++i) source->PlayOneShot(clip);
  EXPECT_EQ(static_cast<int>(PlayingChannels().size()), AudioSystem::kMixChannels + 8);
  source->Stop();
  EXPECT_TRUE(PlayingChannels().empty());
}

// A clip still decoding plays by engine time from the moment it is played,
// and reaches the mixer at the first frame after its samples are in; what
// stopped or ran out of time meanwhile never sounds.
TEST_F(AudioSystemTest, AClipStillDecodingIsMixedOnceItIsIn) {
  OpenWithClip(AudioSystem::Mode::Sdl);
  struct Release {
    ~Release() { Workers::Hold(false); }  // even when an assertion ends the test
  } release;
  static const std::vector<std::uint8_t> blip = test::SineMp3(0.1, 900);
  Workers::Hold(true);
  auto track = AudioClip::FromBytes(test::SineMp3(20.0), "1.mp3");
  auto effect = AudioClip::FromBytes(blip, "2.mp3");
  ASSERT_TRUE(track && effect);
  ASSERT_FALSE(track->ready());
  AudioSource* music = NewSource("MainAudio");
  music->clip = track;
  music->SetVolume(0.75f);
  music->Play();
  AudioSource* stopped = NewSource();
  stopped->PlayOneShot(track);
  stopped->Stop();
  AudioSource* late = NewSource();
  late->PlayOneShot(effect);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(late->isPlaying());
  Frames(12);  // 0.2 s: past the effect's length
  EXPECT_TRUE(PlayingChannels().empty());
  EXPECT_FALSE(late->isPlaying());

  Workers::Hold(false);
  ASSERT_TRUE(track->chunk() && effect->chunk());
  Frames(1);
  auto playing = PlayingChannels();
  ASSERT_EQ(playing.size(), 1u);
  EXPECT_EQ(Mix_Volume(playing[0], -1), 96);
  EXPECT_TRUE(music->isPlaying());
  music->Stop();
  EXPECT_TRUE(PlayingChannels().empty());
}

// Music plays from a stream on a channel like any other: levelled, muted and
// halted by its source, and what the device is sent is the music.
TEST_F(AudioSystemTest, MusicStreamsOnAChannelOfItsOwn) {
  ASSERT_TRUE(AudioSystem::Init(AudioSystem::Mode::Sdl));
  struct Heard {
    std::atomic<int> loud{0};
    Heard() {
      Mix_SetPostMix(
          [](void* self, Uint8* stream, int len) {
            const auto* samples = reinterpret_cast<const Sint16*>(stream);
            for (int i = 0; i < len / 2; ++i) {
              if (std::abs(samples[i]) > 1000) {
                static_cast<Heard*>(self)->loud.fetch_add(1);
                return;
              }
            }
          },
          this);
    }
    ~Heard() { Mix_SetPostMix(nullptr, nullptr); }
  } heard;
  auto track = Music(20.0);
  AudioSource* music = NewSource("MainAudio");
  music->clip = track;
  music->SetVolume(0.75f);
  music->Play();
  auto playing = PlayingChannels();
  ASSERT_EQ(playing.size(), 1u);
  EXPECT_EQ(Mix_Volume(playing[0], -1), 96);
  EXPECT_TRUE(AwaitMixer([&] { return heard.loud.load() > 0; })) << "the device was never sent the music";

  music->SetMute(true);
  EXPECT_EQ(Mix_Volume(playing[0], -1), 0);
  music->Play();  // restarts on a new stream: still one channel
  EXPECT_EQ(PlayingChannels().size(), 1u);
  music->Stop();
  EXPECT_TRUE(PlayingChannels().empty());
}

// A track played once frees its channel when the device has played it,
// whatever engine time says; a looping one plays on until stopped. SDL's disk
// driver, writing nowhere a millisecond a period, plays them some twenty times
// faster than they sound.
TEST_F(AudioSystemTest, AStreamedTrackEndsWithItsChannelALoopPlaysOn) {
  DriverEnv driver("disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", "/dev/null");
  ScopedEnv delay("SDL_DISKAUDIODELAY", "1");
  ASSERT_TRUE(AudioSystem::Init(AudioSystem::Mode::Sdl));
  ASSERT_EQ(AudioSystem::driverName(), "disk");
  AudioSource* looping = NewSource("MainAudio");
  looping->clip = Music(0.2);
  looping->loop = true;
  looping->Play();
  AudioSource* once = NewSource();
  once->clip = Music(2.0);
  once->Play();
  ASSERT_EQ(PlayingChannels().size(), 2u);
  EXPECT_TRUE(AwaitMixer([] { return PlayingChannels().size() < 2; }));
  EXPECT_EQ(PlayingChannels().size(), 1u);
  looping->Stop();
  EXPECT_TRUE(PlayingChannels().empty());
}

// A track longer than its ring reaches the device sample for sample: the
// decode thread, woken only when the mixer has read a ring below half, tops
// it up before it runs dry. The disk driver plays a period every 20 ms, some
// twice as fast as it sounds, and writes what it was sent.
TEST_F(AudioSystemTest, AStreamedTrackReachesTheDeviceWithoutAGap) {
  const std::string out = dataDir + "/device.raw";
  DriverEnv driver("disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", out.c_str());
  ScopedEnv delay("SDL_DISKAUDIODELAY", "20");
  ASSERT_TRUE(AudioSystem::Init(AudioSystem::Mode::Sdl));
  ASSERT_EQ(AudioSystem::driverName(), "disk");
  const std::vector<std::uint8_t> bytes = test::SineMp3(1.6);
  auto whole = AudioClip::FromBytes(bytes, "0.mp3");
  ASSERT_TRUE(whole && whole->chunk());
  AudioSource* music = NewSource("MainAudio");
  music->clip = AudioClip::Streamed(std::make_shared<const std::vector<std::uint8_t>>(bytes), "0.mp3");
  music->Play();
  ASSERT_EQ(PlayingChannels().size(), 1u);
  EXPECT_TRUE(AwaitMixer([] { return PlayingChannels().empty(); }));
  AudioSystem::Shutdown();  // the driver closes its file

  std::ifstream in(out, std::ios::binary);
  const std::vector<std::uint8_t> heard{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const Mix_Chunk* c = whole->chunk();
  const std::vector<std::uint8_t> track(c->abuf, c->abuf + c->alen);
  // Both from the track's first sound on: the device played silence before it.
  auto sound = [](const std::vector<std::uint8_t>& b) {
    return std::find_if(b.begin(), b.end(), [](std::uint8_t x) { return x != 0; }) - b.begin();
  };
  const auto from = sound(track), at = sound(heard);
  ASSERT_LT(from, static_cast<long>(track.size()));
  ASSERT_GE(static_cast<long>(heard.size()) - at, static_cast<long>(track.size()) - from) << "the device heard less";
  EXPECT_TRUE(std::equal(track.begin() + from, track.end(), heard.begin() + at));
}

// Damage part-way through a track is found while it plays: the game goes on,
// the track falls silent there and the clip says so once, however often the
// scene plays it again.
TEST_F(AudioSystemTest, ATrackDamagedPartWayIsLoggedOnceAndFallsSilent) {
  DriverEnv driver("disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", "/dev/null");
  // A millisecond a period, some twenty times faster than it sounds: the
  // decode thread's first top-up, which reaches the damage, comes long
  // before the track's end.
  ScopedEnv delay("SDL_DISKAUDIODELAY", "1");
  ASSERT_TRUE(AudioSystem::Init(AudioSystem::Mode::Sdl));
  std::vector<std::uint8_t> bytes = test::SineMp3(2.5);
  std::mt19937 rng(11);
  for (size_t i = bytes.size() / 5; i < bytes.size(); i += 97) bytes[i] = static_cast<std::uint8_t>(rng());
  auto track = AudioClip::Streamed(std::make_shared<const std::vector<std::uint8_t>>(bytes), "1.mp3");
  ASSERT_TRUE(track && track->streamed());
  AudioSource* music = NewSource("MainAudio");
  music->clip = track;
  for (int play = 0; play < 2; ++play) {
    music->Play();
    // The scene's frames go on while the device plays it through, with
    // engine time standing still so that the play is not over before it.
    EXPECT_TRUE(AwaitMixer([this] {
      engine->Step(0.0f);
      return PlayingChannels().empty();
    })) << "the channel ends with the track";
  }
  std::vector<std::string> errors;
  for (const Entry& e : logLines)
    if (e.type != LogType::Log) errors.push_back(e.message);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Audio clip \"1.mp3\": the stream changes its format after ", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find("silent from there"), std::string::npos) << errors[0];
}

// The period the device fills is what the mix is cut into: with a sound
// card (or silent on the dummy driver) it stays the full one; headless, where
// nothing is mixed, a short one, so that closing the device is quick.
TEST_F(AudioSystemTest, TheDeviceFillsAFullPeriodUnlessHeadless) {
  static std::atomic<int> filled{0};
  for (auto [mode, frames] : {std::pair{AudioSystem::Mode::Sdl, AudioSystem::kDeviceFrames},
                              std::pair{AudioSystem::Mode::Headless, AudioSystem::kHeadlessDeviceFrames}}) {
    SCOPED_TRACE(mode == AudioSystem::Mode::Sdl ? "sdl" : "headless");
    ASSERT_TRUE(AudioSystem::Init(mode));
    filled = 0;
    Mix_SetPostMix([](void*, Uint8*, int bytes) { filled = bytes; }, nullptr);
    EXPECT_TRUE(AwaitMixer([] { return filled.load() != 0; }));
    Mix_SetPostMix(nullptr, nullptr);
    EXPECT_EQ(filled / (AudioSystem::channels() * AudioSystem::bytesPerSample()), frames);
    AudioSystem::Shutdown();
  }
}

TEST_F(AudioSystemTest, HeadlessMixesNothingButKeepsTime) {
  OpenWithClip(AudioSystem::Mode::Headless);
  AudioSource* source = NewSource();
  source->Play();
  source->PlayOneShot(clip);
  EXPECT_TRUE(PlayingChannels().empty());
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(AudioSystem::driverName(), "dummy");
}

}  // namespace
}  // namespace tv
