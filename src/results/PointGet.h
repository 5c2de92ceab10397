// The points figure of the result panel: shows the level's points in up to
// three digits, flies into the total and decides what follows it.
#pragma once

#include <array>
#include <cstdint>

#include "results/PointFlight.h"

namespace tv {

class GameManager;
class Image;

class PointGet : public PointFlight {
 public:
  PointGet();

  // Index 0 ones, 1 tens, 2 hundreds.
  std::array<Image*, 3> Num{};
  std::array<Image*, 3> NumAdd{};
  std::int32_t NextSet = 0;
  GameManager* gameManager = nullptr;

  void Awake() override;
  void NumSet(int _pointNum);
  void AnimeFinish() override;
};

}  // namespace tv
