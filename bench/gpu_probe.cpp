// tolvane_gpu_probe: which accelerated renderer SDL would draw the game with
// here, and on what. Opens a hidden OpenGL window and prints the renderer's
// name and the GL driver's own renderer and vendor strings, e.g.
//   opengl: llvmpipe (LLVM 15.0.6, 256 bits) (Mesa)
// Exits 1 when there is no accelerated renderer at all.
#include <SDL.h>

#include <cstdio>

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::printf("no video: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 64, 64, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  SDL_RendererInfo info{};
  if (!r || SDL_GetRendererInfo(r, &info) != 0) {
    std::printf("no accelerated renderer: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  // Read through SDL so this program needs no GL headers or library of its own.
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* renderer = getString ? getString(0x1F01) : nullptr;  // GL_RENDERER
  const unsigned char* vendor = getString ? getString(0x1F00) : nullptr;    // GL_VENDOR
  std::printf("%s: %s (%s)\n", info.name, renderer ? reinterpret_cast<const char*>(renderer) : "?",
              vendor ? reinterpret_cast<const char*>(vendor) : "?");
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
