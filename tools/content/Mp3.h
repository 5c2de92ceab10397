// MP3 encoding with libmp3lame: constant bit rate, no ID3 tag, with the
// LAME info frame so that decoders trim the encoder delay (gapless loops).
#pragma once

#include <cstdint>
#include <vector>

namespace tv::content {

inline constexpr int kSampleRate = 44100;
// Music is soft pads and mallets with little above 12 kHz; at this rate the
// decoded loops stay clean (MusicKeepsItsQualityWhenEncoded measures it).
inline constexpr int kMusicKbps = 64;

// `left` and `right` in -1 .. 1; pass an empty `right` for mono.
std::vector<std::uint8_t> EncodeMp3(const std::vector<float>& left, const std::vector<float>& right,
                                    int kbps);

}  // namespace tv::content
