// tolvane_bare_loop: the least a window can cost — an SDL window that draws
// once, then polls events at 60 Hz with a real sleep. Prints the share of a
// core it used over the given seconds. With --music, the same loop also
// plays an MP3 over and over through SDL_mixer (Mix_PlayMusic), opened as
// the game opens its mixer: what a plain program playing the title's music
// costs. With --pictures, the least memory a
// plain SDL program showing what the game showed needs: each PNG of DIR
// decoded, uploaded to a 540 x 960 software renderer and drawn, all kept;
// each line of DIR/texts.tsv ("font file <tab> pixel size <tab> outline
// pixels <tab> text") drawn with SDL_ttf from that font file at that size;
// each MP3 of DIR streamed by SDL_mixer (Mix_LoadMUS) for a moment, one after
// another, as scenes change tracks. Prints the peak RSS. With --peak-rss,
// runs PROGRAM and prints its peak RSS after its output: a program started
// straight from a large one (the benchmark) is charged that one's size from
// its start, one started from this small program is not. With --first-frame,
// the least a start showing the PNGs of DIR needs: each decoded, uploaded and
// drawn, then the steady clock's time of that first drawn frame, for the
// program that started this one to set beside its start.
//   tolvane_bare_loop SECONDS [--music MP3]
//   tolvane_bare_loop --pictures DIR
//   tolvane_bare_loop --peak-rss PROGRAM [ARGS...]
//   tolvane_bare_loop --first-frame DIR
#include <SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include "platform/audio/AudioSystem.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {
double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
}  // namespace

// Every line of `tsv` drawn once and kept, as a program showing them holds
// them; fonts opened once per file and size. Returns the count drawn.
int Texts(SDL_Renderer* r, const std::filesystem::path& tsv, std::vector<SDL_Texture*>& kept) {
  std::ifstream in(tsv);
  if (!in || TTF_Init() != 0) return 0;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts;
  std::string line;
  int drawn = 0;
  while (std::getline(in, line)) {
    const size_t a = line.find('\t'), b = line.find('\t', a + 1), c = line.find('\t', b + 1);
    if (a == std::string::npos || b == std::string::npos || c == std::string::npos) continue;
    const std::string file = line.substr(0, a);
    const int size = std::max(1, std::atoi(line.substr(a + 1, b - a - 1).c_str()));
    const int outline = std::max(0, std::atoi(line.substr(b + 1, c - b - 1).c_str()));
    const std::string text = line.substr(c + 1);
    if (text.empty()) continue;
    for (int o : outline > 0 ? std::vector<int>{outline, 0} : std::vector<int>{0}) {
      TTF_Font*& font = fonts[{file + "#" + std::to_string(o), size}];
      if (!font) font = TTF_OpenFont(file.c_str(), size);
      if (!font) continue;
      TTF_SetFontOutline(font, o);
      SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
      if (!s) continue;
      if (SDL_Texture* t = SDL_CreateTextureFromSurface(r, s)) {
        const SDL_Rect at{0, 0, s->w, s->h};
        SDL_RenderCopy(r, t, nullptr, &at);
        kept.push_back(t);
        drawn += o == 0;
      }
      SDL_FreeSurface(s);
    }
  }
  return drawn;
}

// Each track streamed for a moment, the last one still playing when the
// figure is taken. Returns the count played.
int Music(const std::vector<std::filesystem::path>& tracks) {
  if (tracks.empty()) return 0;
  // No sound card needed: the dummy driver mixes as a real one would.
  if (!SDL_getenv("SDL_AUDIODRIVER")) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  using A = tv::AudioSystem;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
      Mix_OpenAudio(A::kSampleRate, AUDIO_S16SYS, A::kChannels, A::kDeviceFrames) != 0) {
    return 0;
  }
  Mix_Init(MIX_INIT_MP3);
  int played = 0;
  Mix_Music* previous = nullptr;
  for (const auto& track : tracks) {
    Mix_Music* m = Mix_LoadMUS(track.c_str());
    if (!m) continue;
    Mix_PlayMusic(m, -1);
    SDL_Delay(300);
    if (previous) Mix_FreeMusic(previous);
    previous = m;
    ++played;
  }
  return played;
}

// `mp3` playing on repeat at the title's volume, with the game's mixer
// settings and its fallback to the dummy driver when no device opens.
Mix_Music* LoopMusic(const char* mp3) {
  using A = tv::AudioSystem;
  auto open = [] {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(A::kSampleRate, AUDIO_S16SYS, A::kChannels, A::kDeviceFrames) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  };
  if (!open()) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!open()) return nullptr;
  }
  Mix_Init(MIX_INIT_MP3);
  Mix_Music* m = Mix_LoadMUS(mp3);
  if (!m || Mix_PlayMusic(m, -1) != 0) return nullptr;
  Mix_VolumeMusic(MIX_MAX_VOLUME * 3 / 4);
  return m;
}

