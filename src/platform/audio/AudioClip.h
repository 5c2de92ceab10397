// A sound from MP3 bytes: an effect decoded once into the mixer's format, or
// music played straight from its bytes. Shared by the bundle that loaded it
// and the sources playing it, freed with the last holder.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace tv {

class MusicStream;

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

  // Music: each play decodes `mp3` a little ahead of the mixer, never whole;
  // the clip holds the bytes (shared, not copied) for as long as it lives.
  // Its exact length is there at once, from its frames. A stream that cannot
  // play that way (not at the mixer's rate, a length its frames do not tell,
  // a build without libmpg123) is decoded whole as FromBytes does.
  static std::shared_ptr<AudioClip> Streamed(std::shared_ptr<const std::vector<std::uint8_t>> mp3,
                                             std::string name, std::string* error = nullptr);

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

  // Music played from its bytes (chunk() is then null).
  bool streamed() const { return static_cast<bool>(mp3Shared_); }
  const std::shared_ptr<const std::vector<std::uint8_t>>& streamBytes() const { return mp3Shared_; }
  // Logs, once for the clip, how a play of it ended when it fell short: a
  // decode that failed part-way (silent from there) or fewer samples than its
  // frames told. Main thread only.
  void Report(const MusicStream& stream) const;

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
  void WarnIfShort(std::int64_t decoded) const;

  mutable Mix_Chunk* chunk_;
  mutable std::future<Pcm> pending_;
  std::uint64_t job_ = 0;  // the worker's job behind pending_
  mutable std::vector<std::uint8_t> mp3_;  // kept while a worker reads it
  std::shared_ptr<const std::vector<std::uint8_t>> mp3Shared_;  // what music plays from
  mutable bool reported_ = false;
  std::string name_;
  std::int64_t samples_;
  int frequency_;
  double length_;
};

}  // namespace tv
