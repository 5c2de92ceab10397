// Counting the displayed total up by whole points per frame.
#include "results/ResultPoints.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace tv {

void ResultPoints::Awake() { _text = gameObject()->GetComponent<Text>(); }

void ResultPoints::Start() { _text = gameObject()->GetComponent<Text>(); }

void ResultPoints::initialNum(std::int64_t total) {
  _initialNum = total;
  _addedNum = total;
  IncrementNum = false;
  Show(total);
}

void ResultPoints::AddNumSet(std::int64_t _addNum) {
  Log::Info("_addNum is set" + std::to_string(_addNum));
  // A count already running goes on from its own target, so that no
  // addition is lost from the figure on screen.
  const std::int64_t from = IncrementNum ? _addedNum : _initialNum;
  IncrementNum = true;
  _addedNum = from + _addNum;
  InitialNum = static_cast<float>(from);
  AddedNum = static_cast<float>(_addedNum);
}

void ResultPoints::Update() {
  if (IncrementNum) AddNum();
}

void ResultPoints::AddNum() {
  InitialNum = std::floor(InitialNum + Time::deltaTime * Speed);
  if (InitialNum >= AddedNum) {
    IncrementNum = false;
    _initialNum = _addedNum;
    Show(_addedNum);
    return;
  }
  Show(static_cast<std::int64_t>(InitialNum));
}

void ResultPoints::Show(std::int64_t value) {
  // The level's start sets the total while the panel is still hidden.
  if (!_text) _text = gameObject()->GetComponent<Text>();
  if (_text) _text->SetText(std::to_string(value) + "P");
}

}  // namespace tv
