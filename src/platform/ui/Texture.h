// A decoded picture (an SDL_Surface) shared by every sprite cut from it; it is
// uploaded to a renderer lazily, once, and freed when the last user lets go.
// A picture decoded from PNG bytes keeps the bytes and lets its decoded
// pixels go once the renderer has them; they are decoded again if asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace tv {

class Texture {
 public:
  // Takes ownership of `surface` (converted to RGBA32); nullptr gives nullptr.
  static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string name = {});
  // Decoding failures are logged and give nullptr.
  static std::shared_ptr<Texture> LoadFromFile(const std::string& path);
  static std::shared_ptr<Texture> LoadFromMemory(const std::uint8_t* data, std::size_t size,
                                                 std::string name = {});
  static std::shared_ptr<Texture> LoadFromMemory(const std::vector<std::uint8_t>& bytes,
                                                 std::string name = {}) {
    return LoadFromMemory(bytes.data(), bytes.size(), std::move(name));
  }

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  const std::string& name() const { return name_; }
  int width() const;
  int height() const;
  // The decoded pixels (decoded again if they were let go); null on failure.
  SDL_Surface* surface();
  // The decoded pixels are in memory now.
  bool holdsPixels() const { return surface_ != nullptr; }
  // Unique for the life of the process, unlike the object's address: keys
  // the renderer's scaled copies.
  std::uint64_t serial() const { return serial_; }
  // Every pixel has full alpha: the picture can be drawn without blending.
  bool opaque() const { return opaque_; }

  // The renderer's copy, made on first use. `blurred` gives a softened copy
  // for the Blur material, computed once.
  SDL_Texture* Upload(SDL_Renderer* renderer, bool blurred = false);
  // Drops every upload made for `renderer`; called before it is destroyed.
  static void ReleaseUploads(SDL_Renderer* renderer);
  static int liveCount();

 private:
  Texture(SDL_Surface* surface, std::string name);
  static SDL_Surface* Decode(const std::uint8_t* data, std::size_t size, const std::string& name);
  struct Upload_ {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
  };
  void Release(Upload_& u);

  SDL_Surface* surface_;
  SDL_Surface* blurredSurface_ = nullptr;
  std::vector<std::uint8_t> encoded_;  // empty for pictures made in memory
  int width_, height_;
  std::uint64_t serial_;
  bool opaque_;
  std::string name_;
  Upload_ plain_;
  Upload_ blurred_;
};

}  // namespace tv
