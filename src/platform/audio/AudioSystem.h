// The audio device and mixer, opened once for the program: SDL_mixer playing
// for real (or silent on SDL's dummy driver when there is no sound card), or
// headless, where clips decode the same way but nothing is ever mixed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

class AudioClip;
class AudioSource;
class MusicStream;

class AudioSystem {
 public:
  enum class Mode { Sdl, Headless };

  // The mixer format every clip is decoded to, in both modes.
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;
  static constexpr int kMixChannels = 32;     // voices at start; grows when all are busy
  static constexpr int kMaxMixChannels = 256;
  // Frames the mixer fills at a time: 46 ms at 44.1 kHz. Its thread wakes
  // about 22 times a second, half as often as at 1024, and an effect waits
  // at most that long to be mixed.
  static constexpr int kDeviceFrames = 2048;
  // Headless nothing is mixed, and SDL's dummy driver sleeps one period per
  // fill; closing waits out the current sleep and two more periods "to
  // drain" (about 140 ms at 2048 frames). A short period makes closing take
  // about 13 ms for every headless run and test.
  static constexpr int kHeadlessDeviceFrames = 256;

  // Sdl: the system's audio driver, falling back to the dummy driver (one info
  // line) when it cannot open. Headless: the dummy driver, and no voice is
  // ever started. Returns false (logged) only when not even that opens.
  // Calling it again first shuts the previous mode down.
  static bool Init(Mode mode);
  static void Shutdown();

  static bool initialized();
  static Mode mode();
  // SDL's audio driver in use ("dummy" when silent), empty when closed.
  static std::string driverName();
  // The format the mixer really opened with (the device may change the rate).
  static int sampleRate();
  static int channels();
  static int bytesPerSample();

 private:
  friend class AudioSource;

  // Voices: a mixer channel remembers the voice that started it, so that a
  // source never halts or re-levels a channel the mixer has since handed on
  // to another voice. All of these do nothing headless or when closed.
  // A streamed clip plays on a channel of its own like any other, its
  // samples put in by a mixer effect reading `*stream`, which the voice
  // keeps to hear how the decode went.
  static int PlayVoice(const AudioClip& clip, bool loop, float volume, std::uint64_t voice,
                       std::shared_ptr<MusicStream>* stream);
  static void HaltVoice(int channel, std::uint64_t voice);
  static void ReleaseVoice(int channel, std::uint64_t voice);
  static void SetVoiceVolume(int channel, std::uint64_t voice, float volume);
  static std::uint64_t NewVoiceId();
};

}  // namespace tv
