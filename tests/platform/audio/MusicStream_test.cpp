// Streamed music, the decoder's side and the mixer's side driven in turn
// from the test: the samples of a whole decode, in any size of read, a loop
// without a gap, and damaged bytes that end the stream with a reason.
#include "platform/audio/MusicStream.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <random>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "support/EngineFixture.h"
#include "support/Mp3Fixture.h"

namespace tv {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::shared_ptr<const Bytes> Shared(Bytes bytes) { return std::make_shared<const Bytes>(std::move(bytes)); }

class MusicStreamTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ASSERT_TRUE(AudioSystem::Init(AudioSystem::Mode::Headless));
    int channels = 0;
    Mix_QuerySpec(&format.rate, &format.format, &channels);
    format.channels = channels;
  }
  void TearDown() override {
    EngineFixture::TearDown();
    AudioSystem::Shutdown();
  }

  // SDL_mixer's own decode of the same bytes, whole.
  static Bytes Whole(const Bytes& mp3) {
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(mp3.data(), static_cast<int>(mp3.size())), 1);
    EXPECT_TRUE(chunk) << Mix_GetError();
    if (!chunk) return {};
    Bytes out(chunk->abuf, chunk->abuf + chunk->alen);
    Mix_FreeChunk(chunk);
    return out;
  }
  // The mixer's reads of `piece` bytes between the decoder's top-ups of at
  // most `topUp` bytes, until the stream has ended and nothing is left, or
  // `limit` bytes are read.
  static Bytes Drain(MusicStream& stream, std::size_t piece, std::size_t topUp = SIZE_MAX,
                     std::size_t limit = SIZE_MAX) {
    Bytes out;
    Bytes buffer(piece);
    while (out.size() < limit) {
      stream.Fill(topUp);
      const std::size_t n = stream.Read(buffer.data(), std::min(piece, limit - out.size()));
      out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<long>(n));
      if (n == 0 && stream.ended()) break;
    }
    return out;
  }

  MusicStream::Format format;
};

// Reads of a device period, of odd sizes that split sample frames, and of
// more than the ring holds, over tracks shorter and longer than the ring;
// top-ups that fill the ring, and smaller ones that leave it part-full, so
// that writes wrap round its end.
TEST_F(MusicStreamTest, GivesTheSamplesOfTheWholeDecode) {
  struct Case {
    const char* what;
    Bytes mp3;
  } cases[] = {
      {"a mono track longer than the ring", test::SineMp3(2.5)},
      {"a stereo track", test::SineMp3(1.7, 330, 44100, true)},
      {"a track shorter than the ring", test::SineMp3(0.07, 1200)},
  };
  for (auto& c : cases) {
    const Bytes whole = Whole(c.mp3);
    for (auto [piece, topUp] : {std::pair<std::size_t, std::size_t>{4096, SIZE_MAX}, {998, SIZE_MAX},
                                {1 << 18, SIZE_MAX}, {4096, 6000}, {1 << 18, 50000}}) {
      SCOPED_TRACE(testing::Message() << c.what << ", reads of " << piece << ", top-ups of " << topUp);
      std::string error;
      auto stream = MusicStream::Open(Shared(c.mp3), format, false, &error);
      ASSERT_TRUE(stream) << error;
      const Bytes played = Drain(*stream, piece, topUp);
      ASSERT_EQ(played.size(), whole.size());
      EXPECT_TRUE(played == whole);
      EXPECT_TRUE(stream->ended());
      EXPECT_EQ(stream->fault(), "");
      EXPECT_EQ(stream->decodedFrames(), static_cast<std::int64_t>(whole.size()) / stream->frameBytes());
    }
  }
}

