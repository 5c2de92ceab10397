// Plays clips for one object: one restartable main play plus any number of
// overlapping one-shots, with a volume, a mute and the component's on/off.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace tv {

class AudioClip;
class MusicStream;

// Timing is decided by engine time in every backend, so headless and real runs
// agree frame for frame: a play started while Time::timeAsDouble is t counts
// as playing until the engine time reaches t + clip length (within 0.1 ms,
// which absorbs the rounding of float frame times), and isPlaying() is false
// from the first frame whose time is at or past that. On the SDL backend the
// sound itself runs on a mixer channel; a tail that the device is still
// sounding when the engine time is up simply finishes on its own. A clip
// still decoding when it is played counts from then all the same; the mixer
// starts it at the first frame its samples are in. Streamed music is timed
// the same way, by its length; its channel ends with the track.
//
// Switching the component off (SetEnabled(false)), deactivating or destroying
// its object stops everything it plays; playing while switched off does
// nothing. A missing clip plays nothing.
class AudioSource : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  // The clip that Play uses.
  std::shared_ptr<AudioClip> clip;
  // Read when Play starts: repeat the clip until Stop.
  bool loop = false;

  float volume() const { return volume_; }
  // Clamped to 0..1; applies at once to everything playing.
  void SetVolume(float volume);
  bool mute() const { return mute_; }
  // Silent but still playing (isPlaying stays true), like a volume of 0.
  void SetMute(bool mute);

  // Plays `clip` from its start, cutting this source's previous Play short;
  // one-shots go on.
  void Play();
  // Plays `clip` once at volume * volumeScale, over whatever already plays.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
  // Stops the main play and every one-shot.
  void Stop();
  bool isPlaying() const;
  // The clips sounding now (main play and one-shots), oldest first.
  std::vector<std::shared_ptr<AudioClip>> playingClips() const;

  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Voice {
    std::uint64_t id;
    std::shared_ptr<AudioClip> clip;  // held while it plays
    double start;
    float scale;
    bool loop;
    bool main;
    int channel;  // -1 headless or when the mixer had none
    bool waiting;  // its clip was still decoding: mixed once it is in
    std::shared_ptr<MusicStream> stream;  // a streamed clip's play, to hear how its decode went
  };

  bool CanPlay() const;
  void StartVoice(std::shared_ptr<AudioClip> playClip, float scale, bool loops, bool main);
  bool Finished(const Voice& v) const;
  float Level(const Voice& v) const;
  // Hands the voice to the mixer once its clip's samples are in.
  void Mix(Voice& v);
  // Lets voices whose time is up go (their clips and their channels), and
  // mixes those whose clips have come in.
  void Prune();

  std::vector<Voice> voices_;
  float volume_ = 1.0f;
  bool mute_ = false;
};

}  // namespace tv
