// One play of a music track, straight from its MP3 bytes: decoded a little
// ahead of the mixer into a small ring by a thread of its own, and read from
// the mixer's callback. Neither side takes a lock to pass samples, and no
// decoding ever happens inside the mixer's callback. Desktop builds only
// (TOLVANE_HAVE_MPG123); elsewhere music decodes whole, as clips do.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct _SDL_AudioStream;

namespace tv {

class Mp3Decoder;

class MusicStream {
 public:
  // What the mixer plays: rate, SDL sample format and channels.
  struct Format {
    int rate = 0;
    std::uint16_t format = 0;
    int channels = 0;
  };
  // About three quarters of a second at 44.1 kHz. The decode thread tops a
  // ring up only once the mixer has read it below half, so it wakes about
  // three times a second and still has 0.37 s before a loaded machine would
  // leave a gap.
  static constexpr std::int64_t kAheadFrames = 32768;

  // Null (with the reason) when the bytes do not open as a stream at the
  // mixer's rate. `loop`: starts over at its end, gaplessly, until closed.
  static std::shared_ptr<MusicStream> Open(std::shared_ptr<const std::vector<std::uint8_t>> mp3,
                                           const Format& format, bool loop, std::string* error);
  ~MusicStream();
  MusicStream(const MusicStream&) = delete;
  MusicStream& operator=(const MusicStream&) = delete;

  // Decoder side (one thread at a time): tops the ring up, by at most
  // `limit` bytes.
  void Fill(std::size_t limit = SIZE_MAX);
  // Mixer side: copies up to `size` bytes of samples into `out` and returns
  // how many; the rest of `out` is left as it was (the mixer's silence).
  // Wakes the decode thread once the ring is below half. Never blocks.
  std::size_t Read(std::uint8_t* out, std::size_t size);
  // Mixer side: nothing will read it again, so the decoder lets it go.
  void Close();
  // Whether the ring has been read below half since the last top-up.
  bool wantsFill() const { return wanted_.load(); }
  bool closed() const { return closed_.load(std::memory_order_acquire); }

  // For the main thread: the decoder's reason once a decode has failed (the
  // stream is silent from there), else empty.
  std::string fault() const;
  // Sample frames decoded (every pass of a loop counted), and whether a
  // stream that does not loop has reached its end.
  std::int64_t decodedFrames() const { return decoded_.load(std::memory_order_acquire); }
  bool ended() const { return ended_.load(std::memory_order_acquire); }
  int frameBytes() const { return frameBytes_; }

  // Hands the stream to the decode thread, which keeps it topped up until it
  // is closed. The thread starts with the first stream and is never stopped;
  // false when it cannot be started.
  static bool Decode(std::shared_ptr<MusicStream> stream);

 private:
  MusicStream() = default;
  bool Restart();
  void Fail(std::string reason);

  std::shared_ptr<const std::vector<std::uint8_t>> mp3_;
  std::unique_ptr<Mp3Decoder> decoder_;
  _SDL_AudioStream* convert_ = nullptr;
  Format format_;
  int from_ = 0;  // the stream's own channels
  bool loop_ = false;
  bool flushed_ = false;
  std::int64_t passBytes_ = 0;  // decoded since the last start over
  int frameBytes_ = 0;

  // The ring: written only by the decoder side, read only by the mixer side;
  // each counter is a running total of bytes that only its own side moves.
  std::vector<std::uint8_t> ring_;
  std::atomic<std::size_t> written_{0};
  std::atomic<std::size_t> read_{0};

  // Set by the mixer side when the ring falls below half, cleared by each
  // top-up: the decode thread is woken once per top-up at most. `queued_`:
  // the decode thread has the stream, so waking it will top this one up.
  std::atomic<bool> wanted_{false};
  std::atomic<bool> queued_{false};

  std::atomic<std::int64_t> decoded_{0};
  std::atomic<bool> ended_{false};
  std::atomic<bool> closed_{false};
  mutable std::mutex faultMutex_;
  std::string fault_;
};

}  // namespace tv
