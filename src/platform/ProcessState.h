// The engine layer's process-wide settings and registries, in one place: the
// game's start and every test fixture begin from the same clean state.
#pragma once

namespace tv {

// Sets every process-wide setting of the engine layer back to how a new
// process starts: the engine's neutral names (AppIdentity), no scenes or
// templates registered, no settings loaded, the default data, resource and
// cache folders, the real clock, date, language and platform, a freshly
// seeded random generator, no input, no storage faults, plain looks (no
// large text, high contrast or reduced motion).
// Left alone: Log subscribers (each is removed by whoever subscribed it) and
// the advertising options (MobileAds::Configure), which a caller may set
// before a fixture or the game starts.
void ResetProcessState();

}  // namespace tv
