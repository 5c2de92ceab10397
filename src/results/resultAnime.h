// The result panel's black-out and scene change: the panel's animation calls
// these handlers, and the last button pressed decides where play goes next.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace tv {

class Animator;
class GameManager;
class SESystem;
class ad;

class resultAnime : public Component {
 public:
  resultAnime();

  Animator* _animator = nullptr;
  ad* _ad = nullptr;
  GameManager* gamemanager = nullptr;
  SESystem* _SESystem = nullptr;
  // The button pressed last: 0 Retry, 1 Next, 2 Home, 3 Rate us.
  std::int32_t ButtonType = -1;

  void Start() override;
  void animeFinish();
  void BlackOutFinish();
  // Sent by the pause dialog's Home (play), which knows the result only by its tag.
  void ButtonTypeSet(int type);
  void AdCheck();
  void SE(int _seNum);

 private:
  void Refs();
};

}  // namespace tv
