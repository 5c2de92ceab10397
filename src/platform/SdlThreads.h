// What SDL needs done on one thread before a second thread uses it.
#pragma once

namespace tv {

// SDL reads the CPU's features on first use without a lock, and marks them
// read before it has read them: a thread that asks meanwhile stores "no SSE2"
// for the rest of the process, and SDL then has no audio converters, so every
// clip fails to decode. Call this before starting any thread that calls SDL;
// it reads them once, here.
void PrepareSdlForThreads();

}  // namespace tv
