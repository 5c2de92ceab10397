// Sound synthesis: a few mellow instruments (marimba, electric piano, soft
// pad, bass, bell, gentle percussion), the numbered sound effects and the
// music tracks, levelled by loudness.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tv::content {

struct Audio {
  std::vector<float> left, right;  // right empty for mono
  size_t Frames() const { return left.size(); }
};

inline constexpr int kEffectCount = 16;
// What each effect number is for; the generator's list of names and uses.
const char* EffectName(int number);
Audio MakeEffect(int number, std::uint64_t seed);

enum class MusicKind { Title, Gameplay, Result };
inline constexpr int kTracksPerKind = 3;
Audio MakeMusic(MusicKind kind, int index, std::uint64_t seed);

// Integrated loudness after K-weighting (LUFS, ungated for short clips).
double Loudness(const Audio& a);
double Peak(const Audio& a);

}  // namespace tv::content
