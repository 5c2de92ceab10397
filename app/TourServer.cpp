/*
 * Serves the files of a folder's Android subfolder over HTTP on the loopback address, slowly
 * enough for a download to be seen in progress. The constructor reads the files into memory,
 * listens on a port the system picks and starts one accepting thread, which gives each connection
 * a thread of its own. Those threads read the files and the pace without a lock because both are
 * complete before the first thread starts. If listening fails, Url() is empty. The destructor
 * stops and joins the threads before it frees what they use.
 */
#include "TourServer.h"

#ifndef __EMSCRIPTEN__
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>
#include <vector>
#endif

namespace tv {

#ifndef __EMSCRIPTEN__
namespace {

// send may take only part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL
// turns a closed connection into an error return instead of a SIGPIPE that would end the process.
void SendAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return;  // the game went away; nothing to tell
    data += n;
    size -= static_cast<size_t>(n);
  }
}

}  // namespace

struct TourServer::Impl {
  int listener = -1;
  int port = 0;
  std::chrono::milliseconds perBundle{0};
  // Only the files found at start are served, by their names: nothing in a
  // request ever becomes a path.
  std::map<std::string, std::vector<char>> files;
  std::atomic<bool> stop{false};
  std::thread acceptor;
  std::mutex mutex;
  std::vector<std::thread> transfers;

  void Accept() {
    while (!stop) {
      pollfd p{listener, POLLIN, 0};
      // The timeout lets the loop look at stop about every 100 ms even when nobody connects.
      if (::poll(&p, 1, 100) <= 0) continue;
      int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);  // not into the games the tour starts
      if (fd < 0) continue;
      std::lock_guard<std::mutex> lock(mutex);
      transfers.emplace_back([this, fd] {
        Serve(fd);
        ::close(fd);
      });
    }
  }

  void Serve(int fd) {
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 8192) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 2000) <= 0) return;
      ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      request.append(buffer, static_cast<size_t>(n));
    }
    const std::string prefix = "GET /Android/";
    std::string name;
    if (request.compare(0, prefix.size(), prefix) == 0) {
      // "GET /Android/abc HTTP/1.1" gives "abc". Any other request leaves the name empty, which
      // matches no file and gets the 404.
      name = request.substr(prefix.size(), request.find(' ', prefix.size()) - prefix.size());
    }
    auto file = files.find(name);
    if (file == files.end()) {
      const char* missing = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      SendAll(fd, missing, std::strlen(missing));
      return;
    }
    const std::vector<char>& body = file->second;
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                             std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    SendAll(fd, head.data(), head.size());
    constexpr int kPieces = 10;
    // The added 1 keeps the step above zero and the count within ten: 1000 bytes go as nine pieces
    // of 101 and one of 91. At 250 ms per bundle, each piece waits 25 ms.
    const size_t piece = body.size() / kPieces + 1;
    for (size_t at = 0; at < body.size() && !stop; at += piece) {
      std::this_thread::sleep_for(perBundle / kPieces);
      SendAll(fd, body.data() + at, std::min(piece, body.size() - at));
    }
  }
};

TourServer::TourServer(const std::string& folder, std::chrono::milliseconds perBundle) : impl_(new Impl) {
  namespace fs = std::filesystem;
  impl_->perBundle = perBundle;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(fs::path(folder) / "Android", ec)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    impl_->files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
  }
  impl_->listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port was left at 0 for bind, so getsockname is needed to learn the one assigned.
  if (impl_->listener < 0 || ::bind(impl_->listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(impl_->listener, 16) != 0 ||
      ::getsockname(impl_->listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return;
  }
  impl_->port = ntohs(address.sin_port);
  impl_->acceptor = std::thread([this] { impl_->Accept(); });
}

TourServer::~TourServer() {
  impl_->stop = true;
  // Once the acceptor has ended, nothing adds to transfers, so the loop below can walk it without
  // the mutex.
  if (impl_->acceptor.joinable()) impl_->acceptor.join();
  for (std::thread& t : impl_->transfers) t.join();
  if (impl_->listener >= 0) ::close(impl_->listener);
  delete impl_;
}

std::string TourServer::Url() const {
  return impl_->port > 0 ? "http://127.0.0.1:" + std::to_string(impl_->port) : std::string();
}

#else
// The browser build has no tour: nothing to serve.
struct TourServer::Impl {};
TourServer::TourServer(const std::string&, std::chrono::milliseconds) : impl_(new Impl) {}
TourServer::~TourServer() { delete impl_; }
std::string TourServer::Url() const { return {}; }
#endif

}  // namespace tv
