// One seedable random source for the whole game, so that --seed replays a run.
#pragma once

#include <cstdint>

namespace tv {

class Random {
 public:
  static void InitState(std::uint64_t seed);
  // Integer in [min, maxExclusive); returns min when the range is empty.
  static int Range(int min, int maxExclusive);
  // Float in [min, max].
  static float Range(float min, float max);
  static float value();  // [0, 1]
};

}  // namespace tv
