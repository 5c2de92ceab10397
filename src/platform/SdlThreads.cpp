#include "platform/SdlThreads.h"

#include <SDL_cpuinfo.h>
#include <SDL_pixels.h>

namespace tv {

void PrepareSdlForThreads() {
  // Any of SDL's CPU queries fills its whole cache, the SIMD alignment
  // included; later calls only read it.
  (void)SDL_HasSSE2();
  // Every surface of one pixel format shares one format record from a list
  // that SDL guards with a spin lock of its own, which the thread checker
  // cannot see. Made here, before any worker, and never freed, the records the
  // picture decoders use are only ever read by them.
  static const bool formatsMade = [] {
    const Uint32 formats[] = {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_BGR24,
                              SDL_PIXELFORMAT_INDEX8, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_BGRA32};
    for (Uint32 format : formats) (void)SDL_AllocFormat(format);
    return true;
  }();
  (void)formatsMade;
}

}  // namespace tv
