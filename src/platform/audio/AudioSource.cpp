// Voices of an audio source, timed by engine time and mirrored on mixer channels.
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace tv {

namespace {

// Frame times are floats: 1/50 s, say, is a hair short, so 125 frames fall
// a few nanoseconds before 2.5 s. A tenth of a millisecond absorbs that for
// clips of many minutes and stays far below any frame.
constexpr double kEndTolerance = 1e-4;

}  // namespace

AudioSource::~AudioSource() { Stop(); }

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  for (const Voice& v : voices_) AudioSystem::SetVoiceVolume(v.channel, v.id, Level(v));
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  for (const Voice& v : voices_) AudioSystem::SetVoiceVolume(v.channel, v.id, Level(v));
}

void AudioSource::Play() {
  if (!CanPlay()) return;
  std::erase_if(voices_, [](const Voice& v) {
    if (v.main) AudioSystem::HaltVoice(v.channel, v.id);
    return v.main;
  });
  if (clip) StartVoice(clip, 1.0f, loop, true);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!CanPlay() || !oneShot) return;
  StartVoice(std::move(oneShot), std::max(volumeScale, 0.0f), false, false);
}

void AudioSource::Stop() {
  for (const Voice& v : voices_) AudioSystem::HaltVoice(v.channel, v.id);
  voices_.clear();
}

bool AudioSource::isPlaying() const {
  return std::any_of(voices_.begin(), voices_.end(),
                     [this](const Voice& v) { return !Finished(v); });
}

void AudioSource::Update() { Prune(); }
void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

bool AudioSource::CanPlay() const {
  return enabled() && gameObject() && gameObject()->activeInHierarchy();
}

void AudioSource::StartVoice(std::shared_ptr<AudioClip> playClip, float scale, bool loops, bool main) {
  Prune();
  Voice v{AudioSystem::NewVoiceId(), std::move(playClip), Time::timeAsDouble, scale, loops, main, -1, true, nullptr};
  Mix(v);
  voices_.push_back(std::move(v));
}

bool AudioSource::Finished(const Voice& v) const {
  return !v.loop && Time::timeAsDouble - v.start >= v.clip->length() - kEndTolerance;
}

float AudioSource::Level(const Voice& v) const { return mute_ ? 0.0f : volume_ * v.scale; }

void AudioSource::Mix(Voice& v) {
  // Waiting for the decode would stall the frame: the voice starts late
  // instead, by the frames the worker still needed.
  if (!v.clip->ready()) return;
  v.waiting = false;
  v.channel = AudioSystem::PlayVoice(*v.clip, v.loop, Level(v), v.id, &v.stream);
}

void AudioSource::Prune() {
  std::erase_if(voices_, [this](Voice& v) {
    if (v.stream) v.clip->Report(*v.stream);
    if (!Finished(v)) {
      if (v.waiting) Mix(v);
      return false;
    }
    AudioSystem::ReleaseVoice(v.channel, v.id);
    return true;
  });
}

std::vector<std::shared_ptr<AudioClip>> AudioSource::playingClips() const {
  std::vector<std::shared_ptr<AudioClip>> out;
  for (const Voice& v : voices_) {
    if (!Finished(v)) out.push_back(v.clip);
  }
  return out;
}

}  // namespace tv
