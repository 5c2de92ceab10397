// A rank bonus figure (B, A or S) of the result panel: its picture shows the
// bonus; it flies into the total and then brings the follow-up buttons.
#pragma once

#include "results/PointFlight.h"

namespace tv {

class BonusGet : public PointFlight {
 public:
  BonusGet();
  void AnimeFinish() override;
};

}  // namespace tv
