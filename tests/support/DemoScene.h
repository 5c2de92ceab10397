// A small scene that shows what the UI layer draws: pictures, a radial fill,
// English and Japanese text, a pulsing button and a panel that pops in. Used
// by the screenshot test and the window click test.
#pragma once

#include <memory>

namespace tv {
class Button;
class GameObject;
class Image;
class Sprite;

struct DemoScene {
  GameObject* canvas = nullptr;
  GameObject* panel = nullptr;
  Button* button = nullptr;
  Image* gauge = nullptr;
  std::shared_ptr<int> clicks;  // counts the button's clicks
};

// Builds the scene under the active scene's root.
DemoScene BuildDemoScene();

// Pictures drawn in code so that the demo needs no files: a soft-edged disc
// (its radius a fraction of half the picture) and a rounded square, both
// white (tinted by the Image colour).
std::shared_ptr<Sprite> DemoDisc(int size = 128, float fraction = 1.0f);
std::shared_ptr<Sprite> DemoRoundedSquare(int size = 128);
}  // namespace tv
