// libmpg123 reading MP3 bytes in memory, gapless (encoder delay and padding
// trimmed, as SDL_mixer's own decoder does), as 16-bit samples at the
// stream's own rate. Desktop builds only (TOLVANE_HAVE_MPG123).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct mpg123_handle_struct;

namespace tv {

class Mp3Decoder {
 public:
  enum class Status { More, End, Failed };

  // The bytes must outlive the decoder; open() tells whether they start a stream.
  Mp3Decoder(const std::uint8_t* data, std::size_t size);
  ~Mp3Decoder();
  Mp3Decoder(const Mp3Decoder&) = delete;
  Mp3Decoder& operator=(const Mp3Decoder&) = delete;

  bool open() const { return handle_ != nullptr; }
  long rate() const { return rate_; }
  int channels() const { return channels_; }
  // Sample frames, from every frame header (no decoding); 0 when unknown.
  std::int64_t Length();
  // Decodes into `out` (up to `capacity` bytes, `*done` written); Failed
  // with the decoder's reason in `error`.
  Status Read(std::uint8_t* out, std::size_t capacity, std::size_t* done, std::string* error);
  // The whole stream decoded; false (with the decoder's reason) on an error.
  bool DecodeAll(std::vector<std::uint8_t>* out, std::string* error);

 private:
  static ssize_t ReadBytes(void* self, void* buffer, std::size_t n);
  static off_t SeekBytes(void* self, off_t offset, int whence);

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
  mpg123_handle_struct* handle_ = nullptr;
  long rate_ = 0;
  int channels_ = 0;
};

}  // namespace tv
