/*
 * Starts the tool with its stdout and stderr on one pipe, reads that to the end, then reaps the
 * child and turns its wait status into an exit code. If the pipe or the spawn fails, the result
 * keeps its exit code of -1 and empty output.
 */
#include "support/RunTool.h"

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

extern char** environ;

namespace tv::test {

ToolResult RunTool(const std::vector<std::string>& args) {
  ToolRun run;
  run.args = args;
  return RunTool(run);
}

ToolResult RunTool(const ToolRun& run) {
  ToolResult result;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<std::string> all{TOLVANE_TOOL};
  all.insert(all.end(), run.args.begin(), run.args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) {
    bool drop = std::any_of(run.unsetEnv.begin(), run.unsetEnv.end(), [&](const std::string& name) {
      // The '=' test compares whole names: HOME drops HOME=/x but leaves HOMEPAGE=/x.
      return std::strncmp(*e, name.c_str(), name.size()) == 0 && (*e)[name.size()] == '=';
    });
    if (!drop) env.push_back(*e);
  }
  env.push_back(nullptr);
  // The child inherits the limit; this process gets its own back right after.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  if (run.fileSizeLimit >= 0) {
    rlimit low = saved;
    // Only the soft limit drops, since an unprivileged process could not raise a lowered hard
    // limit again.
    low.rlim_cur = static_cast<rlim_t>(run.fileSizeLimit);
    setrlimit(RLIMIT_FSIZE, &low);
  }
  pid_t pid = 0;
  int rc = posix_spawn(&pid, TOLVANE_TOOL, &actions, nullptr, argv.data(), env.data());
  if (run.fileSizeLimit >= 0) setrlimit(RLIMIT_FSIZE, &saved);
  posix_spawn_file_actions_destroy(&actions);
  // While this process held the write end, read would never report the end of the output.
  close(pipeFds[1]);
  if (rc != 0) {
    close(pipeFds[0]);
    return result;
  }
  bool signalled = run.signal == 0;
  std::array<char, 4096> buf;
  ssize_t n;
  while ((n = read(pipeFds[0], buf.data(), buf.size())) > 0) {
    result.output.append(buf.data(), static_cast<size_t>(n));
    // Searching all the output so far finds a marker split across two reads.
    if (!signalled && result.output.find(run.signalWhen) != std::string::npos) {
      kill(pid, run.signal);
      signalled = true;
    }
  }
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // SIGTERM is 15, so a tool that it kills gives 143.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace tv::test
