// The "Title" scene. For now the landing screen after the download, with the
// title music and the sound-effect player; the menus join it later.
#include "scenes/TitleScene.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "scenes/Layout.h"
#include "scenes/Scenes.h"

namespace tv {

using namespace layout;

void BuildTitleScene() {
  CreateSettingObject();
  CreateSoundObjects(0);
  GameObject* canvas = Canvas("Canvas");
  Picture(canvas, "Background", "texture/ui/opening_bg", {0, 0}, {1080, 1920})->transform().StretchToParent();
  Label(canvas, "Logo", "Tolvane", 180, kInk, {0, 480}, {960, 240});
  Label(canvas, "Note", "The menus are on their way.", 44, kInk, {0, 0}, {900, 100});
}

}  // namespace tv
