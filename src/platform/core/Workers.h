// A few threads that decode off the frame (pictures, sounds), in the order
// the jobs were asked for, except that a job something is waiting for (a
// picture the next frame shows) goes first: until the hurried jobs are done,
// no other starts, so on a phone's few cores the picture the player is
// waiting for does not share them with pictures for later; nor, while the
// screen waits for its next frame, with the frame being prepared. The frame loop
// hands a job over and takes the result back itself; jobs never touch game
// objects.
#pragma once

#include <cstdint>
#include <future>

namespace tv {

class Workers {
 public:
  // Queues `job` (`hurried`: as Hurry at once). Its number for Hurry; 0
  // when no thread can be started: the caller then runs the job itself.
  static std::uint64_t Submit(std::packaged_task<void()> job, bool hurried = false);
  // Moves job `number`, if still queued, ahead of every job not hurried.
  static void Hurry(std::uint64_t number);
  // While on (the screen waits for its next frame), only hurried jobs
  // start. Whoever waits for a job hurries it first, so no wait hangs.
  static void HoldLater(bool hold);
  // Tests: while held, no job starts (whoever waits for one waits on).
  static void Hold(bool hold);
};

}  // namespace tv
