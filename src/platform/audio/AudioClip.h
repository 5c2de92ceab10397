// A sound decoded once from MP3 bytes into the mixer's format; shared by the
// bundle that loaded it and the sources playing it, freed with the last holder.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace tv {

class AudioClip {
 public:
  // Decodes `mp3` (needs AudioSystem::Init). Damaged or empty bytes give
  // nullptr and, when `error` is given, a text naming the clip and the cause.
  // A stream whose length its frames tell exactly is decoded on a worker:
  // the clip and its length are there at once, its samples a little later
  // (ready()); a stream that turns out not to decode then is logged and
  // plays nothing.
  static std::shared_ptr<AudioClip> FromBytes(std::vector<std::uint8_t> mp3, std::string name,
                                              std::string* error = nullptr);

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  // Seconds, from the decoded sample count: samples() / frequency().
  double length() const { return length_; }
  // Decoded sample frames (one per channel group) and their rate.
  std::int64_t samples() const { return samples_; }
  int frequency() const { return frequency_; }

  // The samples can be handed to the mixer without waiting. Main thread only.
  bool ready() const;
  // The mixer's chunk, waiting for the worker if it is still decoding; null
  // when the stream did not decode. Main thread only.
  Mix_Chunk* chunk() const;

 private:
  struct Pcm {
    std::uint8_t* bytes = nullptr;  // SDL_malloc'd, in the mixer's format
    std::uint32_t size = 0;
    std::string error;
  };
  AudioClip(Mix_Chunk* chunk, std::string name, std::int64_t samples, int frequency);
  static std::shared_ptr<AudioClip> DecodeOnWorker(std::vector<std::uint8_t>& mp3, std::string& name);
  // Takes the worker's samples, if they are due.
  void Settle() const;

  mutable Mix_Chunk* chunk_;
  mutable std::future<Pcm> pending_;
  mutable std::vector<std::uint8_t> mp3_;  // kept while a worker reads it
  std::string name_;
  std::int64_t samples_;
  int frequency_;
  double length_;
};

}  // namespace tv
