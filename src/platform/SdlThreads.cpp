#include "platform/SdlThreads.h"

#include <SDL_cpuinfo.h>

namespace tv {

// Any of SDL's CPU queries fills its whole cache, the SIMD alignment included;
// later calls only read it.
void PrepareSdlForThreads() { (void)SDL_HasSSE2(); }

}  // namespace tv
