// Runs the tolvane executable with arguments (no shell) and collects its output.
#pragma once

#include <string>
#include <vector>

namespace tv::test {

struct ToolResult {
  int exitCode = -1;   // 128 + N when killed by signal N
  std::string output;  // stdout and stderr together
};

struct ToolRun {
  std::vector<std::string> args;
  std::vector<std::string> unsetEnv;  // variables the tool does not inherit
  // Sends `signal` once, as soon as the output contains `signalWhen`.
  std::string signalWhen;
  int signal = 0;
  long long fileSizeLimit = -1;  // bytes (RLIMIT_FSIZE) when >= 0
};

ToolResult RunTool(const std::vector<std::string>& args);
ToolResult RunTool(const ToolRun& run);

}  // namespace tv::test
