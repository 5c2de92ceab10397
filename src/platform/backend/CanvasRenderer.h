// Draws the element tree with an SDL_Renderer: world-space sprites first, then
// every active canvas by its sorting order, in hierarchy order among equals
// (persistent objects, then the active scene), each object's graphics before
// its children. Shared by both backends.
#pragma once

#include <SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/Canvas.h"

namespace tv {

class Graphic;
class Image;
class RawImage;
class SpriteRenderer;
class Texture;

// The canvas fitted into an output of w x h pixels, centred, with bars.
struct CanvasFit {
  float scale = 1, offsetX = 0, offsetY = 0;
  static CanvasFit For(int width, int height);
  Affine2D CanvasToPixels() const;
  Vector2 PixelToCanvas(Vector2 p) const;
  Vector2 CanvasToPixel(Vector2 c) const { return CanvasToPixels().Apply(c); }
};

class CanvasRenderer {
 public:
  explicit CanvasRenderer(SDL_Renderer* renderer);
  ~CanvasRenderer();
  CanvasRenderer(const CanvasRenderer&) = delete;
  CanvasRenderer& operator=(const CanvasRenderer&) = delete;

  // Clears and draws the whole picture (no present).
  void Draw();
  // Reads the current picture and writes it as PNG.
  bool SavePng(const std::string& path);

  SDL_Renderer* renderer() const { return renderer_; }

 private:
  struct Item {
    const Graphic* graphic;
    RectLayout layout;
    int order;  // sorting order: the sprite's, or its canvas's
  };
  // `canvas`: the outermost enabled canvas above `o`, or nullptr off canvas.
  void Collect(const GameObject& o, const RectLayout& parent, const Canvas* canvas);
  void DrawItem(const Item& item);
  void DrawImage(const Image& img, const RectLayout& layout, SDL_Color color);
  void DrawRawImage(const RawImage& img, const RectLayout& layout, SDL_Color color);
  void DrawSprite(const SpriteRenderer& sr, const RectLayout& layout);
  void DrawText(const Graphic& g, const RectLayout& layout, SDL_Color tint);
  void Quad(SDL_Texture* tex, const Affine2D& m, const LocalRect& r, float u0, float v0, float u1,
            float v1, SDL_Color color);
  void Flush(SDL_Texture* tex);

  SDL_Renderer* renderer_;
  CanvasFit fit_;
  Affine2D toPixels_;
  std::vector<Item> world_, canvas_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;

  struct TextTexture {
    SDL_Texture* texture = nullptr;
    SDL_Surface* surface = nullptr;
    int version = -1;
    bool used = false;
  };
  std::unordered_map<const void*, TextTexture> texts_;
};

}  // namespace tv
