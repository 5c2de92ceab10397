// Collects what one generator job makes: a bundle's assets (pictures, sheets
// packed on one surface, clips) or loose built-in resource files, plus small
// copies of every picture for the contact sheet.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Draw.h"
#include "platform/bundles/BundleWriter.h"

namespace tv::content {

struct Sprite {
  std::string name;
  SurfacePtr img;
};

struct CatalogItem {
  std::string label;
  SurfacePtr thumb;
};

struct Job {
  Job(std::string jobName, bool isBundle, std::uint64_t seed);
  std::string name;                       // bundle name, or "resources"
  std::unique_ptr<BundleWriter> writer;   // set for bundles only
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;  // resources
  std::vector<CatalogItem> catalog;
  std::vector<std::string> clipLines;     // "bundle<TAB>name<TAB>frames<TAB>use"
  // Set by the picture check: every picture as drawn, before packing, under
  // its asset (or resource) name.
  bool keepDrawn = false;
  std::vector<std::pair<std::string, SurfacePtr>> drawn;
  Rng rng;
};

// A single-picture asset of a bundle ("3.png"), or a resource file ("texture/x/0").
void AddPicture(Job& job, const std::string& name, Surface& img);
// A sheet: the sprites are packed in rows on one surface; names stay in order.
void AddSheet(Job& job, const std::string& sheetName, std::vector<Sprite>& sprites);
// A folder of pictures the game reads as one sheet ("<folder>/<sprite>.png"):
// for sprites spread over many scenes, so each scene decodes only its own.
void AddSpriteFolder(Job& job, const std::string& folder, std::vector<Sprite>& sprites);
// A clip and its length in sample frames, listed for the decoding check.
void AddClip(Job& job, const std::string& name, std::vector<std::uint8_t> mp3, size_t frames,
             const std::string& use);

}  // namespace tv::content
