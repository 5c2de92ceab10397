/*
 * Adds up frame times in a coroutine, with slack for float rounding.
 */
#include "platform/core/Task.h"

#include "platform/core/Time.h"

namespace tv {

Task WaitForSeconds(float seconds) {
  float waited = 0;
  do {
    co_await NextFrame{};
    waited += Time::deltaTime;
  } while (waited + 1e-6f < seconds);
}

}  // namespace tv
