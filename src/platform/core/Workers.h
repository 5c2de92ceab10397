// A few threads that decode off the frame (pictures, sounds), in the order
// the jobs were asked for. The frame loop hands a job over and takes the
// result back itself; jobs never touch game objects.
#pragma once

#include <future>

namespace tv {

class Workers {
 public:
  // Queues `job`. False when no thread can be started: the caller then runs
  // the job itself.
  static bool Submit(std::packaged_task<void()> job);
  // Tests: while held, no job starts (whoever waits for one waits on).
  static void Hold(bool hold);
};

}  // namespace tv
