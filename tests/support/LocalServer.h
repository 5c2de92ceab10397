// A real static HTTP server on 127.0.0.1 (Python's http.server at a port it
// picks itself) that logs every request, so tests can tell when none was made.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tv::test {

class LocalServer {
 public:
  // Serves `dir`; logs go to `logDir`. With a certificate and key, over TLS.
  LocalServer(const std::filesystem::path& dir, const std::filesystem::path& logDir,
              std::vector<std::string> tls = {});
  // The misbehaving server (fault_server.py), which reads its faults from
  // the JSON file `faults` before every request.
  static std::unique_ptr<LocalServer> WithFaults(const std::filesystem::path& dir,
                                                 const std::filesystem::path& logDir,
                                                 const std::filesystem::path& faults);
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  int port() const { return port_; }
  std::string Url(const std::string& file) const;
  // GET requests served so far.
  int Requests() const;

 private:
  LocalServer(const std::filesystem::path& dir, const std::filesystem::path& logDir, std::vector<std::string> args,
              const char* script, std::string scheme);

  std::filesystem::path out_, log_;
  std::string scheme_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// Puts new contents at `path` by moving a finished file into place. The
// server may still be reading a file it has served when a test changes it:
// that read stays on the old file, where writing over it in place would send
// the new bytes past the old length and garble the kept-open connection for
// the next request.
void ReplaceFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace tv::test
