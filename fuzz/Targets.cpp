// Each reader gets arbitrary bytes; besides not crashing, what it accepts must
// hold together (a record written back reads back the same and clean).
#include "fuzz/Targets.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/ConfigKeys.h"
#include "base/GameConfig.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/bundles/ContentBundle.h"
#include "platform/core/Config.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Texture.h"
#include "playerdata/SaveData.h"
#include "play/LevelTable.h"

namespace tv::fuzz {
namespace {

std::string Text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Aborts rather than returning false: a broken promise stops the process, which libFuzzer records
// as a crash together with the input. A plain refusal is reported through the target's return
// value instead.
void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
}

}  // namespace

// The static initialiser runs once, so later calls do no work and Bundle can call this again. The
// dummy SDL drivers must be in the environment before the audio system starts; the last argument
// of 1 replaces values already set there.
void Prepare() {
  static const bool ready = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    return AudioSystem::Init(AudioSystem::Mode::Headless);
  }();
  (void)ready;
}

// Reads, writes and reads again. A record that had to be cut still goes through the round trip,
// since its written form must need no second cut, but it counts as refused: the result is true
// just for input that needed no cut.
bool SaveFile(const std::uint8_t* data, std::size_t size) {
  ParsedSave read = ParseSave(Text(data, size));
  if (!read.record) return false;
  const std::string written = read.record->ToJson();
  ParsedSave again = ParseSave(written);
  Check(again.record.has_value(), "a written record does not read back");
  Check(!again.clamped, "a written record reads back cut");
  Check(again.record->ToJson() == written, "a written record reads back different");
  return !read.clamped;
}

bool StoredSettings(const std::uint8_t* data, std::size_t size) {
  std::string problem;
  auto values = PlayerPrefs::Parse(Text(data, size), problem);
  Check(values.has_value() || !problem.empty(), "a refused settings file without a reason");
  return values.has_value();
}

// One asset that fails to decode makes the result false without ending the loop, so the assets
// after it are still tried.
bool Bundle(const std::uint8_t* data, std::size_t size) {
  Prepare();
  std::string error;
  auto bundle = ContentBundle::FromBytes(std::vector<std::uint8_t>(data, data + size), &error);
  if (!bundle) {
    Check(!error.empty(), "a refused bundle without a reason");
    return false;
  }
  bool decoded = true;
  // Decode what the game would: every picture and clip the manifest names.
  for (const std::string& name : bundle->GetAllAssetNames()) {
    const std::vector<std::uint8_t>* bytes = bundle->AssetBytes(name);
    Check(bytes != nullptr, "a listed asset without bytes");
    if (bundle->TypeOf(name) == AssetType::Audio) {
      std::string clipError;
      // FromBytes stands left of the && so that the clip is decoded even when an earlier asset has
      // already failed.
      decoded = AudioClip::FromBytes(*bytes, name, &clipError) != nullptr && decoded;
    } else if (auto texture = Texture::LoadFromMemory(*bytes, name)) {
      if (const auto* sprites = bundle->SheetSprites(name)) {
        for (const SpriteRect& r : *sprites) {
          Check(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0, "a sprite rectangle out of shape");
        }
      }
    } else {
      decoded = false;
    }
  }
  return decoded;
}

bool LevelTable(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto table = tv::LevelTable::Parse(Text(data, size), error);
  if (!table) {
    Check(!error.empty(), "a refused level table without a reason");
    return false;
  }
  // Looks up one level past the highest too; the results are dropped, as the lookups just have to
  // survive whatever was parsed.
  for (int n = 0; n <= GameConfig::kMaxLevel + 1; ++n) table->Level(n);
  return table->Check(GameConfig::kMaxLevel, GameConfig::kMaxChallenge, ContentLimits{}).empty();
}

bool ConfigFile(const std::uint8_t* data, std::size_t size) {
  // The reader takes a path: one file per process, rewritten for each input.
  static const std::string path = [] {
    // mkstemp fills in the X's in place, so the name must be a writable array. The descriptor is
    // closed because the file is reopened by path for each input.
    char name[] = "/tmp/tolvane-fuzz-config-XXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    return std::string(name);
  }();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  // Config is shared by the whole process: without this, keys of the previous input could answer
  // the lookup below.
  Config::Clear();
  std::string error;
  if (!Config::LoadFile(path, &error)) {
    Check(!error.empty(), "a refused config file without a reason");
    return false;
  }
  Config::Get(ContentKeys::kBaseUrl);
  return true;
}

bool Markup(const std::uint8_t* data, std::size_t size) {
  TextLayoutSettings settings;
  settings.font = Font::Default();
  settings.richText = true;
  settings.size = {600, 300};
  TextLayoutResult out = LayoutText(Text(data, size), settings);
  Check(out.visibleCharacterCount <= out.characterCount, "more characters shown than the text has");
  // With two colours, the highest index a glyph may carry is 1.
  for (const TextGlyph& g : out.glyphs) {
    Check(g.colorIndex < static_cast<int>(out.colors.size()), "a glyph with a colour that does not exist");
  }
  Color c;
  // At most the first 16 bytes go to the colour reader, and its verdict is ignored.
  ParseMarkupColor(Text(data, std::min<std::size_t>(size, 16)), c);
  return !out.colors.empty();
}

// A new reader needs a row in this table as well as its declaration; names must match exactly.
Target Find(std::string_view name) {
  struct Entry {
    std::string_view name;
    Target target;
  };
  static constexpr Entry kTargets[] = {
      {"save", SaveFile}, {"prefs", StoredSettings}, {"bundle", Bundle},
      {"levels", LevelTable}, {"config", ConfigFile}, {"markup", Markup},
  };
  for (const Entry& e : kTargets) {
    if (e.name == name) return e.target;
  }
  return nullptr;
}

}  // namespace tv::fuzz
