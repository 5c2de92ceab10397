// A decoded picture (an SDL_Surface) shared by every sprite cut from it; it is
// uploaded to a renderer lazily, once, and freed when the last user lets go.
// A picture decoded from PNG bytes keeps the bytes and lets its decoded
// pixels go once the renderer has them; they are decoded again if asked for.
// A large one decoded on a worker is kept only at the output's scale until
// its upload, which then takes that copy as it is; an upload prepared ahead
// at another detail has the worker decode it again, never the main thread.
#pragma once

#include <cstdint>
#include <future>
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

  // Width and height from a PNG's header; false when the bytes do not start
  // as a PNG does.
  static bool PngSize(const std::uint8_t* data, std::size_t size, int* width, int* height);

  // Decodes on a worker thread and returns at once; `width` x `height` is
  // the picture's size, known from its header. Whoever first needs the
  // pixels (the upload at the first drawing) waits for what is left; a
  // picture that turns out not to decode is logged then and draws nothing.
  static std::shared_ptr<Texture> DecodeInBackground(const std::vector<std::uint8_t>& bytes, int width,
                                                     int height, std::string name = {});
  // Bytes another holder keeps too (a loaded bundle): shared, not copied.
  using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;
  static std::shared_ptr<Texture> DecodeInBackground(SharedBytes bytes, int width, int height,
                                                     std::string name = {});
  // The same, but the worker starts only once the picture is to be shown
  // (Prefetch, or its first upload): for a set of pictures of which a scene
  // shows a few, so the others cost no decoding and no memory.
  static std::shared_ptr<Texture> DecodeWhenShown(const std::vector<std::uint8_t>& bytes, int width,
                                                  int height, std::string name = {});
  static std::shared_ptr<Texture> DecodeWhenShown(SharedBytes bytes, int width, int height, std::string name = {});
  // Starts the worker's decode of a DecodeWhenShown picture that has not
  // been decoded yet; nothing for any other. Main thread only.
  void Prefetch();
  // The picture is wanted now (the next frame shows it): its decode starts,
  // or goes ahead of those not hurried, and so does any later decode of it.
  // Main thread only.
  void Hurry();

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  const std::string& name() const { return name_; }
  int width() const;
  int height() const;
  // The decoded pixels (decoded again if they were let go); null on failure.
  SDL_Surface* surface();
  // The decoded pixels are in memory now.
  bool holdsPixels() const { return surface_ != nullptr || held_ != nullptr || pending_.valid(); }
  // Can be uploaded without waiting for a worker; starts the decode of a
  // DecodeWhenShown picture not yet asked for. Main thread only.
  bool ready();
  // Tests: while held, the workers start no decode (what is asked waits).
  static void HoldDecoding(bool hold);
  // The output pixels per picture pixel most pictures are drawn at (the
  // renderer sets it): a large picture decoded on a worker from then on
  // waits for its upload at that size, not its own.
  static void SetOutputScale(float scale);
  // Unique for the life of the process, unlike the object's address: keys
  // the renderer's scaled copies.
  std::uint64_t serial() const { return serial_; }
  // Every pixel has full alpha: the picture can be drawn without blending.
  bool opaque() const {
    Settle();
    return opaque_;
  }

  // The renderer's copy, made on first use. `blurred` gives a softened copy
  // for the Blur material, computed once. `scale` (at most 1) is the detail
  // the drawing needs, in output pixels per picture pixel: the copy is held
  // at that size, so a window smaller than the canvas neither keeps nor
  // shrinks every frame the pixels it cannot show. A later call that needs
  // more detail makes the copy again, with some room to grow. `moving`: the
  // drawn size is changing (an animation); the copy is then stretched while
  // it holds four fifths of the detail asked, as a passing overshoot would
  // otherwise have the picture decoded again in the middle of it.
  SDL_Texture* Upload(SDL_Renderer* renderer, bool blurred = false, float scale = 1, bool moving = false);
  // Makes ahead the copy Upload would make with the same arguments, but
  // never decodes on this thread: where the pixels at hand do not serve that
  // detail, a worker decodes the picture again for it (ready() is false
  // until it has) and this gives false. Main thread only.
  bool PrepareUpload(SDL_Renderer* renderer, bool blurred, float scale);
  // Drops every upload made for `renderer`; called before it is destroyed.
  static void ReleaseUploads(SDL_Renderer* renderer);
  // Destroys the copies that more detailed ones replaced; called once a
  // frame, whose list may have named them, has been drawn.
  static void DropRetired(SDL_Renderer* renderer);
  static int liveCount();

 private:
  Texture(SDL_Surface* surface, std::string name);
  struct Decoded {
    SDL_Surface* surface = nullptr;  // whole; null when only `held` was kept
    SDL_Surface* held = nullptr;     // at the output's scale, for the first upload
    int width = 0, height = 0;       // as decoded
    bool opaque = false;
    std::string error;
  };
  Texture(int width, int height, std::string name);
  static std::shared_ptr<Texture> Encoded(SharedBytes bytes, int width, int height, std::string name);
  // `heldScale`: the detail the worker keeps a large picture at.
  void StartDecode(float heldScale);
  // `heldScale` < 1: a large picture keeps only its copy at that scale.
  static Decoded Decode(const std::uint8_t* data, std::size_t size, float heldScale = 1);
  static SDL_Surface* DecodeLogged(const std::uint8_t* data, std::size_t size, const std::string& name);
  // Takes the worker's result, if one is due; main thread only.
  void Settle() const;
  // Keeps a decode's result, or marks the picture broken (logged).
  void Take(Decoded d) const;
  struct Upload_ {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    float scale = 1;  // of the picture's size
  };
  void Release(Upload_& u);
  // The detail a new copy for `renderer` is made at where a drawing needs
  // `scale` (`moving`: as Upload's); 0 while `u` serves.
  static float CopyScale(const Upload_& u, SDL_Renderer* renderer, float scale, bool moving);
  // `copy` is this picture at `scale` of its size.
  bool IsAt(const SDL_Surface* copy, float scale) const;
  // `source` at `scale` of its size, smoothed; null when that is not smaller.
  static SDL_Surface* Shrunk(SDL_Surface* source, float scale);

  mutable SDL_Surface* surface_;
  mutable SDL_Surface* held_ = nullptr;  // the worker's copy at the output's scale, or as prepared
  mutable std::future<Decoded> pending_;
  SDL_Surface* blurredSurface_ = nullptr;
  SharedBytes encoded_;  // null for pictures made in memory
  int width_, height_;
  std::uint64_t serial_;
  mutable bool opaque_;
  mutable bool broken_ = false;  // its bytes do not decode
  bool waiting_ = false;         // DecodeWhenShown: not asked for yet
  bool hurried_ = false;         // its decodes go ahead of the others
  std::uint64_t job_ = 0;        // the worker's job of the pending decode
  std::string name_;
  Upload_ plain_;
  Upload_ blurred_;
};

}  // namespace tv
