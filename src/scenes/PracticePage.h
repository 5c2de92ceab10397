// The "Practice" page of the title: built beside the player page, which opens it.
#pragma once

namespace tv {

class GameObject;
class PracticeScreen;
class TitleKeyboard;

namespace layout {
class UiParts;
}

// Builds the page on `canvas`, hidden; it slides in over `returnPage` when
// its screen gets "PracticeOpen", and Escape closes it.
PracticeScreen* BuildPracticePage(GameObject* canvas, GameObject* returnPage, const layout::UiParts& parts,
                                  TitleKeyboard* keys);

}  // namespace tv
