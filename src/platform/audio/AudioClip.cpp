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

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::vector<std::uint8_t> mp3, std::string name,
                                                std::string* error) {
  if (!AudioSystem::initialized()) return Fail(error, name, "audio is not initialised");
  if (mp3.empty()) return Fail(error, name, "no data");

  SDL_RWops* rw = SDL_RWFromConstMem(mp3.data(), static_cast<int>(mp3.size()));
  if (!rw) return Fail(error, name, SDL_GetError());
  // Decodes the whole stream at once (and closes rw), so `mp3` may go after.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
  if (!chunk) return Fail(error, name, Mix_GetError());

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
