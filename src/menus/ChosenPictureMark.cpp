/*
 * Checks the editor's picture number each frame, but moves, shows or hides the mark only when that
 * number has changed.
 */
#include "menus/ChosenPictureMark.h"

#include "platform/core/GameObject.h"
#include "playerdata/ProfileEdit.h"

namespace tv {

void ChosenPictureMark::Update() {
  if (!editor || !mark || editor->PictureNum == shown_) return;
  shown_ = editor->PictureNum;
  // A number outside the list, such as -1, or an empty entry hides the mark.
  const bool valid = shown_ >= 0 && static_cast<size_t>(shown_) < choices.size() && choices[static_cast<size_t>(shown_)];
  if (valid) mark->transform().SetAnchoredPosition(choices[static_cast<size_t>(shown_)]->transform().anchoredPosition());
  mark->SetActive(valid);
}

}  // namespace tv
