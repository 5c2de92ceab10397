/*
 * Plain arithmetic without shared state: counts and summed seconds become floored figures, and an
 * accuracy becomes a row of rank rewards.
 */
#include "results/Scoring.h"

#include <cmath>

namespace tv {

double AccuracyOf(int corrects, int rounds) {
  // Without the cast, 29 of 50 would divide as integers and give 0.
  return rounds > 0 ? std::floor(static_cast<double>(corrects) / rounds * 100) : 0;
}

double AverageOf(double reactionTotal, int rounds) {
  return rounds > 0 ? std::floor(reactionTotal / rounds * 100) / 100 : 0;
}

// No limit at 40 or 20.
Rank RankFor(double acRate, bool fastEnough) {
  // A full 100 without fastEnough falls through to "a".
  if (acRate >= 100 && fastEnough) return {"s", 3, 3, 100, 4, false};
  if (acRate >= 90) return {"a", 2, 2, 90, 3, false};
  if (acRate >= 80) return {"b", 1, 1, 80, 2, false};
  if (acRate >= 70) return {"c", 0, 0, 0, 1, false};
  if (acRate >= 60) return {"d", 0, 0, 0, 0, true};
  if (acRate >= 50) return {"e", 0, 0, 0, 0, true};
  if (acRate >= 30) return {"f", 0, 0, 0, 0, true};
  return {"g", 0, 0, 0, 0, true};
}

}  // namespace tv
