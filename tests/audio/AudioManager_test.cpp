// Scene music and sound effects, as a level and the title use them: the random
// track, repetition, the switches of the record and of the stored settings,
// and the result track.
#include "audio/AudioManager.h"

#include <gtest/gtest.h>

#include "audio/SESystem.h"
#include "content/AssetBundleManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "support/Mp3Fixture.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/bundles/BundleWriter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Storage.h"
#include "playerdata/SaveManager.h"
#include "scenes/Scenes.h"
#include "support/EngineFixture.h"
#include "support/HeldBundles.h"

namespace tv {
namespace {

// Tracks of distinct lengths, so a test can tell which one plays.
std::shared_ptr<AssetBundle> MusicBundle(const std::string& name, int tracks, double firstSeconds) {
  // Track i is named "i.mp3" and lasts firstSeconds + 0.25 * i. With 5 tracks from 1.0 the lengths
  // are 1.0, 1.25, 1.5, 1.75 and 2.0 seconds.
  BundleWriter w(name);
  for (int i = 0; i < tracks; ++i) {
    w.AddAudioClip(std::to_string(i) + ".mp3", test::SineMp3(firstSeconds + 0.25 * i, 330 + 40 * i));
  }
  std::string error;
  auto bundle = ContentBundle::FromBytes(w.ToBytes(&error), &error);
  // ASSERT_TRUE cannot be used here: it returns without a value, and this function has to return a
  // bundle.
  EXPECT_TRUE(bundle) << error;
  return std::make_shared<AssetBundle>(std::move(bundle));
}

class SceneAudio : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    AudioSystem::Init(AudioSystem::Mode::Headless);
    gameplay = MusicBundle("gameplay", 5, 1.0);
    result = MusicBundle("result", 2, 0.5);
    title = MusicBundle("title", 3, 1.0);
    se = MusicBundle("se", 16, 0.1);
  }
  void TearDown() override {
    // This reverses the order of SetUp, so the fixture's own teardown runs while the audio system
    // is still up.
    EngineFixture::TearDown();
    AudioSystem::Shutdown();
  }
  // A level-like scene: the content manager (not fetching), the record, and the sound objects.
  void Start(int bgMode, int recordMusic = 0, int recordSe = 0, int sceneMusic = 1) {
    // The switches run in opposite directions: in the record 0 means on and 1 means off, while a
    // scene's own music value of 0 means off.
    SaveData record;
    record.gameMaxLevel = 100;
    record.music = recordMusic;
    record.se = recordSe;
    record.playerName = "Ren";
    // The record must be on disk before the scene loads, because the scene's objects take their
    // switches from it.
    ASSERT_TRUE(Storage::WriteAllText(dataDir + "/.savedata.json", record.ToJson()));
    SceneManager::Register("Level1", 1, [this, bgMode, sceneMusic](Scene&) {
      GameObject* bundles = GameObject::Create("Bundles");
      bundles->SetTag("AssetBundle");
      auto* m = test::AddHeldBundles(bundles);
      m->CacheGameplay = gameplay;
      m->CacheResult = result;
      m->CacheTitle = title;
      m->CacheSE = se;
      CreateSettingObject();
      // The value is set while the scene is being built, before the start hooks that act on it run
      // in the next frame.
      CreateSoundObjects(bgMode)->music = sceneMusic;
    });
    SceneManager::LoadScene("Level1");
    Frames(1);  // the load
    // These pointers exist only after the loading frame. The start hooks have not run yet, so the
    // tests step one more frame before they expect music.
    music = GameObject::FindWithTag("MainAudio")->GetComponent<AudioManager>();
    source = music->source();
    effects = GameObject::FindWithTag("SEAudio")->GetComponent<SESystem>();
    effectSource = effects->gameObject()->GetComponent<AudioSource>();
  }
  double PlayingLength() {
    auto clips = source->playingClips();
    // The last clip in the list is the one started most recently; 0 stands for silence.
    return clips.empty() ? 0 : clips.back()->length();
  }

  std::shared_ptr<AssetBundle> gameplay, result, title, se;
  AudioManager* music = nullptr;
  AudioSource* source = nullptr;
  SESystem* effects = nullptr;
  AudioSource* effectSource = nullptr;
};

