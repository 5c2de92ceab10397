// A sound decoded once from MP3 bytes into the mixer's format; shared by the
// bundle that loaded it and the sources playing it, freed with the last holder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace tv {

class AudioClip {
 public:
  // Decodes `mp3` (needs AudioSystem::Init). Damaged or empty bytes give
  // nullptr and, when `error` is given, a text naming the clip and the cause.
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

  Mix_Chunk* chunk() const { return chunk_; }

 private:
  AudioClip(Mix_Chunk* chunk, std::string name, std::int64_t samples, int frequency);

  Mix_Chunk* chunk_;
  std::string name_;
  std::int64_t samples_;
  int frequency_;
  double length_;
};

}  // namespace tv
