// Decoding MP3 bytes from memory: with libmpg123 on a worker where the
// stream's length is known up front, else with SDL_mixer at once.
#include "platform/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>
#if TOLVANE_HAVE_MPG123
#include <mpg123.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Workers.h"

namespace tv {

namespace {

std::shared_ptr<AudioClip> Fail(std::string* error, const std::string& name,
                                const std::string& cause) {
  if (error) *error = "Audio clip \"" + name + "\": " + cause;
  return nullptr;
}

// Decodes the whole stream at once, so `mp3` may go after; null on failure.
Mix_Chunk* Decode(const std::vector<std::uint8_t>& mp3) {
  SDL_RWops* rw = SDL_RWFromConstMem(mp3.data(), static_cast<int>(mp3.size()));
  return rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
}

// What the music path says of the same bytes: it keeps the decoder's error.
std::string DecoderReason(const std::vector<std::uint8_t>& mp3) {
  SDL_RWops* rw = SDL_RWFromConstMem(mp3.data(), static_cast<int>(mp3.size()));
  if (!rw) return SDL_GetError();
  Mix_Music* music = Mix_LoadMUS_RW(rw, 1);
  if (music) {
    Mix_FreeMusic(music);
    return "the music decoder reads it";
  }
  return Mix_GetError();
}

#if TOLVANE_HAVE_MPG123
// libmpg123 reading bytes in memory, gapless (delay and padding trimmed, as
// SDL_mixer's own decoder does), 16-bit samples at the stream's own rate.
class Mp3Stream {
 public:
  Mp3Stream(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {
    handle_ = mpg123_new(nullptr, nullptr);
    if (!handle_) return;
    mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    mpg123_format_none(handle_);
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i)
      mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_replace_reader_handle(handle_, &Read, &Seek, nullptr) != MPG123_OK ||
        mpg123_open_handle(handle_, this) != MPG123_OK ||
        mpg123_getformat(handle_, &rate_, &channels_, nullptr) != MPG123_OK) {
      mpg123_delete(handle_);
      handle_ = nullptr;
    }
  }
  ~Mp3Stream() {
    if (handle_) mpg123_delete(handle_);
  }
  Mp3Stream(const Mp3Stream&) = delete;
  Mp3Stream& operator=(const Mp3Stream&) = delete;

  bool open() const { return handle_ != nullptr; }
  long rate() const { return rate_; }
  int channels() const { return channels_; }
  // Sample frames, from every frame header (no decoding); 0 when unknown.
  std::int64_t Length() {
    if (mpg123_scan(handle_) != MPG123_OK) return 0;
    const off_t n = mpg123_length(handle_);
    return n > 0 ? static_cast<std::int64_t>(n) : 0;
  }
  // The whole stream decoded; false (with the decoder's reason) on an error.
  bool DecodeAll(std::vector<std::uint8_t>* out, std::string* error) {
    std::uint8_t buffer[16384];
    for (;;) {
      std::size_t done = 0;
      const int r = mpg123_read(handle_, buffer, sizeof buffer, &done);
      out->insert(out->end(), buffer, buffer + done);
      if (r == MPG123_DONE) return true;
      if (r == MPG123_NEW_FORMAT) {
        // Its samples would no longer match the conversion set up for it.
        *error = "the stream changes its format";
        return false;
      }
      if (r != MPG123_OK) {
        *error = mpg123_strerror(handle_);
        return false;
      }
    }
  }

