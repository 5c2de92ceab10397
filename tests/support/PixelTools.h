// Helpers for tests that look at pixels: PNG files in a temporary folder and
// pixel reads from surfaces.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>

namespace tv::testing {

// A fresh, empty folder in the build tree, unique per test.
std::filesystem::path FreshDir(const std::string& name);
// Writes a w x h PNG filled with one colour.
bool WriteSolidPng(const std::filesystem::path& file, int w, int h, SDL_Color c);
// A PNG read as an RGBA32 surface (the caller frees it); null if unreadable.
SDL_Surface* LoadRgba(const std::filesystem::path& file);
// RGBA of a pixel of an RGBA32 surface.
SDL_Color PixelAt(SDL_Surface* s, int x, int y);

}  // namespace tv::testing
