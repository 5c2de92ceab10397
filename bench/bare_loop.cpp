// tolvane_bare_loop: the least a window can cost — an SDL window that draws
// once, then polls events at 60 Hz with a real sleep. Prints the share of a
// core it used over the given seconds. With --pictures, the least memory a
// program showing those pictures needs: each PNG of DIR decoded, uploaded to
// a 540 x 960 software renderer and drawn, all kept; prints the peak RSS.
// With --first-frame, the least a start showing those pictures needs: the
// same decode, upload and draw, then the steady clock's time of that first
// drawn frame, for the program that started this one to set beside its start.
//   tolvane_bare_loop SECONDS
//   tolvane_bare_loop --pictures DIR
//   tolvane_bare_loop --first-frame DIR
#include <SDL.h>
#include <sys/resource.h>

#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

int Pictures(const char* dir) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* r = out ? SDL_CreateSoftwareRenderer(out) : nullptr;
  if (!r) {
    std::fprintf(stderr, "tolvane_bare_loop: %s\n", SDL_GetError());
    return 1;
  }
  std::vector<SDL_Texture*> kept;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    SDL_Surface* s = IMG_Load(entry.path().c_str());
    if (!s) continue;
    if (SDL_Texture* t = SDL_CreateTextureFromSurface(r, s)) {
      const SDL_Rect half{0, 0, s->w / 2, s->h / 2};  // the canvas at 540 x 960
      SDL_RenderCopy(r, t, nullptr, &half);
      kept.push_back(t);
    }
    SDL_FreeSurface(s);
  }
  SDL_RenderFlush(r);
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  std::printf("bare program holding the same %zu pictures: peak RSS %ld MB\n", kept.size(), u.ru_maxrss / 1024);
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

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == "--pictures") return Pictures(argv[2]);
  if (argc > 2 && std::string(argv[1]) == "--first-frame") return FirstFrame(argv[2]);
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "tolvane_bare_loop: %s\n", SDL_GetError());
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
  std::printf("bare 60 Hz loop: %.2f %% of a core over %.0f s\n", 100 * (CpuSeconds() - cpu0) / wall, wall);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
