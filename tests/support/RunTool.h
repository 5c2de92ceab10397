// Runs the tolvane executable with arguments (no shell) and collects its output.
#pragma once

#include <string>
#include <vector>

namespace tv::test {

struct ToolResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

ToolResult RunTool(const std::vector<std::string>& args);

}  // namespace tv::test
