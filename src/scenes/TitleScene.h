// Builds the "Title" scene.
#pragma once

namespace tv {

void BuildTitleScene();

}  // namespace tv
