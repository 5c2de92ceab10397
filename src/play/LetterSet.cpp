// Shows look LetterNum of the "letter" sheet.
#include "play/LetterSet.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "play/GameManager.h"

namespace tv {

// Needs the controller's letter sheet to be filled by the time this runs, as the picture is chosen
// only once, here.
void LetterSet::Start() {
  if (GameObject* o = GameObject::FindWithTag("GameController")) gameManager = o->GetComponent<GameManager>();
  _image = gameObject()->GetComponent<Image>();
  if (!gameManager || !_image) return;
  const auto& letters = gameManager->letter;
  // LetterNum counts from zero, so a sheet of five pictures takes 0 to 4; 5 logs a warning and
  // leaves the image as it was.
  if (LetterNum < 0 || static_cast<size_t>(LetterNum) >= letters.size()) {
    Log::Warning("LetterSet: no letter " + std::to_string(LetterNum));
    return;
  }
  _image->SetSprite(letters[static_cast<size_t>(LetterNum)]);
}

}  // namespace tv
