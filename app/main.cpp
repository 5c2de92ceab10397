// tolvane: reads the command line and runs the game.
#include <cstdio>
#include <string>
#include <vector>

#include "Game.h"
#include "Options.h"
#include "platform/bundles/BundleFetch.h"

// Exits with 2 when the options do not parse, 0 after printing the help, and otherwise with the
// game's status.
int main(int argc, char** argv) {
  std::string error;
  std::optional<tv::Options> options = tv::ParseOptions({argv + 1, argv + argc}, error);
  if (!options) {
    std::fprintf(stderr, "tolvane: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(tv::UsageText().c_str(), stdout);
    return 0;
  }
  const int status = tv::RunGame(*options);
  // Called once the game has returned, on whatever status it gave.
  tv::BundleFetch::StopAll();
  return status;
}