// Reads that leave the ring near full, and reads that empty it after small
// top-ups, so that a pass's end, and the writes after it, land anywhere in it.
TEST_F(MusicStreamTest, ALoopStartsOverWithoutAGap) {
  const Bytes mp3 = test::SineMp3(0.5, 500);
  const Bytes whole = Whole(mp3);
  for (auto [piece, topUp] : {std::pair<std::size_t, std::size_t>{4096, SIZE_MAX}, {1 << 18, 50000}}) {
    SCOPED_TRACE(testing::Message() << "reads of " << piece << ", top-ups of " << topUp);
    std::string error;
    auto stream = MusicStream::Open(Shared(mp3), format, true, &error);
    ASSERT_TRUE(stream) << error;
    const Bytes played = Drain(*stream, piece, topUp, whole.size() * 7 / 2);
    ASSERT_EQ(played.size(), whole.size() * 7 / 2);
    for (std::size_t at = 0; at < played.size(); at += whole.size()) {
      const std::size_t n = std::min(whole.size(), played.size() - at);
      EXPECT_TRUE(std::equal(whole.begin(), whole.begin() + static_cast<long>(n), played.begin() + static_cast<long>(at)))
          << "pass starting at byte " << at;
    }
    EXPECT_FALSE(stream->ended());
  }
}

// The decode thread sleeps until a stream asks: a ring asks for a top-up
// once it is read below half, once until the next top-up, and never when
// the track is decoded to its end.
TEST_F(MusicStreamTest, AsksForATopUpOnceItsRingIsBelowHalf) {
  std::string error;
  auto stream = MusicStream::Open(Shared(test::SineMp3(2.5)), format, false, &error);
  ASSERT_TRUE(stream) << error;
  const std::size_t ring = MusicStream::kAheadFrames * static_cast<std::size_t>(stream->frameBytes());
  Bytes buffer(ring);
  stream->Fill();
  ASSERT_EQ(stream->Read(buffer.data(), ring / 2), ring / 2);
  EXPECT_FALSE(stream->wantsFill()) << "half full is full enough";
  const std::size_t frame = static_cast<std::size_t>(stream->frameBytes());
  ASSERT_EQ(stream->Read(buffer.data(), frame), frame);
  EXPECT_TRUE(stream->wantsFill());
  stream->Read(buffer.data(), 4 * frame);
  EXPECT_TRUE(stream->wantsFill());
  stream->Fill();
  EXPECT_FALSE(stream->wantsFill());
  EXPECT_EQ(stream->Read(buffer.data(), ring), ring) << "the top-up filled the ring";
  EXPECT_TRUE(stream->wantsFill());

  // The rest of the track fits the ring: read empty, it asks for nothing.
  while (!stream->ended()) {
    stream->Fill();
    if (!stream->ended()) stream->Read(buffer.data(), ring / 2 + frame);
  }
  EXPECT_FALSE(stream->wantsFill());
  while (stream->Read(buffer.data(), ring) > 0) {
  }
  EXPECT_FALSE(stream->wantsFill());
}

// A stream cut short or damaged part-way plays what decodes and then falls
// silent; the clip says once why it fell short, however often it is played.
TEST_F(MusicStreamTest, DamagedBytesEndTheStreamAndTheClipSaysWhyOnce) {
  const Bytes good = test::SineMp3(2.5);
  Bytes corrupt = good;
  std::mt19937 rng(11);
  for (std::size_t i = good.size() / 2; i < corrupt.size(); i += 97) corrupt[i] = static_cast<std::uint8_t>(rng());
  const Bytes truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  struct Case {
    const char* what;
    const Bytes& mp3;
    LogType logged;
    const char* says;
  } cases[] = {
      {"damaged frames", corrupt, LogType::Error, "silent from there"},
      {"cut off", truncated, LogType::Warning, "where its frames told"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    logLines.clear();
    std::string error;
    auto clip = AudioClip::Streamed(Shared(c.mp3), "3.mp3", &error);
    ASSERT_TRUE(clip) << error;
    ASSERT_TRUE(clip->streamed());
    for (int play = 0; play < 2; ++play) {
      auto stream = MusicStream::Open(clip->streamBytes(), format, false, &error);
      ASSERT_TRUE(stream) << error;
      const Bytes played = Drain(*stream, 4096);
      EXPECT_TRUE(stream->ended());
      EXPECT_GT(played.size(), 0u);
      EXPECT_LT(stream->decodedFrames(), clip->samples());
      clip->Report(*stream);
    }
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0].type, c.logged);
    EXPECT_NE(logLines[0].message.find("\"3.mp3\""), std::string::npos) << logLines[0].message;
    EXPECT_NE(logLines[0].message.find(c.says), std::string::npos) << logLines[0].message;
  }
}

}  // namespace
}  // namespace tv