int Pictures(const char* dir) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* r = out ? SDL_CreateSoftwareRenderer(out) : nullptr;
  if (!r) {
    std::fprintf(stderr, "tolvane_bare_loop: %s\n", SDL_GetError());
    return 1;
  }
  std::vector<SDL_Texture*> kept;
  std::vector<std::filesystem::path> tracks;
  std::error_code ec;
  size_t pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().extension() == ".mp3") tracks.push_back(entry.path());
    if (entry.path().extension() != ".png") continue;
    SDL_Surface* s = IMG_Load(entry.path().c_str());
    if (!s) continue;
    if (SDL_Texture* t = SDL_CreateTextureFromSurface(r, s)) {
      const SDL_Rect half{0, 0, s->w / 2, s->h / 2};  // the canvas at 540 x 960
      SDL_RenderCopy(r, t, nullptr, &half);
      kept.push_back(t);
      ++pictures;
    }
    SDL_FreeSurface(s);
  }
  const int texts = Texts(r, std::filesystem::path(dir) / "texts.tsv", kept);
  std::sort(tracks.begin(), tracks.end());
  const int played = Music(tracks);
  SDL_RenderFlush(r);
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  std::printf("bare program holding the same %zu pictures", pictures);
  if (texts > 0) std::printf(", %d texts", texts);
  if (played > 0) std::printf(", %d music tracks streamed", played);
  std::printf(": peak RSS %ld MB\n", u.ru_maxrss / 1024);
  Mix_HaltMusic();
  Mix_CloseAudio();
  for (SDL_Texture* t : kept) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(out);
  return 0;
}

// Each picture as the game holds it (RGBA), uploaded and drawn at the size a
// 540 x 960 window shows the canvas; one after another on one thread.
int FirstFrame(const char* dir) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* r = out ? SDL_CreateSoftwareRenderer(out) : nullptr;
  if (!r) {
    std::fprintf(stderr, "tolvane_bare_loop: %s\n", SDL_GetError());
    return 1;
  }
  int shown = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    SDL_Surface* s = IMG_Load(entry.path().c_str());
    SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(s);
    if (!rgba) continue;
    if (SDL_Texture* t = SDL_CreateTextureFromSurface(r, rgba)) {
      const SDL_Rect half{0, 0, rgba->w / 2, rgba->h / 2};
      SDL_RenderCopy(r, t, nullptr, &half);
      ++shown;
    }
    SDL_FreeSurface(rgba);
  }
  SDL_RenderFlush(r);
  const auto now = std::chrono::steady_clock::now();
  std::printf("first drawn frame of %d pictures: %lld ns on the steady clock\n", shown,
              static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count()));
  return 0;  // the exit after it is not counted
}

// "peak RSS <KB> KB" of `argv` run to its end; its exit code.
int PeakRss(char** argv) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    execv(argv[0], argv);
    _exit(127);
  }
  int status = 0;
  rusage u{};
  if (pid < 0 || wait4(pid, &status, 0, &u) != pid) return 1;
  std::printf("peak RSS %ld KB\n", u.ru_maxrss);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == "--peak-rss") return PeakRss(argv + 2);
  if (argc > 2 && std::string(argv[1]) == "--pictures") return Pictures(argv[2]);
  if (argc > 2 && std::string(argv[1]) == "--first-frame") return FirstFrame(argv[2]);
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10;
  const char* music = argc > 3 && std::string(argv[2]) == "--music" ? argv[3] : nullptr;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "tolvane_bare_loop: %s\n", SDL_GetError());
    return 1;
  }
  Mix_Music* playing = music ? LoopMusic(music) : nullptr;
  if (music && !playing) {
    std::fprintf(stderr, "tolvane_bare_loop: cannot play %s: %s\n", music, Mix_GetError());
    return 1;
  }
  SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, 0) : nullptr;
  if (!r) {
    std::fprintf(stderr, "tolvane_bare_loop: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawColor(r, 200, 220, 255, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  using Clock = std::chrono::steady_clock;
  const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
  const double cpu0 = CpuSeconds();
  const auto start = Clock::now();
  auto due = start;
  while (Clock::now() - start < std::chrono::duration<double>(seconds)) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    due += frame;
    std::this_thread::sleep_until(due);
  }
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("bare 60 Hz loop%s: %.2f %% of a core over %.0f s\n", playing ? " playing music" : "",
              100 * (CpuSeconds() - cpu0) / wall, wall);
  if (playing) {
    Mix_HaltMusic();
    Mix_FreeMusic(playing);
    Mix_CloseAudio();
  }
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
