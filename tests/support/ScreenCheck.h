// What a player sees on the canvas right now, as rectangles: the visible
// texts (their drawn lines, not their boxes), pictures of words and figures,
// the visible controls and every other picture; and
// the checks of a clean screen: nothing overlaps, everything sits inside its
// panel, and no control lies under the advert banner.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace tv {
class GameObject;
}

namespace tv::test {

struct ScreenRect {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool Overlaps(const ScreenRect& o, float slack = 2) const {
    return left + slack < o.right && o.left + slack < right && bottom + slack < o.top && o.bottom + slack < top;
  }
  bool Inside(const ScreenRect& o, float margin) const {
    return left >= o.left + margin && right <= o.right - margin && bottom >= o.bottom + margin &&
           top <= o.top - margin;
  }
};

struct ScreenElement {
  GameObject* object = nullptr;
  std::string path;  // "Canvas/gameUI/AnswerButtons/Keys/Key1"
  ScreenRect rect;   // canvas units
  bool control = false;  // a button or an input field
  bool picture = false;  // a plain picture: it only has to keep to its panel
  ScreenRect local;      // the same in its parent's frame
};

// The visible texts, controls and pictures of every canvas, in drawing order.
std::vector<ScreenElement> VisibleElements();

// The rectangle of an object on the canvas (its transform, scale included).
ScreenRect RectOf(const GameObject& o);

// Pairs of texts, word pictures and controls that overlap, one line each. A
// text inside the control or card it belongs to is not an overlap; nor is a
// cover lying flush on its card over the card's own contents, nor a pair whose
// two names (the last part of each path) appear together in `allowed`.
std::vector<std::string> Overlaps(const std::vector<ScreenElement>& elements,
                                  const std::vector<std::pair<std::string, std::string>>& allowed = {});

// Elements that cross the edge of the panel they are drawn on (the nearest
// ancestor showing a picture smaller than the canvas) or come within `margin`
// units of it from inside (controls: at least 40, clear of rounded corners),
// and elements that leave the canvas.
std::vector<std::string> OutsidePanels(const std::vector<ScreenElement>& elements, float margin = 8);

// Controls that lie (partly) in the bottom `height` units of the canvas,
// where the banner shows.
std::vector<std::string> UnderBanner(const std::vector<ScreenElement>& elements, float height);

// All three checks, one message per fault; empty when the screen is clean.
std::vector<std::string> LayoutFaults(const std::vector<std::pair<std::string, std::string>>& allowed = {});

}  // namespace tv::test
