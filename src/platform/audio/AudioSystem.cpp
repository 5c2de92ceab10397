// Opening SDL audio and SDL_mixer (with the dummy-driver fallback), the
// table of which voice owns which mixer channel, and streamed music on them.
#include "platform/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "platform/SdlThreads.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/MusicStream.h"
#include "platform/core/Log.h"

namespace tv {

namespace {

struct State {
  bool open = false;
  AudioSystem::Mode mode = AudioSystem::Mode::Headless;
  int rate = 0;
  int channels = 0;
  int bytesPerSample = 0;
  Uint16 format = 0;
  bool mp3Loaded = false;
  // What a streamed voice's channel plays, over and over: its effect writes
  // the music over it. 1024 frames, so a channel outlasts its track by less
  // than 23 ms.
  std::vector<std::uint8_t> silenceBytes;
  Mix_Chunk* silence = nullptr;
  std::vector<std::uint64_t> owners;  // mixer channel -> voice id, 0 when free
  std::uint64_t nextVoice = 1;
};

constexpr int kSilenceFrames = 1024;

State& S() {
  static State state;
  return state;
}

// One attempt: the audio subsystem and the mixer on whatever driver SDL picks
// now, filling `frames` at a time. Leaves nothing open when it fails.
bool OpenMixer(int frames, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *error = SDL_GetError();
    return false;
  }
  using A = AudioSystem;
  if (Mix_OpenAudio(A::kSampleRate, AUDIO_S16SYS, A::kChannels, frames) != 0) {
    *error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

// The dummy driver, whatever SDL_AUDIODRIVER says: an override beats the
// environment. The hint is reset afterwards so a later Init starts afresh.
bool OpenDummyMixer(int frames, std::string* error) {
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  bool ok = OpenMixer(frames, error);
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  return ok;
}

int ToMixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// A free mixer channel; more channels when all are busy, rather than a
// dropped effect. -1 at the limit.
int FreeChannel() {
  State& s = S();
  for (;;) {
    for (size_t ch = 0; ch < s.owners.size(); ++ch) {
      if (!Mix_Playing(static_cast<int>(ch))) return static_cast<int>(ch);
    }
    const size_t had = s.owners.size();
    if (static_cast<int>(had) >= AudioSystem::kMaxMixChannels) return -1;
    s.owners.resize(static_cast<size_t>(
                        Mix_AllocateChannels(std::min(static_cast<int>(had) + 16, AudioSystem::kMaxMixChannels))),
                    0);
    if (s.owners.size() <= had) return -1;
  }
}

void WarnNoChannel() { Log::Warning(std::string("Audio: no free mixer channel: ") + Mix_GetError()); }

#if TOLVANE_HAVE_MPG123
// On the mixer's thread (or under its lock): no decoding, no allocation.
void SDLCALL StreamEffect(int, void* samples, int bytes, void* stream) {
  static_cast<MusicStream*>(stream)->Read(static_cast<std::uint8_t*>(samples), static_cast<std::size_t>(bytes));
}
void SDLCALL StreamDone(int, void* stream) { static_cast<MusicStream*>(stream)->Close(); }

// Frames decoded on the caller's thread before the channel starts, so that
// the mixer's first reads find samples even before the decode thread wakes:
// a few MP3 frames, well under a millisecond.
constexpr std::size_t kStartFrames = 4096;

// Starts `clip` streaming on a free channel; -1 (logged) when it cannot.
int PlayStream(const AudioClip& clip, bool loop, int volume, std::shared_ptr<MusicStream>* out) {
  State& s = S();
  if (!s.silence) return -1;  // logged when the mixer opened
  std::string error;
  std::shared_ptr<MusicStream> stream =
      MusicStream::Open(clip.streamBytes(), {s.rate, s.format, s.channels}, loop, &error);
  if (!stream) {
    Log::Error("Audio clip \"" + clip.name() + "\": " + error);
    return -1;
  }
  stream->Fill(kStartFrames * static_cast<std::size_t>(stream->frameBytes()));
  const int channel = FreeChannel();
  if (channel < 0) {
    WarnNoChannel();
    return -1;
  }
  // The channel ends with the track: its silence repeated to the track's
  // length, rounded up to a period.
  const std::int64_t periods = (clip.samples() * stream->frameBytes() + static_cast<std::int64_t>(s.silence->alen) - 1) /
                               static_cast<std::int64_t>(s.silence->alen);
  const int loops = loop ? -1 : static_cast<int>(std::clamp<std::int64_t>(periods - 1, 0, INT_MAX));
  // The effect is on before the channel starts, so the mixer never plays
  // the channel without it; it comes off (StreamDone) when the channel ends.
  Mix_Volume(channel, volume);
  if (!Mix_RegisterEffect(channel, &StreamEffect, &StreamDone, stream.get())) {
    WarnNoChannel();
    return -1;
  }
  if (Mix_PlayChannel(channel, s.silence, loops) < 0) {
    WarnNoChannel();
    Mix_UnregisterAllEffects(channel);
    return -1;
  }
  if (!MusicStream::Decode(stream)) {
    Mix_HaltChannel(channel);
    Log::Error("Audio clip \"" + clip.name() + "\": no thread to decode it");
    return -1;
  }
  *out = std::move(stream);
  return channel;
}
#endif

bool Owns(int channel, std::uint64_t voice) {
  const State& s = S();
  return s.open && channel >= 0 && static_cast<size_t>(channel) < s.owners.size() &&
         s.owners[static_cast<size_t>(channel)] == voice;
}

}  // namespace

bool AudioSystem::Init(Mode mode) {
  Shutdown();
  PrepareSdlForThreads();  // before SDL's audio thread starts
  State& s = S();
  std::string error;
  bool ok = false;
  if (mode == Mode::Headless) {
    ok = OpenDummyMixer(kHeadlessDeviceFrames, &error);
  } else {
    // The same period on the dummy driver too: the mix stays what a sound
    // card would get.
    ok = OpenMixer(kDeviceFrames, &error);
    if (!ok) {
      Log::Info("Audio: no sound device (" + error + "), running silent");
      ok = OpenDummyMixer(kDeviceFrames, &error);
    }
  }
  if (!ok) {
    Log::Error("Audio: cannot open the mixer: " + error);
    return false;
  }

  // MP3 is decoded through libmpg123, loaded on demand; without it clips fail
  // to decode (each one logged) but the game still runs.
  s.mp3Loaded = (Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) != 0;
  if (!s.mp3Loaded) Log::Warning(std::string("Audio: no MP3 decoder: ") + Mix_GetError());

  Mix_QuerySpec(&s.rate, &s.format, &s.channels);
  s.bytesPerSample = SDL_AUDIO_BITSIZE(s.format) / 8;
  s.silenceBytes.assign(static_cast<size_t>(kSilenceFrames * s.channels * s.bytesPerSample),
                        SDL_AUDIO_ISSIGNED(s.format) ? 0 : 0x80);
  s.silence = Mix_QuickLoad_RAW(s.silenceBytes.data(), static_cast<Uint32>(s.silenceBytes.size()));
  if (!s.silence) Log::Error(std::string("Audio: music cannot stream: ") + Mix_GetError());
  s.owners.assign(static_cast<size_t>(Mix_AllocateChannels(kMixChannels)), 0);
  s.mode = mode;
  s.open = true;
  return true;
}

void AudioSystem::Shutdown() {
  State& s = S();
  if (!s.open) return;
  Mix_HaltChannel(-1);  // streamed voices let their streams go
  Mix_FreeChunk(s.silence);
  s.silence = nullptr;
  Mix_CloseAudio();
  if (s.mp3Loaded) Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s.owners.clear();
  s.open = false;
  s.mp3Loaded = false;
  s.rate = s.channels = s.bytesPerSample = 0;
  s.format = 0;
}

bool AudioSystem::initialized() { return S().open; }
AudioSystem::Mode AudioSystem::mode() { return S().mode; }

std::string AudioSystem::driverName() {
  if (!S().open) return {};
  const char* name = SDL_GetCurrentAudioDriver();
  return name ? name : "";
}

int AudioSystem::sampleRate() { return S().rate; }
int AudioSystem::channels() { return S().channels; }
int AudioSystem::bytesPerSample() { return S().bytesPerSample; }

int AudioSystem::PlayVoice(const AudioClip& clip, bool loop, float volume, std::uint64_t voice,
                           std::shared_ptr<MusicStream>* stream) {
  State& s = S();
  if (!s.open || s.mode != Mode::Sdl) return -1;
  int channel = -1;
  if (clip.streamed()) {
#if TOLVANE_HAVE_MPG123
    channel = PlayStream(clip, loop, ToMixVolume(volume), stream);
#else
    (void)stream;
#endif
    if (channel < 0) return -1;
  } else if (Mix_Chunk* chunk = clip.chunk()) {
    channel = FreeChannel();
    if (channel >= 0) {
      Mix_Volume(channel, ToMixVolume(volume));
      channel = Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
    }
    if (channel < 0) {
      WarnNoChannel();
      return -1;
    }
  } else {
    return -1;
  }
  s.owners[static_cast<size_t>(channel)] = voice;
  return channel;
}

void AudioSystem::HaltVoice(int channel, std::uint64_t voice) {
  if (!Owns(channel, voice)) return;
  Mix_HaltChannel(channel);
  S().owners[static_cast<size_t>(channel)] = 0;
}

void AudioSystem::ReleaseVoice(int channel, std::uint64_t voice) {
  if (Owns(channel, voice)) S().owners[static_cast<size_t>(channel)] = 0;
}

void AudioSystem::SetVoiceVolume(int channel, std::uint64_t voice, float volume) {
  if (Owns(channel, voice)) Mix_Volume(channel, ToMixVolume(volume));
}

std::uint64_t AudioSystem::NewVoiceId() { return S().nextVoice++; }

}  // namespace tv
