// The shape mode's bundles "shape0".."shape3": families "0", "1", ... of four
// variants "0".."3" each, differing by a turned detail, a moved corner or a
// mirrored part; harder from bundle 0 to 3.
#pragma once

#include "Pack.h"

namespace tv::content {

inline constexpr int kShapeFamilies = 12;
inline constexpr int kShapeSize = 300;

void BuildShapeBundle(Job& job, int level);

// For the checks: the smallest share of clearly differing pixels (0..1, on a
// small copy) between two variants of one family, also over quarter turns
// when `turned` (and then between a variant and itself turned).
double MinVariantDifference(int level, int family, std::uint64_t seed, bool turned);

}  // namespace tv::content
