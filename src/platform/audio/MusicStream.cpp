// The ring between the decode thread and the mixer, and the decode thread.
#include "platform/audio/MusicStream.h"

#if TOLVANE_HAVE_MPG123
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <semaphore>
#include <system_error>
#include <thread>

#if defined(__linux__)
#include <pthread.h>
#endif

#include "platform/SdlThreads.h"
#include "platform/audio/Mp3Decoder.h"

namespace tv {

namespace {

// Never destroyed, like the decode workers: a stream may still be playing
// while statics are torn down at exit. Sleeps until a stream comes, goes, or
// has been read below half: nothing wakes it on a timer.
class DecodeThread {
 public:
  static DecodeThread& Get() {
    static auto* thread = new DecodeThread();
    return *thread;
  }

  bool Add(std::shared_ptr<MusicStream> stream) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!started_) {
        PrepareSdlForThreads();  // the thread converts samples with SDL
        try {
          std::thread([this] { Run(); }).detach();
        } catch (const std::system_error&) {
          return false;
        }
        started_ = true;
      }
      streams_.push_back(std::move(stream));
    }
    Wake();
    return true;
  }

  // From the mixer's callback too: no lock, no allocation.
  void Wake() { wake_.release(); }

 private:
  void Run() {
#if defined(__linux__)
    pthread_setname_np(pthread_self(), "music-decode");  // for profilers and /proc
#endif
    for (;;) {
      wake_.acquire();
      std::vector<std::shared_ptr<MusicStream>> work;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        work = streams_;
        std::erase_if(streams_, [](const std::shared_ptr<MusicStream>& s) { return s->closed(); });
      }
      for (const auto& stream : work) {
        if (!stream->closed()) stream->Fill();
      }
      work.clear();  // streams the mixer has let go are freed here, outside the lock
    }
  }

  std::mutex mutex_;
  // One count per wake; each stream asks at most once per top-up, so the
  // counts stay few.
  std::counting_semaphore<> wake_{0};
  std::vector<std::shared_ptr<MusicStream>> streams_;
  bool started_ = false;
};

}  // namespace

std::shared_ptr<MusicStream> MusicStream::Open(std::shared_ptr<const std::vector<std::uint8_t>> mp3,
                                               const Format& format, bool loop, std::string* error) {
  const int frameBytes = format.channels * static_cast<int>(SDL_AUDIO_BITSIZE(format.format) / 8);
  if (!mp3 || mp3->empty() || frameBytes <= 0) {
    *error = "no data";
    return nullptr;
  }
  std::shared_ptr<MusicStream> s(new MusicStream());
  s->mp3_ = std::move(mp3);
  s->decoder_ = std::make_unique<Mp3Decoder>(s->mp3_->data(), s->mp3_->size());
  if (!s->decoder_->open()) {
    *error = "the stream does not open";
    return nullptr;
  }
  if (s->decoder_->rate() != format.rate) {
    *error = "the stream is at " + std::to_string(s->decoder_->rate()) + " Hz, the mixer at " +
             std::to_string(format.rate) + " Hz";
    return nullptr;
  }
  s->format_ = format;
  s->from_ = s->decoder_->channels();
  s->loop_ = loop;
  s->frameBytes_ = frameBytes;
  // The mixer's own conversion, so the samples are the ones a clip decoded
  // whole would have.
  s->convert_ = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(s->from_), format.rate, format.format,
                                   static_cast<Uint8>(format.channels), format.rate);
  if (!s->convert_) {
    *error = std::string("cannot convert the samples: ") + SDL_GetError();
    return nullptr;
  }
  s->ring_.resize(static_cast<std::size_t>(kAheadFrames) * static_cast<std::size_t>(frameBytes));
  return s;
}

MusicStream::~MusicStream() {
  if (convert_) SDL_FreeAudioStream(convert_);
}

void MusicStream::Fail(std::string reason) {
  {
    std::lock_guard<std::mutex> lock(faultMutex_);
    fault_ = std::move(reason);
  }
  ended_.store(true, std::memory_order_release);
}

