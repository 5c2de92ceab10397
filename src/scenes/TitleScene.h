// Builds the "Title" scene.
#pragma once

namespace tv {

void BuildTitleScene();
// The objects tagged "MainAudio" (music, `musicMode` 0 title, 1 level) and
// "SEAudio" (sound effects) that every scene with sound carries.
void CreateSoundObjects(int musicMode);

}  // namespace tv
