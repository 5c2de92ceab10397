// The result panel of a level or challenge scene: its look, templates and
// animations, built into the scene's (still empty) result object.
#pragma once

namespace tv {

class GameManager;
class GameObject;

// Fills `resultUI` with the scoring panel and makes its total the round
// controller's `ResultPoint`.
void BuildResultPanel(GameObject* resultUI, GameManager& gm);

}  // namespace tv
