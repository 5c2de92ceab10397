// How a finished set of rounds is scored: accuracy, average reaction and the
// rank with what it brings. Levels, challenges and practice share it.
#pragma once

namespace tv {

struct Rank {
  const char* sprite;  // "s" .. "g", the rank picture's name
  int parameter;       // the result animation's "result" value
  int stars;           // 0: stars and progress untouched
  int bonus;
  int next;
  bool retryAlone;
};

// Floored percent of right rounds; 0 without rounds. Divides first, then
// multiplies: 29 of 50 is 57.99.. and scores 57.
double AccuracyOf(int corrects, int rounds);
// Seconds per round, floored to hundredths; 0 without rounds.
double AverageOf(double reactionTotal, int rounds);
// Inclusive lower limits of the floored accuracy, tested from the top; S also
// needs an average reaction time within the S limit.
Rank RankFor(double acRate, bool fastEnough);

}  // namespace tv