std::string MusicStream::fault() const {
  std::lock_guard<std::mutex> lock(faultMutex_);
  return fault_;
}

bool MusicStream::Restart() {
  auto next = std::make_unique<Mp3Decoder>(mp3_->data(), mp3_->size());
  if (!next->open() || next->channels() != from_ || next->rate() != format_.rate) return false;
  decoder_ = std::move(next);
  return true;
}

void MusicStream::Fill(std::size_t limit) {
  // Cleared before the room is measured: a read after this that leaves the
  // ring low asks again, so no request falls between two top-ups.
  wanted_.store(false);
  const std::size_t frame = static_cast<std::size_t>(frameBytes_);
  const std::size_t capacity = ring_.size();
  std::size_t written = written_.load(std::memory_order_relaxed);
  std::size_t room = capacity - (written - read_.load(std::memory_order_acquire));
  std::uint8_t pcm[8192];
  while (!ended() && room >= frame && limit >= frame) {
    const int available = SDL_AudioStreamAvailable(convert_);
    if (available >= frameBytes_) {
      const std::size_t at = written % capacity;
      std::size_t n = std::min({static_cast<std::size_t>(available), room, capacity - at, limit});
      n -= n % frame;
      const int got = SDL_AudioStreamGet(convert_, ring_.data() + at, static_cast<int>(n));
      if (got <= 0) {
        Fail(std::string("cannot convert the samples: ") + SDL_GetError());
        return;
      }
      const auto bytes = static_cast<std::size_t>(got);
      written += bytes;
      written_.store(written, std::memory_order_release);
      decoded_.fetch_add(static_cast<std::int64_t>(bytes / frame), std::memory_order_release);
      room -= bytes;
      limit -= bytes;
      continue;
    }
    if (flushed_) {
      ended_.store(true, std::memory_order_release);
      return;
    }
    std::size_t done = 0;
    std::string error;
    const Mp3Decoder::Status status = decoder_->Read(pcm, sizeof pcm, &done, &error);
    passBytes_ += static_cast<std::int64_t>(done);
    if (done > 0 && SDL_AudioStreamPut(convert_, pcm, static_cast<int>(done)) != 0) {
      Fail(std::string("cannot convert the samples: ") + SDL_GetError());
      return;
    }
    if (status == Mp3Decoder::Status::Failed) {
      Fail(error);
      return;
    }
    if (status == Mp3Decoder::Status::End) {
      // A pass that decoded nothing would start over for ever.
      if (loop_ && passBytes_ > 0 && Restart()) {
        passBytes_ = 0;
        continue;
      }
      SDL_AudioStreamFlush(convert_);
      flushed_ = true;
    }
  }
}

std::size_t MusicStream::Read(std::uint8_t* out, std::size_t size) {
  const std::size_t read = read_.load(std::memory_order_relaxed);
  const std::size_t written = written_.load(std::memory_order_acquire);
  const std::size_t n = std::min(size, written - read);
  const std::size_t capacity = ring_.size();
  const std::size_t at = read % capacity;
  const std::size_t first = std::min(n, capacity - at);
  std::memcpy(out, ring_.data() + at, first);
  std::memcpy(out + first, ring_.data(), n - first);
  read_.store(read + n, std::memory_order_release);
  // A stream decoded to its end has nothing to top up.
  if (written - read - n < capacity / 2 && !ended() && !wanted_.exchange(true) && queued_.load()) {
    DecodeThread::Get().Wake();
  }
  return n;
}

void MusicStream::Close() {
  closed_.store(true, std::memory_order_release);
  if (queued_.load()) DecodeThread::Get().Wake();  // its ring is freed at once, not at the next top-up
}

bool MusicStream::Decode(std::shared_ptr<MusicStream> stream) {
  // Before the thread has it: a read from now on that finds the ring low
  // wakes the thread, and Add wakes it anyway for the first top-up.
  stream->queued_.store(true);
  return DecodeThread::Get().Add(std::move(stream));
}

}  // namespace tv
#endif
