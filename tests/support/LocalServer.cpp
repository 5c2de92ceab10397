/*
 * Runs a Python server script as a child process and follows it through two files: its stdout,
 * polled for the port, and its stderr, scanned for logged requests. Both ways to make a server end
 * in the private constructor, which returns once the port is known, the child has died or a minute
 * has passed. In the last two cases the port stays 0.
 */
#include "support/LocalServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

extern char** environ;

namespace tv::test {
namespace {
std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

LocalServer::LocalServer(const std::filesystem::path& dir, const std::filesystem::path& logDir,
                         std::vector<std::string> tls)
    : LocalServer(dir, logDir, tls, "serve_bundles.py", tls.empty() ? "http" : "https") {}

std::unique_ptr<LocalServer> LocalServer::WithFaults(const std::filesystem::path& dir,
                                                     const std::filesystem::path& logDir,
                                                     const std::filesystem::path& faults) {
  return std::unique_ptr<LocalServer>(new LocalServer(dir, logDir, {faults.string()}, "fault_server.py", "http"));
}

LocalServer::LocalServer(const std::filesystem::path& dir, const std::filesystem::path& logDir,
                         std::vector<std::string> extra, const char* script, std::string scheme)
    : out_(logDir / "server.out"), log_(logDir / "server.log"), scheme_(std::move(scheme)) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Truncating drops what an earlier run left in the same folder, so an old port line is not taken
  // for this server's.
  posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // -u keeps Python from holding the port line in its buffer, as it may when stdout is a file.
  std::vector<std::string> args = {"python3", "-u", std::string(TOLVANE_SOURCE_DIR "/tests/support/") + script,
                                   dir.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // Waiting for a real server to listen is real time. Python can take
  // seconds to start on a loaded machine, so the bound is generous; a server
  // that died ends the wait at once.
  const std::regex portLine("port ([0-9]+)");
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (pid_ > 0 && port_ == 0) {
    std::smatch m;
    std::string text = ReadText(out_);
    if (std::regex_search(text, m, portLine)) {
      port_ = std::stoi(m[1]);
    } else if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      // The child is already reaped, and -1 keeps the destructor from signalling a process id that
      // may be reused.
      pid_ = -1;
    } else if (std::chrono::steady_clock::now() > giveUp) {
      // pid_ stays set, so the destructor still stops the slow server.
      break;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
}

LocalServer::~LocalServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

std::string LocalServer::Url(const std::string& file) const {
  return scheme_ + "://127.0.0.1:" + std::to_string(port_) + "/" + file;
}

int LocalServer::Requests() const {
  std::string text = ReadText(log_);
  int n = 0;
  // The opening quote ties the match to the logged request line: "GET /ui HTTP/1.1" counts once, a
  // HEAD request not at all.
  for (size_t at = text.find("\"GET "); at != std::string::npos; at = text.find("\"GET ", at + 1)) ++n;
  return n;
}

void ReplaceFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::path part = path;
  part += ".part";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the rename.
  std::ofstream(part, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::filesystem::rename(part, path);
}

}  // namespace tv::test
