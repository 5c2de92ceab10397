// tolvane_shot_compare: how far two sets of screenshots differ. Every PNG of
// BEFORE is compared with the one of the same relative path under AFTER
// (both decoded to RGBA, colour channels only); prints each PSNR in dB (99:
// the same pixels) and the lowest last. Exits 1 when a picture is missing
// or of another size, or when the lowest is under --min (default 40).
//   tolvane_shot_compare BEFORE AFTER [--min DB]
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
SDL_Surface* Load(const fs::path& file) {
  SDL_Surface* s = IMG_Load(file.c_str());
  if (!s) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return rgba;
}

// Negative when the pictures cannot be compared.
double Psnr(SDL_Surface* a, SDL_Surface* b) {
  if (a->w != b->w || a->h != b->h) return -1;
  double se = 0;
  for (int y = 0; y < a->h; ++y) {
    const auto* ra = static_cast<const Uint8*>(a->pixels) + static_cast<size_t>(y) * static_cast<size_t>(a->pitch);
    const auto* rb = static_cast<const Uint8*>(b->pixels) + static_cast<size_t>(y) * static_cast<size_t>(b->pitch);
    for (int i = 0; i < a->w * 4; ++i) {
      if (i % 4 == 3) continue;
      const double d = double(ra[i]) - double(rb[i]);
      se += d * d;
    }
  }
  if (se == 0) return 99;
  const double mse = se / (3.0 * a->w * a->h);
  return std::min(99.0, 10 * std::log10(255.0 * 255.0 / mse));
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: tolvane_shot_compare BEFORE AFTER [--min DB]\n");
    return 2;
  }
  const fs::path before = argv[1], after = argv[2];
  const double floor = argc > 4 && std::string(argv[3]) == "--min" ? std::atof(argv[4]) : 40;
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(before, ec)) {
    if (e.is_regular_file() && e.path().extension() == ".png") files.push_back(fs::relative(e.path(), before));
  }
  std::sort(files.begin(), files.end());
  double lowest = 99;
  std::string lowestName;
  bool broken = files.empty();
  for (const fs::path& f : files) {
    SDL_Surface* a = Load(before / f);
    SDL_Surface* b = Load(after / f);
    const double p = a && b ? Psnr(a, b) : -1;
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    if (p < 0) {
      std::printf("%-50s missing or of another size\n", f.c_str());
      broken = true;
      continue;
    }
    std::printf("%-50s %5.1f dB\n", f.c_str(), p);
    if (p < lowest) {
      lowest = p;
      lowestName = f.string();
    }
  }
  std::printf("%zu pictures; lowest %.1f dB (%s)\n", files.size(), lowest, lowestName.c_str());
  return broken || lowest < floor ? 1 : 0;
}
