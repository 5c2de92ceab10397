// Resources: path resolution, the sprite cache and sheet sidecars.
#include "platform/resources/Resources.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture.h"
#if __has_include("platform/ui/Font.h")
#include "platform/ui/Font.h"
#define TV_HAS_FONT 1
#endif

namespace tv {
namespace fs = std::filesystem;
namespace {
// One sprite can sit in both maps: LoadAllSprites fills a folder's group through LoadSprite, so
// those pictures are cached under their own paths too. Sprites cut from a sheet are held by their
// group alone. UnloadUnusedAssets has to allow for both cases.
struct Cache {
  std::string root = "resources";
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
  std::map<std::string, std::vector<std::shared_ptr<Sprite>>, std::less<>> groups;
};
Cache& C() {
  static Cache c;
  return c;
}

// Resource paths are relative and stay inside the root: "..", absolute paths
// and backslashes are refused, so a name from content cannot reach elsewhere.
bool SafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  size_t start = 0;
  // The bound includes path.size() so that a trailing slash yields one last empty part: for "a/"
  // start reaches 2, the size, and the path is refused, as "a//b" is.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// "2" < "10": digit runs compare by value.
bool NaturalLess(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
      size_t i2 = i, j2 = j;
      while (i2 < a.size() && std::isdigit(static_cast<unsigned char>(a[i2]))) ++i2;
      while (j2 < b.size() && std::isdigit(static_cast<unsigned char>(b[j2]))) ++j2;
      // Once leading zeros are gone, the longer run is the larger number, so the digits are
      // compared as text and cannot overflow. "a2" comes before "a10" because one digit is fewer
      // than two.
      std::string_view na(a.data() + i, i2 - i), nb(b.data() + j, j2 - j);
      while (na.size() > 1 && na.front() == '0') na.remove_prefix(1);
      while (nb.size() > 1 && nb.front() == '0') nb.remove_prefix(1);
      if (na.size() != nb.size()) return na.size() < nb.size();
      if (na != nb) return na < nb;
      // Equal values skip both runs whole, so "07" and "7" tie here and the text after them
      // decides.
      i = i2;
      j = j2;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  // One name is used up, and the one with less left goes first: "a" before "a1". "a07" and "a7"
  // count as equal.
  return (a.size() - i) < (b.size() - j);
}

std::shared_ptr<Sprite> LoadFile(const fs::path& file, std::string name) {
  // A picture whose header reads decodes on a worker, so building a scene
  // does not wait for it; anything else is decoded (or refused) at once.
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  int w = 0, h = 0;
  auto texture = Texture::PngSize(bytes.data(), bytes.size(), &w, &h)
                     ? Texture::DecodeInBackground(bytes, w, h, file.string())
                     : Texture::LoadFromFile(file.string());
  return texture ? Sprite::Create(std::move(texture), std::move(name)) : nullptr;
}

// Sidecar: {"sprites":[{"name":"a","x":0,"y":0,"w":16,"h":16,"pivot":[0.5,0.5]}]}
std::vector<std::shared_ptr<Sprite>> LoadSheet(const fs::path& png, const fs::path& json,
                                               std::string_view path) {
  std::vector<std::shared_ptr<Sprite>> out;
  std::ifstream in(json);
  // With exceptions turned off, damaged text gives a discarded value, which the next test catches.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_array()) {
    Log::Error("Resources: bad sprite sheet description " + json.string());
    return out;
  }
  // One texture is shared by all sprites of the sheet, so it lives as long as the last of them.
  auto texture = Texture::LoadFromFile(png.string());
  if (!texture) return out;
  for (const auto& e : doc["sprites"]) {
    if (!e.is_object() || !e.value("name", nlohmann::json()).is_string()) {
      Log::Warning("Resources: sheet " + std::string(path) + " has an entry without a name");
      continue;
    }
    // A missing or non-numeric field reads as 0, and a fraction is cut off: 16.9 gives 16.
    auto num = [&](const char* key) {
      auto it = e.find(key);
      return (it != e.end() && it->is_number()) ? it->get<int>() : 0;
    };
    // This default holds unless the entry has an array of exactly two numbers.
    Vector2 pivot{0.5f, 0.5f};
    if (auto it = e.find("pivot"); it != e.end() && it->is_array() && it->size() == 2 &&
                                   (*it)[0].is_number() && (*it)[1].is_number()) {
      pivot = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    }
    // An entry that yields no sprite is left out and the rest of the sheet still loads.
    if (auto s = Sprite::Create(texture, {num("x"), num("y"), num("w"), num("h")}, pivot,
                                e["name"].get<std::string>())) {
      out.push_back(std::move(s));
    }
  }
  return out;
}
}  // namespace

// Cache keys are relative to the root, so after a change the same key would stand for another
// file; hence both maps are emptied. Sprites held elsewhere live on.
void Resources::SetRoot(std::string dir) {
  C().root = std::move(dir);
  C().sprites.clear();
  C().groups.clear();
}

