// Opening SDL audio and SDL_mixer (with the dummy-driver fallback), and the
// table of which voice owns which mixer channel.
#include "platform/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/SdlThreads.h"
#include "platform/core/Log.h"

namespace tv {

namespace {

struct State {
  bool open = false;
  AudioSystem::Mode mode = AudioSystem::Mode::Headless;
  int rate = 0;
  int channels = 0;
  int bytesPerSample = 0;
  bool mp3Loaded = false;
  std::vector<std::uint64_t> owners;  // mixer channel -> voice id, 0 when free
  std::uint64_t nextVoice = 1;
};

State& S() {
  static State state;
  return state;
}

// One attempt: the audio subsystem and the mixer on whatever driver SDL picks
// now. Leaves nothing open when it fails.
bool OpenMixer(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *error = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(AudioSystem::kSampleRate, AUDIO_S16SYS, AudioSystem::kChannels, 1024) != 0) {
    *error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

// The dummy driver, whatever SDL_AUDIODRIVER says: an override beats the
// environment. The hint is reset afterwards so a later Init starts afresh.
bool OpenDummyMixer(std::string* error) {
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  bool ok = OpenMixer(error);
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  return ok;
}

int ToMixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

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
    ok = OpenDummyMixer(&error);
  } else {
    ok = OpenMixer(&error);
    if (!ok) {
      Log::Info("Audio: no sound device (" + error + "), running silent");
      ok = OpenDummyMixer(&error);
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

  Uint16 format = 0;
  Mix_QuerySpec(&s.rate, &format, &s.channels);
  s.bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
  s.owners.assign(static_cast<size_t>(Mix_AllocateChannels(kMixChannels)), 0);
  s.mode = mode;
  s.open = true;
  return true;
}

void AudioSystem::Shutdown() {
  State& s = S();
  if (!s.open) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  if (s.mp3Loaded) Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s.owners.clear();
  s.open = false;
  s.mp3Loaded = false;
  s.rate = s.channels = s.bytesPerSample = 0;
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

int AudioSystem::PlayVoice(Mix_Chunk* chunk, bool loop, float volume, std::uint64_t voice) {
  State& s = S();
  if (!s.open || s.mode != Mode::Sdl || !chunk) return -1;
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  // Every channel busy: more voices rather than a dropped effect.
  while (channel < 0 && static_cast<int>(s.owners.size()) < kMaxMixChannels) {
    int count = std::min(static_cast<int>(s.owners.size()) + 16, kMaxMixChannels);
    s.owners.resize(static_cast<size_t>(Mix_AllocateChannels(count)), 0);
    channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  }
  if (channel < 0) {
    Log::Warning(std::string("Audio: no free mixer channel: ") + Mix_GetError());
    return -1;
  }
  Mix_Volume(channel, ToMixVolume(volume));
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
