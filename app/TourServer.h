// The tour's content server: the generated bundles over HTTP on 127.0.0.1,
// each sent in pieces over a set time, so that the tour's first start shows
// the download part-way as a player on a slow network would see it.
#pragma once

#include <chrono>
#include <string>

namespace tv {

class TourServer {
 public:
  // Serves the files of `folder`/Android by name; `perBundle` is how long
  // each one takes to send.
  TourServer(const std::string& folder, std::chrono::milliseconds perBundle);
  ~TourServer();  // stops serving and waits for the transfers
  TourServer(const TourServer&) = delete;
  TourServer& operator=(const TourServer&) = delete;

  // "http://127.0.0.1:PORT", or empty when no port could be opened.
  std::string Url() const;

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace tv
