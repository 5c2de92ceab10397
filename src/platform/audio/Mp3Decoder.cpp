/*
 * Decodes an MP3 held in memory by giving libmpg123 read and seek callbacks over the caller's
 * bytes instead of a file. Construction opens the stream and fixes its rate and channels; if that
 * fails the handle stays null, which Length and Read check first. DecodeAll just repeats Read, and
 * decoding and length scans share one read position.
 */
#include "platform/audio/Mp3Decoder.h"

#if TOLVANE_HAVE_MPG123
#include <mpg123.h>

#include <algorithm>
#include <cstring>

namespace tv {

Mp3Decoder::Mp3Decoder(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {
  // mpg123_init is a no-op in current versions, needed once in old ones.
  static const bool initialised = mpg123_init() == MPG123_OK;
  if (!initialised) return;
  handle_ = mpg123_new(nullptr, nullptr);
  if (!handle_) return;
  mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
  // Clears the default formats so that the loop can allow 16-bit output alone, at every rate the
  // library lists.
  mpg123_format_none(handle_);
  const long* rates = nullptr;
  std::size_t count = 0;
  mpg123_rates(&rates, &count);
  for (std::size_t i = 0; i < count; ++i)
    mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  // The callbacks must be in place before the open, which passes `this` to them as `self`. Asking
  // for the format parses up to the first frame, so bytes without one fail here.
  if (mpg123_replace_reader_handle(handle_, &ReadBytes, &SeekBytes, nullptr) != MPG123_OK ||
      mpg123_open_handle(handle_, this) != MPG123_OK ||
      mpg123_getformat(handle_, &rate_, &channels_, nullptr) != MPG123_OK) {
    mpg123_delete(handle_);
    handle_ = nullptr;
  }
}

Mp3Decoder::~Mp3Decoder() {
  if (handle_) mpg123_delete(handle_);
}

std::int64_t Mp3Decoder::Length() {
  if (!handle_ || mpg123_scan(handle_) != MPG123_OK) return 0;
  const off_t n = mpg123_length(handle_);
  return n > 0 ? static_cast<std::int64_t>(n) : 0;
}

Mp3Decoder::Status Mp3Decoder::Read(std::uint8_t* out, std::size_t capacity, std::size_t* done,
                                    std::string* error) {
  *done = 0;
  if (!handle_) {
    *error = "the stream does not open";
    return Status::Failed;
  }
  const int r = mpg123_read(handle_, out, capacity, done);
  if (r == MPG123_OK) return Status::More;
  if (r == MPG123_DONE) return Status::End;
  // A new format mid-stream would no longer match the conversion set up for it.
  *error = r == MPG123_NEW_FORMAT ? "the stream changes its format" : mpg123_strerror(handle_);
  return Status::Failed;
}

bool Mp3Decoder::DecodeAll(std::vector<std::uint8_t>* out, std::string* error) {
  std::uint8_t buffer[16384];
  for (;;) {
    std::size_t done = 0;
    const Status status = Read(buffer, sizeof buffer, &done, error);
    // Appended before the status is checked, as the last read can bring samples along with End.
    out->insert(out->end(), buffer, buffer + done);
    if (status != Status::More) return status == Status::End;
  }
}

ssize_t Mp3Decoder::ReadBytes(void* self, void* buffer, std::size_t n) {
  auto* s = static_cast<Mp3Decoder*>(self);
  // With 100 bytes left, a request for 4096 gets 100 and the next gets 0, which means end of
  // input.
  n = std::min(n, s->size_ - s->at_);
  std::memcpy(buffer, s->data_ + s->at_, n);
  s->at_ += n;
  return static_cast<ssize_t>(n);
}

off_t Mp3Decoder::SeekBytes(void* self, off_t offset, int whence) {
  auto* s = static_cast<Mp3Decoder*>(self);
  const off_t base = whence == SEEK_SET   ? 0
                     : whence == SEEK_CUR ? static_cast<off_t>(s->at_)
                                          : static_cast<off_t>(s->size_);
  const off_t to = base + offset;
  // Landing exactly on the end is allowed; a refused seek leaves `at_` unmoved, so `size_ - at_`
  // never wraps.
  if (to < 0 || to > static_cast<off_t>(s->size_)) return -1;
  s->at_ = static_cast<std::size_t>(to);
  return to;
}

}  // namespace tv
#endif
