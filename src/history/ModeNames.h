// The names of the six game modes as the history and practice pages show them.
#pragma once

namespace tv {

struct ModeWords {
  const char* english;
  const char* japanese;
};

// The name of `mode` (0..5); the first mode's for any other value.
const ModeWords& ModeName(int mode);

}  // namespace tv