TEST_F(SceneAudio, ALevelPicksOneOfItsTracksAndRepeatsItWhileMusicIsOn) {
  Start(1);
  Frames(1);  // start hooks
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Logged("Start audio Name " + std::to_string(i) + ".mp3"));
  ASSERT_TRUE(source->isPlaying());
  double length = PlayingLength();
  // The track is random, so only the range of the five lengths can be checked. The margin is there
  // because an MP3 consists of whole frames and cannot match a length exactly.
  EXPECT_GE(length, 1.0 - 0.03);
  EXPECT_LE(length, 2.0 + 0.03);
  EXPECT_NEAR(source->volume(), 0.75f, 1e-6);
  EXPECT_TRUE(music->repeating());  // the record says music on
  // At 60 frames a second a 1.25 second track takes 75 frames, and two more carry the test past
  // its end.
  Frames(static_cast<int>(length * 60) + 2);
  EXPECT_TRUE(source->isPlaying());  // started again from its beginning
  // The lengths lie 0.25 seconds apart, so an equal length means the same track again and not a
  // new random pick.
  EXPECT_NEAR(PlayingLength(), length, 1e-9);
}

TEST_F(SceneAudio, MusicOffInTheRecordLeavesTheSceneSilent) {
  Start(1, /*recordMusic=*/1);
  Frames(2);
  EXPECT_FALSE(source->enabled());
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(music->repeating());
}

TEST_F(SceneAudio, MusicSwitchedOffInTheRecordSilencesAStartedTrack) {
  Start(1);
  Frames(1);
  ASSERT_TRUE(source->isPlaying());
  // The record is applied again after the music started (a later start hook's Load).
  SaveManager* saves = GameObject::FindWithTag("Setting")->GetComponent<SaveManager>();
  saves->save.music = 1;
  saves->Save();
  saves->Load();
  EXPECT_FALSE(source->isPlaying());
  // Five seconds is more than twice the longest track, so a repeat would have shown by now.
  Frames(300);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(SceneAudio, ASceneWhoseMusicIsZeroCutsTheTrackAndNeverRepeats) {
  Start(1, 0, 0, /*sceneMusic=*/0);
  Frames(1);
  EXPECT_FALSE(source->enabled());
  EXPECT_FALSE(music->enabled());
  music->AudioSet(0);
  EXPECT_TRUE(source->enabled());
  // AudioSet has switched the source on again, but the manager stays off. 200 frames, about 3.3
  // seconds, outlast even the 2 second track.
  Frames(200);
  EXPECT_FALSE(source->isPlaying());  // the component is off: nothing repeats
}

TEST_F(SceneAudio, TheStoredSettingMusicZeroSilencesEveryScene) {
  PlayerPrefs::SetInt("Music", 0);
  Start(0);
  Frames(2);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(music->enabled());
  // The title's tracks are still gathered and logged although nothing plays; bgMode 0 selects
  // them, as 1 selects a level's.
  EXPECT_TRUE(Logged("Title audio Name 2.mp3"));
}

TEST_F(SceneAudio, AfterTheResultTrackTheLevelTrackComesBack) {
  Start(1);
  Frames(1);
  double levelTrack = PlayingLength();
  music->ResultAudioChange();
  ASSERT_TRUE(music->resultTrack());
  EXPECT_NEAR(PlayingLength(), music->resultTrack()->length(), 1e-9);
  // The result tracks last about 0.5 and 0.75 seconds, shorter than any level track, so the
  // lengths tell the two kinds apart. For 0.5 seconds this steps 32 frames.
  Frames(static_cast<int>(music->resultTrack()->length() * 60) + 2);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(PlayingLength(), levelTrack, 1e-9);
}

TEST_F(SceneAudio, EffectsFollowTheRecordsSwitch) {
  Start(1, 0, /*recordSe=*/1);
  Frames(1);
  ASSERT_EQ(effects->SE.size(), 16u);
  effects->SEPlay(15);
  EXPECT_FALSE(effectSource->isPlaying());
  effects->se = 0;
  effects->SEPlay(15);
  // No frame passes between the two calls and clip 15 lasts 3.85 seconds, so both must be playing.
  // The list keeps them in the order they were started.
  effects->SEPlay(1);  // effects overlap
  ASSERT_EQ(effectSource->playingClips().size(), 2u);
  EXPECT_EQ(effectSource->playingClips()[0]->name(), "15.mp3");
  effects->SEPlay(99);  // not in the bundle: nothing, logged
  EXPECT_EQ(effectSource->playingClips().size(), 2u);
}

}  // namespace
}  // namespace tv