 private:
  static mpg123_ssize_t Read(void* self, void* buffer, std::size_t n) {
    auto* s = static_cast<Mp3Stream*>(self);
    n = std::min(n, s->size_ - s->at_);
    std::memcpy(buffer, s->data_ + s->at_, n);
    s->at_ += n;
    return static_cast<mpg123_ssize_t>(n);
  }
  static off_t Seek(void* self, off_t offset, int whence) {
    auto* s = static_cast<Mp3Stream*>(self);
    const off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<off_t>(s->at_) : static_cast<off_t>(s->size_);
    const off_t to = base + offset;
    if (to < 0 || to > static_cast<off_t>(s->size_)) return -1;
    s->at_ = static_cast<std::size_t>(to);
    return to;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
  mpg123_handle* handle_ = nullptr;
  long rate_ = 0;
  int channels_ = 0;
};
#endif

}  // namespace

std::shared_ptr<AudioClip> AudioClip::DecodeOnWorker(std::vector<std::uint8_t>& mp3, std::string& name) {
#if TOLVANE_HAVE_MPG123
  // mpg123_init is a no-op in current versions, needed once in old ones.
  static const bool initialised = mpg123_init() == MPG123_OK;
  int mixRate = 0, mixChannels = 0;
  Uint16 mixFormat = 0;
  if (!initialised || !Mix_QuerySpec(&mixRate, &mixFormat, &mixChannels)) return nullptr;
  // The length must be exact before a sample is decoded, as a source's
  // timing rests on it: only a stream at the mixer's rate whose frames
  // scan qualifies; anything else decodes at once below.
  Mp3Stream probe(mp3.data(), mp3.size());
  if (!probe.open() || probe.rate() != mixRate) return nullptr;
  const std::int64_t samples = probe.Length();
  if (samples <= 0) return nullptr;

  std::shared_ptr<AudioClip> clip(new AudioClip(nullptr, std::move(name), samples, mixRate));
  clip->mp3_ = std::move(mp3);
  // The clip waits for this job before it goes, so the bytes outlive it.
  const std::uint8_t* data = clip->mp3_.data();
  const std::size_t size = clip->mp3_.size();
  const int from = probe.channels();
  auto result = std::make_shared<std::promise<Pcm>>();
  clip->pending_ = result->get_future();
  auto decode = [data, size, samples, from, mixRate, mixFormat, mixChannels, result] {
    Pcm pcm;
    Mp3Stream stream(data, size);
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<size_t>(samples) * static_cast<size_t>(from) * 2);
    if (!stream.open() || !stream.DecodeAll(&raw, &pcm.error)) {
      if (pcm.error.empty()) pcm.error = "the stream does not open";
      result->set_value(std::move(pcm));
      return;
    }
    // The mixer's own conversion, so the samples are the ones SDL_mixer's
    // decoder gives.
    SDL_AudioStream* convert = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(from), mixRate, mixFormat,
                                                  static_cast<Uint8>(mixChannels), mixRate);
    if (convert && SDL_AudioStreamPut(convert, raw.data(), static_cast<int>(raw.size())) == 0 &&
        SDL_AudioStreamFlush(convert) == 0) {
      const int available = SDL_AudioStreamAvailable(convert);
      pcm.bytes = static_cast<std::uint8_t*>(SDL_malloc(static_cast<size_t>(std::max(available, 1))));
      if (pcm.bytes) pcm.size = static_cast<std::uint32_t>(SDL_AudioStreamGet(convert, pcm.bytes, available));
    }
    if (!pcm.bytes) pcm.error = std::string("cannot convert the samples: ") + SDL_GetError();
    if (convert) SDL_FreeAudioStream(convert);
    result->set_value(std::move(pcm));
  };
  std::packaged_task<void()> job(decode);
  if (!Workers::Submit(std::move(job))) decode();
  return clip;
#else
  (void)mp3;
  (void)name;
  return nullptr;
#endif
}

bool AudioClip::ready() const {
  return !pending_.valid() || pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

Mix_Chunk* AudioClip::chunk() const {
  Settle();
  return chunk_;
}

void AudioClip::Settle() const {
  if (!pending_.valid()) return;
  Pcm pcm = pending_.get();
  mp3_ = {};
  if (!pcm.bytes) {
    Log::Error("Audio clip \"" + name_ + "\": " + pcm.error);
    return;
  }
  const int frameBytes = AudioSystem::channels() * AudioSystem::bytesPerSample();
  if (frameBytes > 0 && pcm.size / static_cast<std::uint32_t>(frameBytes) != samples_) {
    // Its timing stays with the length its frames told.
    Log::Warning("Audio clip \"" + name_ + "\": decoded " + std::to_string(pcm.size / static_cast<std::uint32_t>(frameBytes)) +
                 " samples where its frames told " + std::to_string(samples_));
  }
  chunk_ = Mix_QuickLoad_RAW(pcm.bytes, pcm.size);
  if (!chunk_) {
    SDL_free(pcm.bytes);
    Log::Error("Audio clip \"" + name_ + "\": " + Mix_GetError());
    return;
  }
  chunk_->allocated = 1;  // Mix_FreeChunk frees the samples with it
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::vector<std::uint8_t> mp3, std::string name,
                                                std::string* error) {
  if (!AudioSystem::initialized()) return Fail(error, name, "audio is not initialised");
  if (mp3.empty()) return Fail(error, name, "no data");
  if (auto clip = DecodeOnWorker(mp3, name)) return clip;

  Mix_Chunk* chunk = Decode(mp3);
  if (!chunk) {
    // Mix_LoadWAV_RW replaces the decoder's own reason with a generic one.
    const std::string generic = Mix_GetError();
    return Fail(error, name, generic + " (decoder: " + DecoderReason(mp3) + ")");
  }

  int frameBytes = AudioSystem::channels() * AudioSystem::bytesPerSample();
  if (frameBytes <= 0 || chunk->alen < static_cast<Uint32>(frameBytes)) {
    Mix_FreeChunk(chunk);
    return Fail(error, name, "no audio decoded");
  }
  std::int64_t samples = chunk->alen / static_cast<Uint32>(frameBytes);
  return std::shared_ptr<AudioClip>(
      new AudioClip(chunk, std::move(name), samples, AudioSystem::sampleRate()));
}

AudioClip::AudioClip(Mix_Chunk* chunk, std::string name, std::int64_t samples, int frequency)
    : chunk_(chunk),
      name_(std::move(name)),
      samples_(samples),
      frequency_(frequency),
      length_(static_cast<double>(samples) / frequency) {}

// Mix_FreeChunk halts any channel still mixing this clip first.
AudioClip::~AudioClip() {
  if (pending_.valid()) SDL_free(pending_.get().bytes);
  Mix_FreeChunk(chunk_);
}

}  // namespace tv
