// A number as its shortest decimal text that reads back as the same value
// ("2.5", "2", "0.1"), the way the game shows points, times and rewards.
#pragma once

#include <string>

namespace tv {

std::string ShortestText(double value);
std::string ShortestText(float value);

}  // namespace tv
