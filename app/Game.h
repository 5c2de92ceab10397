// The game's start: device, data folder, settings and level table from the
// options, then a backend, an engine and the runner until the run ends.
#pragma once

#include "Options.h"

namespace tv {

// Returns the process exit code: 0, 1 when the game cannot start, 2 for an
// option the game cannot use, or the runner's code (3: timed out, 128+N: signal N).
int RunGame(const Options& options);

}  // namespace tv
