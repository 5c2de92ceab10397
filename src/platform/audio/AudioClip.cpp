// Decoding MP3 bytes with SDL_mixer, from memory.
#include "platform/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/AudioSystem.h"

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

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::vector<std::uint8_t> mp3, std::string name,
                                                std::string* error) {
  if (!AudioSystem::initialized()) return Fail(error, name, "audio is not initialised");
  if (mp3.empty()) return Fail(error, name, "no data");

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
AudioClip::~AudioClip() { Mix_FreeChunk(chunk_); }

}  // namespace tv
