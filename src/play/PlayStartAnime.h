// The start panel: waits for Start, pulses the button, blacks out and hands
// over to the countdown.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace tv {

class Animator;
class GameManager;
class GameObject;
class RawImage;
class SESystem;
class Setting;

class PlayStartAnime : public Component {
 public:
  PlayStartAnime();

  Animator* animator = nullptr;
  GameManager* _gameManager = nullptr;
  GameObject* button = nullptr;
  float defaultScale = 1;
  float maxScale = 0.9f;
  float scaleSpeed = 2;
  std::int32_t animePhase = 0;
  SESystem* _SESystem = nullptr;
  RawImage* _rawImage = nullptr;
  Setting* setting = nullptr;

  void Start() override;
  void Update() override;
  void appearAnimeFinish();
  void ButtonPressed();
  void ButtonScale();
  void animeFinish();
  void blackAnimeFinish();
  void LanguageSet();
};

}  // namespace tv