const std::string& Resources::root() { return C().root; }

std::shared_ptr<Sprite> Resources::LoadSprite(std::string_view path) {
  Cache& c = C();
  // A hit needs no path check, since a path is cached only after it has passed SafePath.
  if (auto it = c.sprites.find(path); it != c.sprites.end()) return it->second;
  if (!SafePath(path)) {
    Log::Error("Resources: refused path " + std::string(path));
    return nullptr;
  }
  // The ending is added as text, so a dot in the name survives: "icon.v2" becomes "icon.v2.png".
  fs::path file = fs::path(c.root) / (std::string(path) + ".png");
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    Log::Error("Resources: no sprite " + std::string(path));
    return nullptr;
  }
  // The sprite is named by the last part of its path: "ui/star" gives "star".
  auto sprite = LoadFile(file, fs::path(std::string(path)).filename().string());
  // A failure is not cached, so the next call tries the file again.
  if (sprite) c.sprites.emplace(std::string(path), sprite);
  return sprite;
}

std::vector<std::shared_ptr<Sprite>> Resources::LoadAllSprites(std::string_view path) {
  Cache& c = C();
  if (auto it = c.groups.find(path); it != c.groups.end()) return it->second;
  if (!SafePath(path)) {
    Log::Error("Resources: refused path " + std::string(path));
    return {};
  }
  std::vector<std::shared_ptr<Sprite>> out;
  fs::path base = fs::path(c.root) / std::string(path);
  fs::path png = base;
  png += ".png";
  fs::path json = base;
  json += ".json";
  std::error_code ec;
  // A folder wins over a picture of the same name, and a picture with a sidecar is cut up as a
  // sheet; without one it becomes a single sprite.
  if (fs::is_directory(base, ec)) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(base, ec)) {
      if (entry.is_regular_file(ec) && entry.path().extension() == ".png") {
        names.push_back(entry.path().stem().string());
      }
    }
    // The directory is listed in no set order. Sorting makes the result repeatable and puts 1, 2,
    // 10 in that order, not 1, 10, 2.
    std::sort(names.begin(), names.end(), NaturalLess);
    for (const auto& n : names) {
      // Loading through LoadSprite makes the folder and a direct request share one Sprite. A
      // picture that fails is skipped.
      if (auto s = LoadSprite(std::string(path) + "/" + n)) out.push_back(std::move(s));
    }
  } else if (fs::is_regular_file(png, ec) && fs::is_regular_file(json, ec)) {
    out = LoadSheet(png, json, path);
  } else if (fs::is_regular_file(png, ec)) {
    if (auto s = LoadSprite(path)) out.push_back(std::move(s));
  } else {
    Log::Error("Resources: no sprites at " + std::string(path));
    return out;
  }
  // An empty result, as from a bad sheet, is cached too. Later calls return it without a new
  // attempt until an unload or a new root drops it.
  c.groups.emplace(std::string(path), out);
  return out;
}

std::shared_ptr<Font> Resources::LoadFont(std::string_view path) {
#ifdef TV_HAS_FONT
  return Font::Load(std::string(path));
#else
  Log::Error("Resources: fonts are not available in this build: " + std::string(path));
  return nullptr;
#endif
}

const Template* Resources::LoadTemplate(std::string_view path) {
  const Template* t = Template::Find(path);
  if (!t) Log::Error("Resources: no template " + std::string(path));
  return t;
}

void Resources::UnloadUnusedAssets() {
  Cache& c = C();
  // A sprite is in use when something outside the cache holds it.
  std::map<const Sprite*, long> cacheRefs;
  // Counts the references that the cache itself holds: a picture loaded through its folder has 2,
  // one from each map, so a third holder means it is in use.
  for (const auto& [path, sprite] : c.sprites) ++cacheRefs[sprite.get()];
  for (const auto& [path, group] : c.groups) {
    for (const auto& s : group) ++cacheRefs[s.get()];
  }
  // The counts stay right while groups are erased: a used sprite keeps every group it is in, so
  // only unused sprites lose references.
  auto used = [&](const std::shared_ptr<Sprite>& s) { return s.use_count() > cacheRefs[s.get()]; };
  // A group goes when none of its sprites is used.
  for (auto it = c.groups.begin(); it != c.groups.end();) {
    it = std::any_of(it->second.begin(), it->second.end(), used) ? std::next(it) : c.groups.erase(it);
  }
  // Runs after the groups so that the references of erased ones are gone. A picture in a kept
  // group still has at least 2 and stays, even when only another member of the group is used.
  for (auto it = c.sprites.begin(); it != c.sprites.end();) {
    it = it->second.use_count() > 1 ? std::next(it) : c.sprites.erase(it);
  }
}

int Resources::cachedSpriteCount() { return static_cast<int>(C().sprites.size()); }

}  // namespace tv
