// The combo counter: two digits and their glow layer, shown after two or
// more correct rounds in a row.
#pragma once

#include <array>

#include "platform/core/Component.h"

namespace tv {

class GameManager;
class Image;

class ComboEffect : public Component {
 public:
  std::array<Image*, 2> Num{};     // ones, tens
  std::array<Image*, 2> NumAdd{};  // their glow
  GameManager* gameManager = nullptr;

  // Looked up at creation: the counter is set right after it is created.
  void Awake() override;
  void ComboSet(int _comboNum);
};

}  // namespace tv
