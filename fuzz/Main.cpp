// One libFuzzer executable per reader: TOLVANE_FUZZ_TARGET names the entry.
#include "fuzz/Targets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tv::fuzz::Prepare();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const tv::fuzz::Target target = tv::fuzz::Find(TOLVANE_FUZZ_TARGET);
  target(data, size);
  return 0;
}
