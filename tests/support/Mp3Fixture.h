// MP3 bytes made in the test with libmp3lame: a sine of a given length, with
// the LAME tag written so that a gapless decoder can trim delay and padding.
#pragma once

#include <lame/lame.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace tv::test {

// `stereo`: the same sine on the left and a fifth higher on the right.
inline std::vector<std::uint8_t> SineMp3(double seconds, double hz = 440.0, int rate = 44100, bool stereo = false) {
  lame_global_flags* gf = lame_init();
  lame_set_in_samplerate(gf, rate);
  lame_set_out_samplerate(gf, rate);
  lame_set_num_channels(gf, stereo ? 2 : 1);
  lame_set_mode(gf, stereo ? STEREO : MONO);
  lame_set_brate(gf, 96);
  lame_set_bWriteVbrTag(gf, 1);
  lame_init_params(gf);

  const int samples = static_cast<int>(std::lround(seconds * rate));
  std::vector<short> pcm(static_cast<size_t>(samples)), right(static_cast<size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    pcm[static_cast<size_t>(i)] = static_cast<short>(12000.0 * std::sin(2.0 * M_PI * hz * i / rate));
    right[static_cast<size_t>(i)] = static_cast<short>(9000.0 * std::sin(3.0 * M_PI * hz * i / rate));
  }

  std::vector<std::uint8_t> out(static_cast<size_t>(1.25 * samples + 7200 * 2));
  int n = lame_encode_buffer(gf, pcm.data(), stereo ? right.data() : nullptr, samples, out.data(),
                             static_cast<int>(out.size()));
  int m = lame_encode_flush(gf, out.data() + n, static_cast<int>(out.size()) - n);
  out.resize(static_cast<size_t>(n + m));
  // The first frame was left blank for the tag; fill it in now that the
  // encoder knows the sample count.
  std::vector<std::uint8_t> tag(8192);
  size_t t = lame_get_lametag_frame(gf, tag.data(), tag.size());
  if (t > 0 && t <= out.size()) std::copy(tag.begin(), tag.begin() + static_cast<long>(t), out.begin());
  lame_close(gf);
  return out;
}

}  // namespace tv::test
