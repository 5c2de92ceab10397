// Decoding MP3 bytes from memory: with libmpg123 on a worker where the
// stream's length is known up front, else with SDL_mixer at once; music only
// has its length taken here.
#include "platform/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/Mp3Decoder.h"
#include "platform/audio/MusicStream.h"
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
struct Timing {
  std::int64_t samples = 0;  // 0: cannot be timed up front
  int channels = 0;
};

// A stream can be timed before a sample is decoded when it is at the
// mixer's rate and its frames scan.
Timing ExactLength(const std::uint8_t* data, std::size_t size) {
  Mp3Decoder probe(data, size);
  if (!probe.open() || probe.rate() != AudioSystem::sampleRate()) return {};
  return {probe.Length(), probe.channels()};
}
#endif

}  // namespace

std::shared_ptr<AudioClip> AudioClip::DecodeOnWorker(std::vector<std::uint8_t>& mp3, std::string& name) {
#if TOLVANE_HAVE_MPG123
  int mixRate = 0, mixChannels = 0;
  Uint16 mixFormat = 0;
  if (!Mix_QuerySpec(&mixRate, &mixFormat, &mixChannels)) return nullptr;
  // The length must be exact before a sample is decoded, as a source's
  // timing rests on it; anything else decodes at once below.
  const Timing timing = ExactLength(mp3.data(), mp3.size());
  const std::int64_t samples = timing.samples;
  const int from = timing.channels;
  if (samples <= 0) return nullptr;

  std::shared_ptr<AudioClip> clip(new AudioClip(nullptr, std::move(name), samples, mixRate));
  clip->mp3_ = std::move(mp3);
  // The clip waits for this job before it goes, so the bytes outlive it.
  const std::uint8_t* data = clip->mp3_.data();
  const std::size_t size = clip->mp3_.size();
  auto result = std::make_shared<std::promise<Pcm>>();
  clip->pending_ = result->get_future();
  auto decode = [data, size, samples, from, mixRate, mixFormat, mixChannels, result] {
    Pcm pcm;
    Mp3Decoder stream(data, size);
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
  clip->job_ = Workers::Submit(std::move(job));
  if (!clip->job_) decode();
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
  Workers::Hurry(job_);  // waited for now: not behind the decodes for later
  Pcm pcm = pending_.get();
  mp3_ = {};
  if (!pcm.bytes) {
    Log::Error("Audio clip \"" + name_ + "\": " + pcm.error);
    return;
  }
  const int frameBytes = AudioSystem::channels() * AudioSystem::bytesPerSample();
  if (frameBytes > 0) WarnIfShort(pcm.size / static_cast<std::uint32_t>(frameBytes));
  chunk_ = Mix_QuickLoad_RAW(pcm.bytes, pcm.size);
  if (!chunk_) {
    SDL_free(pcm.bytes);
    Log::Error("Audio clip \"" + name_ + "\": " + Mix_GetError());
    return;
  }
  chunk_->allocated = 1;  // Mix_FreeChunk frees the samples with it
}

void AudioClip::WarnIfShort(std::int64_t decoded) const {
  // Its timing stays with the length its frames told.
  if (decoded != samples_) {
    Log::Warning("Audio clip \"" + name_ + "\": decoded " + std::to_string(decoded) +
                 " samples where its frames told " + std::to_string(samples_));
  }
}

void AudioClip::Report(const MusicStream& stream) const {
#if TOLVANE_HAVE_MPG123
  // Every play decodes the same bytes the same way: the first ending tells.
  if (reported_ || !stream.ended()) return;
  reported_ = true;
  const std::string fault = stream.fault();
  if (!fault.empty()) {
    Log::Error("Audio clip \"" + name_ + "\": " + fault + " after " + std::to_string(stream.decodedFrames()) +
               " samples; silent from there");
  } else {
    WarnIfShort(stream.decodedFrames());
  }
#else
  (void)stream;  // nothing streams without libmpg123
#endif
}

std::shared_ptr<AudioClip> AudioClip::Streamed(std::shared_ptr<const std::vector<std::uint8_t>> mp3,
                                               std::string name, std::string* error) {
  if (!AudioSystem::initialized()) return Fail(error, name, "audio is not initialised");
  if (!mp3 || mp3->empty()) return Fail(error, name, "no data");
#if TOLVANE_HAVE_MPG123
  if (const std::int64_t samples = ExactLength(mp3->data(), mp3->size()).samples; samples > 0) {
    std::shared_ptr<AudioClip> clip(new AudioClip(nullptr, std::move(name), samples, AudioSystem::sampleRate()));
    clip->mp3Shared_ = std::move(mp3);
    return clip;
  }
#endif
  return FromBytes(*mp3, std::move(name), error);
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
  if (pending_.valid()) {
    Workers::Hurry(job_);
    SDL_free(pending_.get().bytes);
  }
  Mix_FreeChunk(chunk_);
}

}  // namespace tv
