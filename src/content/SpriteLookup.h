// Finding a sprite by name in a sheet of a content bundle: the one lookup that
// the level, result, title and thumbnail pictures share.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class AssetBundle;
class Sprite;

struct SpriteLookup {
  bool logCount = false;      // write "sprites : " and the sheet's size to the debug log
  bool releaseUnused = true;  // let the engine release unused assets afterwards
};

// The first sprite called `name` in the sheet `sheet` of `bundle`; null when
// the bundle, the sheet or the sprite is absent.
std::shared_ptr<Sprite> LoadSprite(AssetBundle* bundle, const std::string& sheet, std::string_view name,
                                   SpriteLookup how = {});

// The first sprite called `name` in an already loaded sheet, or null.
std::shared_ptr<Sprite> FindSprite(const std::vector<std::shared_ptr<Sprite>>& sheet, std::string_view name);

}  // namespace tv
