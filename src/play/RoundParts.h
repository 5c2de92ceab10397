// Small pieces the round controller and its game modes share: null-safe
// setters, look-ups by tag, and the round's timing constants.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace tv::roundparts {

// Frame times summed in float miss exact marks by a few millionths; an answer
// given on the frame of a rating limit keeps that rating.
constexpr float kTimeEps = 1e-4f;
constexpr float kAnswerSeconds = 10;
// A question step (the whole question, or one flash step) ends on the frame
// its time is used up; the tolerance keeps the float sum of frame times from
// adding a frame to a step of whole frames.
constexpr float kStepEps = 1e-5f;
constexpr float kFlashBlank = 0.05f;

inline void Show(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

inline Animator* AnimatorWithTag(const char* tag) {
  GameObject* o = GameObject::FindWithTag(tag);
  return o ? o->GetComponent<Animator>() : nullptr;
}

inline void SetBool(Animator* a, const char* name, bool value) {
  if (a) a->SetBool(name, value);
}

inline void Enable(Component* c, bool on) {
  if (c) c->SetEnabled(on);
}

inline void SetSprite(Image* image, std::shared_ptr<Sprite> sprite) {
  if (image) image->SetSprite(std::move(sprite));
}

inline void SetColor(Image* image, Color c) {
  if (image) image->SetColor(c);
}

inline const Color kGray{0.5f, 0.5f, 0.5f, 1};
inline const Color kRed{1, 0, 0, 1};

// A wrong cell greys; where the scene gave it a cross (patterns), that shows too.
inline void MarkWrong(Image* cell, bool wrong) {
  if (!cell) return;
  cell->SetColor(wrong ? kGray : Color::White());
  if (GameObject* cross = cell->gameObject()->FindChild("WrongMark")) cross->SetActive(wrong);
}

inline Image* ImageOf(GameObject* o) { return o ? o->GetComponent<Image>() : nullptr; }

template <class T>
inline T* At(const std::vector<T*>& v, int i) {
  return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : nullptr;
}

inline bool Contains(const std::vector<std::int32_t>& v, int value) {
  return std::find(v.begin(), v.end(), value) != v.end();
}

}  // namespace tv::roundparts

