// LAME writes no time stamps, so the same samples give the same bytes.
#include "Mp3.h"

#include <lame/lame.h>

#include <cstdio>

namespace tv::content {

// Encodes the samples in one call and returns the whole MP3, or an empty vector when LAME cannot
// start, refuses its settings or fails to encode. An empty `right` selects mono; otherwise it must
// hold as many samples as `left`, whose length alone sets the count.
std::vector<std::uint8_t> EncodeMp3(const std::vector<float>& left, const std::vector<float>& right,
                                    int kbps) {
  bool stereo = !right.empty();
  lame_t gf = lame_init();
  if (!gf) return {};
  lame_set_in_samplerate(gf, kSampleRate);
  lame_set_out_samplerate(gf, kSampleRate);
  lame_set_num_channels(gf, stereo ? 2 : 1);
  lame_set_mode(gf, stereo ? JOINT_STEREO : MONO);
  lame_set_VBR(gf, vbr_off);
  lame_set_brate(gf, kbps);
  lame_set_quality(gf, 5);
  lame_set_bWriteVbrTag(gf, 1);
  lame_set_write_id3tag_automatic(gf, 0);
  if (lame_init_params(gf) < 0) {
    std::fprintf(stderr, "tolvane_content: LAME refused its parameters\n");
    lame_close(gf);
    return {};
  }
  const int n = static_cast<int>(left.size());
  // LAME's documented worst case for one call: 44100 samples reserve 55125 + 7200 = 62325 bytes.
  std::vector<std::uint8_t> out(static_cast<size_t>(1.25 * n + 7200));
  int used = lame_encode_buffer_ieee_float(gf, left.data(), stereo ? right.data() : left.data(), n,
                                           out.data(), static_cast<int>(out.size()));
  if (used < 0) {
    std::fprintf(stderr, "tolvane_content: LAME encoding failed (%d)\n", used);
    lame_close(gf);
    return {};
  }
  int tail = lame_encode_flush(gf, out.data() + used, static_cast<int>(out.size()) - used);
  out.resize(static_cast<size_t>(used + (tail > 0 ? tail : 0)));
  // The info frame was reserved as the first frame; fill it in now.
  std::vector<std::uint8_t> tag(4096);
  // The totals in this frame are known only after the flush. It overwrites the reserved bytes at
  // the start, so the length of the stream stays the same.
  size_t tagSize = lame_get_lametag_frame(gf, tag.data(), tag.size());
  if (tagSize > 0 && tagSize <= out.size())
    std::copy(tag.begin(), tag.begin() + static_cast<long>(tagSize), out.begin());
  lame_close(gf);
  return out;
}

}  // namespace tv::content
