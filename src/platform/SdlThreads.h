// What SDL needs done on one thread before a second thread uses it.
#pragma once

namespace tv {

// SDL reads the CPU's features on first use without a lock: a thread that
// asks while another is still reading can store "no SSE2" for the rest of the
// process, and SDL then has no audio converters (every clip fails to decode)
// and a smaller SIMD alignment than its blitters assume. Call this before
// starting any thread that calls SDL; it reads them once, here.
void PrepareSdlForThreads();

}  // namespace tv
