// The accessibility page of the title: built beside the settings page, which opens it.
#pragma once

namespace tv {

class AccessScreen;
class GameObject;
class TitleKeyboard;

namespace layout {
class UiParts;
}

// Builds the page on `canvas`, hidden; it slides in over `returnPage` when
// its screen gets "AccessOpen", and Escape closes it.
AccessScreen* BuildAccessPage(GameObject* canvas, GameObject* returnPage, const layout::UiParts& parts,
                              TitleKeyboard* keys);

}  // namespace tv
