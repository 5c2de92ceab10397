// A bonus figure: when it has arrived the follow-up buttons appear.
#include "results/BonusGet.h"

#include "results/Result.h"

namespace tv {

BonusGet::BonusGet() = default;

void BonusGet::AnimeFinish() {
  if (_result) {
    _result->NextButtonInstantiate();
    _result->RetryButtonInstantiate();
  }
  Arrive();
}

}  // namespace tv
